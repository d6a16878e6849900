pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The text-message composer (App.composer): the recipients and the message, and the three
// ways out, "Copy" (the message to the clipboard; the dialog stays), "Open in messaging app"
// (or, with the demo phone, "Send from the demo phone") and "Cancel" ("Done" after a copy).
// It takes the focus when it opens; Escape is cancel.
Dialog {
    id: dialog
    objectName: "messageComposer"

    readonly property var composer: App.composer
    readonly property bool shown: composer.shown

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 320, 420)
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    title: App.text("desktop_sms_title")
    z: 105

    Material.elevation: 0
    background: Card {}

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onOpened: openButton.forceActiveFocus(Qt.TabFocusReason)
    onActiveFocusChanged: if (opened && !activeFocus && !Presenter.covering) refocus.restart()
    Timer {
        id: refocus
        interval: 0
        onTriggered: if (dialog.opened && !dialog.activeFocus) openButton.forceActiveFocus(Qt.TabFocusReason)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        Label {
            text: App.text("desktop_sms_to")
            color: dialog.Material.hintTextColor
        }
        TextArea {
            objectName: "composerRecipients"
            text: dialog.composer.recipients.join(", ")
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            background: null
            padding: 0
            Layout.fillWidth: true
            Accessible.name: App.text("desktop_sms_to")
        }
        Label {
            text: App.text("desktop_sms_message")
            color: dialog.Material.hintTextColor
        }
        ScrollView {
            contentWidth: availableWidth
            implicitWidth: 240
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(bodyText.implicitHeight, 180)
            TextArea {
                id: bodyText
                objectName: "composerBody"
                text: dialog.composer.body
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                background: null
                padding: 0
                Accessible.name: App.text("desktop_sms_message")
            }
        }
        Label {
            objectName: "composerCopied"
            text: App.text("desktop_sms_copied")
            visible: dialog.composer.copied
            wrapMode: Text.Wrap
            color: Theme.success
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppButton {
            id: openButton
            objectName: "composerOpen"
            text: App.text(App.demo ? "desktop_sms_demo_send" : "desktop_sms_open")
            highlighted: true
            Layout.fillWidth: true
            onClicked: dialog.composer.openInMessagingApp()
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            AppButton {
                objectName: "composerCopy"
                text: App.text("desktop_sms_copy")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: dialog.composer.copy()
            }
            AppButton {
                objectName: "composerCancel"
                text: dialog.composer.copied ? App.text("desktop_done") : App.text("other_cancel")
                flat: true
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: dialog.composer.cancel()
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: dialog.shown && !Presenter.covering
        onActivated: dialog.composer.cancel()
    }
}
