pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Live control of one conference: its start time, the four conference-wide buttons, the
// members in the call and those who left (a tap opens a member's actions), the number
// entry for calling someone in, and ending the conference.
ScreenPage {
    id: page
    titleText: screen.title
    readonly property var online: screen.table("tbOnline")
    readonly property var offline: screen.table("tbOffline")
    // What the screen shows beyond its outlets: "inputShown".
    readonly property var props: screen.properties

    tools: IconButton {
        objectName: "openAttendance:"
        visible: !page.o.btAttendance.hidden
        iconName: "attendance.svg"
        iconColor: "white"
        accessibleName: page.o.btAttendance.title
        onClicked: page.screen.invoke("openAttendance:", 0)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The booked end is near or past.
        Rectangle {
            objectName: "lbEndWarning"
            visible: !page.o.lbEndWarning.hidden
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
            Layout.fillWidth: true
            Layout.preferredHeight: warningText.implicitHeight + 16
            Accessible.role: Accessible.AlertMessage
            Accessible.name: warningText.text
            Label {
                id: warningText
                anchors.fill: parent
                anchors.leftMargin: Theme.margin
                anchors.rightMargin: Theme.margin
                verticalAlignment: Text.AlignVCenter
                text: page.o.lbEndWarning.text
                wrapMode: Text.Wrap
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.topMargin: 8
            Label {
                objectName: "lbTime"
                text: page.o.lbTime.text
                visible: !page.o.lbTime.hidden
                color: page.Material.secondaryTextColor
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            BusyIndicator {
                objectName: "vIndicator"
                running: !page.o.vIndicator.hidden
                opacity: running ? 1 : 0
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Accessible.ignored: !running
            }
        }

        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.margins: 8
            Repeater {
                model: [{"button": "btLock", "label": "lbLock"}, {"button": "btNotice", "label": "lbNotice"},
                        {"button": "btRecord", "label": "lbRecord"}, {"button": "btMute", "label": "lbMute"}]
                delegate: SwitchTile {
                    required property var modelData
                    screen: page.screen
                    outletName: modelData.button
                    labelName: modelData.label
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
        }

        MemberList {
            objectName: "tbOnline"
            screen: page.screen
            table: page.online
            title: App.text("desktop_in_call")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 2
        }
        MemberList {
            objectName: "tbOffline"
            screen: page.screen
            table: page.offline
            title: App.text("desktop_left_call")
            departed: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
        }

        // The number-entry bar.
        Pane {
            objectName: "vInput"
            visible: !page.o.vInput.hidden
            padding: 8
            Layout.fillWidth: true
            background: Rectangle {
                color: page.Material.dialogColor
                Rectangle {
                    width: parent.width
                    height: 1
                    color: page.Material.dividerColor
                }
            }
            RowLayout {
                anchors.fill: parent
                spacing: 8
                OutletField {
                    id: number
                    screen: page.screen
                    outletName: "tfInput"
                    returnAction: "addPhone:"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    Layout.fillWidth: true
                }
                OutletButton {
                    screen: page.screen
                    outletName: "btAdd"
                    actionName: "addPhone:"
                    text: App.text("addressbk_btn_call")
                    highlighted: true
                }
            }
            onVisibleChanged: if (visible) number.forceActiveFocus()
        }

        Pane {
            padding: 8
            Layout.fillWidth: true
            background: Rectangle {
                color: page.Material.backgroundColor
                Rectangle {
                    width: parent.width
                    height: 1
                    color: page.Material.dividerColor
                }
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 4
                // The contact pickers side by side in a smaller type; on a narrow window they
                // share the row and elide.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    OutletButton {
                        screen: page.screen
                        outletName: "btAddressBook"
                        font.pixelSize: Theme.fontSmall
                        leftPadding: 3
                        rightPadding: 3
                        Layout.fillWidth: true
                        actionName: "openAddressBook:"
                        text: App.text("addressbk_label_title2")
                        flat: true
                    }
                    OutletButton {
                        screen: page.screen
                        outletName: "btCloudAddress"
                        font.pixelSize: Theme.fontSmall
                        leftPadding: 3
                        rightPadding: 3
                        Layout.fillWidth: true
                        actionName: "openCloudAddress:"
                        text: App.text("addressbk_label_title0")
                        flat: true
                    }
                    OutletButton {
                        screen: page.screen
                        outletName: "btAccountAddress"
                        font.pixelSize: Theme.fontSmall
                        leftPadding: 3
                        rightPadding: 3
                        Layout.fillWidth: true
                        actionName: "openAccountAddress:"
                        text: App.text("addressbk_label_title1")
                        flat: true
                    }
                }
                RowLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    IconButton {
                        objectName: "btKey"
                        visible: !page.o.btKey.hidden
                        iconName: "call_phone.svg"
                        accessibleName: page.o.tfInput.placeholder
                        checkable: false
                        highlighted: page.props.inputShown === true
                        onClicked: page.screen.invoke("showInputView:", page.o.btKey.tag)
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    OutletButton {
                        screen: page.screen
                        outletName: "btEnd"
                        actionName: "endMeeting:"
                        kind: "danger"
                        icon.source: App.image("call_end.svg")
                        Layout.preferredWidth: 140
                    }
                }
            }
        }
    }
}
