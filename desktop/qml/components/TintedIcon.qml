pragma ComponentBehavior: Bound
import QtQuick
import Dialbridge

// One of our icons drawn in a single colour (for a mark or a glyph beside text).
Item {
    id: root
    property string iconName
    property color color: "black"
    // Edge length in pixels; drawn at twice that for sharp edges on dense screens.
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.fill: parent
        source: root.iconName ? "image://tinted/" + root.color.toString().substring(1) + "/" + root.iconName : ""
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        fillMode: Image.PreserveAspectFit
    }
}
