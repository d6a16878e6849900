pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The screens' alert: title, message, an optional text field and buttons answered by index.
// It takes the focus when it opens: the text field, else the default button (the last one
// that is not the cancel button, or cancel when the alert prefers it). Return presses the focused button, or in the field the
// default one; Escape presses cancel (or the only button).
Dialog {
    id: dialog
    objectName: "alertDialog"

    readonly property var alert: Presenter.alert
    readonly property bool shown: alert.id !== undefined
    readonly property var buttons: shown ? alert.buttons : []
    readonly property int cancelIndex: shown ? alert.cancelButtonIndex : -1
    readonly property int defaultIndex: {
        if (shown && alert.cancelPreferred && cancelIndex >= 0)
            return cancelIndex
        for (let i = buttons.length - 1; i >= 0; --i)
            if (i !== cancelIndex)
                return i
        return buttons.length - 1
    }
    readonly property int escapeIndex: cancelIndex >= 0 ? cancelIndex : (buttons.length === 1 ? 0 : -1)

    function answer(index) {
        if (index >= 0 && shown)
            Presenter.answerAlert(index, field.text)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    title: shown ? alert.title : ""

    Material.elevation: 0
    background: Card {}

    function follow() {
        // Read the alert itself: "shown" may not have followed it yet.
        if (alert.id !== undefined && field.lastId !== alert.id) {
            field.lastId = alert.id
            field.text = alert.text
            takeFocus()
        }
    }
    function takeFocus() {
        if (!opened)
            return
        if (alert.hasTextField) {
            field.forceActiveFocus(Qt.PopupFocusReason)
        } else {
            const button = buttonRepeater.itemAt(defaultIndex)
            if (button)
                button.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    onOpened: takeFocus()
    // Modal for the keyboard too: a page that takes the focus under it gives it back.
    onActiveFocusChanged: if (opened && !activeFocus) refocus.restart()
    Timer {
        id: refocus
        interval: 0
        onTriggered: if (dialog.opened && !dialog.activeFocus) dialog.takeFocus()
    }

    onShownChanged: shown ? open() : close()
    onAlertChanged: follow()
    Component.onCompleted: {
        follow()
        if (shown)
            open()
    }

    // A child rather than the contentItem itself: the ids inside stay resolvable at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing
        // The dialog as a screen reader finds it: named by the title, its message the
        // description, the buttons inside.
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Accessible.description: dialog.shown ? dialog.alert.message : ""

        Label {
            objectName: "alertMessage"
            text: dialog.shown ? dialog.alert.message : ""
            visible: text.length > 0
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontNormal
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            id: field
            property var lastId
            objectName: "alertField"
            visible: dialog.shown && dialog.alert.hasTextField
            placeholderText: dialog.shown ? dialog.alert.placeholder : ""
            echoMode: dialog.shown && dialog.alert.secure ? TextInput.Password : TextInput.Normal
            selectByMouse: true
            Layout.fillWidth: true
            readonly property string accessibleName: placeholderText.length > 0 ? placeholderText
                                                                                 : App.text("desktop_password")
            Accessible.name: accessibleName
            Accessible.passwordEdit: echoMode === TextInput.Password
            Keys.onReturnPressed: dialog.answer(dialog.defaultIndex)
            Keys.onEnterPressed: dialog.answer(dialog.defaultIndex)
        }
        // The buttons in index order, the last at the right edge (and last for Tab).
        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            Repeater {
                id: buttonRepeater
                model: dialog.buttons.length
                delegate: AppButton {
                    required property int index
                    objectName: "alertButton" + index
                    text: dialog.buttons[index] || ""
                    flat: true
                    highlighted: index === dialog.defaultIndex
                    Layout.maximumWidth: implicitWidth
                    Accessible.name: text
                    onClicked: dialog.answer(index)
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: dialog.shown && dialog.escapeIndex >= 0
        onActivated: dialog.answer(dialog.escapeIndex)
    }
}
