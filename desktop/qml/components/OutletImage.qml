import QtQuick

// An image bound to an ImageView outlet: its image, hidden and rotation.
Image {
    property var screen
    property string outletName
    readonly property var outlet: screen && screen.outlets[outletName] ? screen.outlets[outletName] : null

    objectName: outletName
    source: outlet ? outlet.imageNameUrl : ""
    visible: outlet ? !outlet.hidden && source.toString().length > 0 : false
    rotation: outlet ? outlet.rotation * 180 / Math.PI : 0
    fillMode: Image.PreserveAspectFit
    sourceSize.width: Math.max(1, width) * 2
    sourceSize.height: Math.max(1, height) * 2
    smooth: true
}
