pragma ComponentBehavior: Bound
import QtQuick
import Dialbridge

// The button beside a text field that empties it: for the pointer. It is no Tab stop, so Tab
// goes on from the field to the next control; at the keyboard a field is emptied with the
// usual keys. A screen reader still finds it by its name and can press it. After a click the
// field has the focus.
IconButton {
    id: button
    // The field it empties.
    property Item field

    iconName: "close.svg"
    accessibleName: App.text("desktop_clear")
    focusPolicy: Qt.NoFocus
    onClicked: if (button.field) button.field.forceActiveFocus(Qt.MouseFocusReason)
}
