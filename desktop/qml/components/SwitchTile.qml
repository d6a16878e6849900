pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// One of live control's conference-wide buttons: the button outlet's state image over the
// text of its label outlet; a click invokes the action with the button's tag.
AbstractButton {
    id: control
    required property ScreenModel screen
    required property string outletName
    required property string labelName
    property string actionName: "operTheConf:"
    readonly property var outlet: screen.outlet(outletName)
    readonly property var label: screen.outlet(labelName)

    objectName: outletName
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    text: label ? label.text : ""
    checkable: false
    padding: 6
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: outlet ? outlet.selected : false
    onClicked: screen.invoke(actionName, outlet ? outlet.tag : 0)

    background: Rectangle {
        radius: 10
        color: control.down ? control.Material.rippleColor
             : control.hovered || control.visualFocus ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
             : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
    contentItem: ColumnLayout {
        spacing: 4
        Image {
            source: control.outlet ? control.outlet.imageNameUrl : ""
            sourceSize.width: 72
            sourceSize.height: 72
            fillMode: Image.PreserveAspectFit
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: control.labelName
            text: control.text
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
}
