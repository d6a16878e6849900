pragma ComponentBehavior: Bound
import QtQuick
import Dialbridge

// An image bound to an ImageView outlet: its image, hidden and rotation.
Image {
    required property ScreenModel screen
    property string outletName
    readonly property var outlet: screen.outlet(outletName)

    objectName: outletName
    // Hidden images are not loaded at all.
    readonly property bool shown: outlet ? !outlet.hidden && outlet.imageNameUrl.length > 0 : false
    source: shown ? outlet.imageNameUrl : ""
    visible: shown
    rotation: outlet ? outlet.rotation * 180 / Math.PI : 0
    fillMode: Image.PreserveAspectFit
    // Drawn once at this size (binding it to the item's size would draw it again on every
    // layout pass).
    property size renderSize: Qt.size(128, 128)
    sourceSize.width: renderSize.width
    sourceSize.height: renderSize.height
    smooth: true
}
