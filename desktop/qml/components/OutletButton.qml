pragma ComponentBehavior: Bound
import QtQuick
import Dialbridge

// A button bound to a Button outlet of the screen: its title, hidden, enabled and tag; a
// click invokes the action with the outlet's tag.
AppButton {
    id: control
    required property ScreenModel screen
    property string outletName
    property string actionName
    readonly property var outlet: screen && screen.outlets[outletName] ? screen.outlets[outletName] : null

    objectName: outletName
    text: outlet ? outlet.title : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    onClicked: screen.invoke(actionName, outlet ? outlet.tag : 0)
}
