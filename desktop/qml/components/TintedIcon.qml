pragma ComponentBehavior: Bound
import QtQuick

// One of our icons drawn in a single colour (for a mark or a glyph beside text).
Item {
    id: root
    property string iconName
    // Or a file URL (a button's icon.source).
    property url source
    property color color: "black"
    // Edge length in pixels; drawn at twice that for sharp edges on dense screens.
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.fill: parent
        readonly property string image: root.iconName ? root.iconName : encodeURIComponent(String(root.source))
        source: image ? "image://tinted/" + root.color.toString().substring(1) + "/" + image : ""
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        fillMode: Image.PreserveAspectFit
    }
}
