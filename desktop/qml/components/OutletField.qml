pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// A text field bound to a TextField outlet: text, placeholder, secure entry, enabled,
// editable, hidden and focus. Typing goes back with setText (which runs the field's editing action);
// Return runs returnAction.
TextField {
    id: field
    required property ScreenModel screen
    property string outletName
    // Invoked (tag 0) when Return is pressed; "" for none.
    property string returnAction
    // Takes the focus when Return is pressed and there is no returnAction.
    property Item nextField
    readonly property var outlet: screen && screen.outlets[outletName] ? screen.outlets[outletName] : null
    readonly property bool wantsFocus: outlet ? outlet.focused : false

    objectName: outletName
    text: outlet ? outlet.text : ""
    placeholderText: outlet ? outlet.placeholder : ""
    echoMode: outlet && outlet.secure ? TextInput.Password : TextInput.Normal
    enabled: outlet ? outlet.enabled : false
    readOnly: outlet ? outlet.editable === false : false
    visible: outlet ? !outlet.hidden : false
    selectByMouse: true
    font.pixelSize: Theme.fontNormal
    // The placeholder names the field for screen readers, unless a page names it.
    property string accessibleName: placeholderText
    Accessible.name: accessibleName
    Accessible.passwordEdit: echoMode === TextInput.Password

    onTextEdited: screen.setText(outletName, text)
    onActiveFocusChanged: if (activeFocus && !wantsFocus) screen.beginEditing(outletName)
    // Under an alert or a sheet the field only becomes its page's focus, and has the keyboard
    // once they close.
    function takeFocus() {
        if (Presenter.covering)
            focus = true
        else
            forceActiveFocus()
    }
    onWantsFocusChanged: if (wantsFocus && visible) takeFocus()
    Component.onCompleted: if (wantsFocus) takeFocus()
    function pressReturn(event) {
        if (returnAction.length > 0) {
            screen.invoke(returnAction, 0)
            event.accepted = true
        } else if (nextField) {
            nextField.forceActiveFocus()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    Keys.onReturnPressed: event => pressReturn(event)
    Keys.onEnterPressed: event => pressReturn(event)
}
