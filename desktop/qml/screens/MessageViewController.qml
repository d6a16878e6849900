pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// An invitation by text message or e-mail: the recipient field with its add button, the
// recipients as chips (a tap removes one), then the message and its counter, or the
// e-mail's topic, organiser, access number and start; the send button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var chips: screen.table("tbRecipients")

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: Theme.margin
            y: Theme.margin
            width: parent.width - 2 * Theme.margin
            spacing: Theme.spacing

            Pane {
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 6
                    Label {
                        text: page.o.lbTo.text
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        OutletField {
                            id: phoneField
                            screen: page.screen
                            outletName: "tfPhone"
                            accessibleName: page.o.lbTo.text + ": " + placeholderText
                            inputMethodHints: page.o.vEmailPanel.hidden ? Qt.ImhDialableCharactersOnly : Qt.ImhEmailCharactersOnly
                            Layout.fillWidth: true
                        }
                        IconButton {
                            objectName: "addContacts:"
                            iconName: "add.svg"
                            accessibleName: App.text("desktop_add_recipients")
                            onClicked: page.screen.invoke("addContacts:", 0)
                        }
                    }
                    Flow {
                        objectName: "tbRecipients"
                        spacing: 6
                        visible: chipRepeater.count > 0
                        Layout.fillWidth: true
                        Accessible.role: Accessible.List
                        Accessible.name: page.o.lbTo.text
                        Repeater {
                            id: chipRepeater
                            model: page.chips
                            delegate: ChipButton {
                                required property var record
                                objectName: "chip" + record.tag
                                readonly property string actionName: "deleteContacts:"
                                text: record.title
                                maxWidth: form.width - 2 * Theme.margin
                                accessibleName: App.text("desktop_remove_recipient").arg(record.title)
                                onClicked: page.screen.invoke("deleteContacts:", record.tag)
                            }
                        }
                    }
                }
            }

            Pane {
                objectName: "vMessagePanel"
                visible: !page.o.vMessagePanel.hidden
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 4
                    OutletTextView {
                        screen: page.screen
                        outletName: "tvInput"
                        accessibleName: App.text("desktop_sms_message")
                        Layout.fillWidth: true
                        Layout.preferredHeight: 150
                    }
                    Label {
                        objectName: "lbCount"
                        text: page.o.lbCount.text
                        visible: !page.o.lbCount.hidden
                        color: page.Material.hintTextColor
                        Layout.alignment: Qt.AlignRight
                        Accessible.name: text
                    }
                }
            }

            Pane {
                objectName: "vEmailPanel"
                visible: !page.o.vEmailPanel.hidden
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                GridLayout {
                    anchors.fill: parent
                    columns: 2
                    columnSpacing: Theme.spacing
                    rowSpacing: 4
                    Label { text: page.o.lbTopic.text }
                    OutletField {
                        screen: page.screen
                        outletName: "tfTopic"
                        accessibleName: page.o.lbTopic.text
                        Layout.fillWidth: true
                    }
                    Label { text: page.o.lbOrganizer.text }
                    OutletField {
                        screen: page.screen
                        outletName: "tfOrganizer"
                        accessibleName: page.o.lbOrganizer.text
                        Layout.fillWidth: true
                    }
                    Label { text: page.o.lbAccessCode.text }
                    OutletField {
                        screen: page.screen
                        outletName: "tfAccessCode"
                        accessibleName: page.o.lbAccessCode.text
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        Layout.fillWidth: true
                    }
                    Label { text: page.o.lbStartTime.text }
                    AppButton {
                        objectName: "btnTime"
                        kind: "tonal"
                        text: page.o.btnTime.title
                        Accessible.name: page.o.lbStartTime.text + " " + text
                        Layout.fillWidth: true
                        onClicked: page.screen.invoke("setMeetTime:", page.o.btnTime.tag)
                    }
                }
            }

            OutletButton {
                screen: page.screen
                outletName: "btnSend"
                actionName: "sendMessage:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }
    }
}
