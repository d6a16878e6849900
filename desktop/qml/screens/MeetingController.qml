pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Live control of one conference: its start time, the four conference-wide toggles, the
// members in the call and those who left, the number entry for calling someone in, and
// ending the conference. Narrow windows show the two member lists as the controller lays
// them out (a tap opens a member's actions); from 720 px the roster is two sortable,
// filterable tables side by side with row actions, a context menu, multi-select and keys.
ScreenPage {
    id: page
    titleText: screen.title
    readonly property var online: screen.table("tbOnline")
    readonly property var offline: screen.table("tbOffline")
    // What the screen shows beyond its outlets: "inputShown".
    readonly property var props: screen.properties
    readonly property bool wide: width >= 720
    bodyMaxWidth: wide ? width : 640

    // Conference-wide shortcuts, shown in the controls' tool tips.
    Shortcut {
        id: lockKey
        sequence: "Ctrl+L"
        enabled: page.isTop
        onActivated: page.screen.invoke("operTheConf:", page.o.btLock.tag)
    }
    Shortcut {
        id: muteKey
        sequence: "Ctrl+M"
        enabled: page.isTop
        onActivated: page.screen.invoke("operTheConf:", page.o.btMute.tag)
    }
    Shortcut {
        id: recordKey
        sequence: "Ctrl+R"
        enabled: page.isTop
        onActivated: page.screen.invoke("operTheConf:", page.o.btRecord.tag)
    }
    Shortcut {
        id: toneKey
        sequence: "Ctrl+T"
        enabled: page.isTop
        onActivated: page.screen.invoke("operTheConf:", page.o.btNotice.tag)
    }
    Shortcut {
        id: callKey
        sequence: "Ctrl+N"
        enabled: page.isTop
        onActivated: {
            if (page.props.inputShown !== true)
                page.screen.invoke("showInputView:", page.o.btKey.tag)
            else
                number.forceActiveFocus()
        }
    }
    Shortcut {
        id: endKey
        sequence: "Ctrl+E"
        enabled: page.isTop
        onActivated: page.screen.invoke("endMeeting:", 0)
    }
    Shortcut {
        id: callBackKey
        sequence: "Ctrl+Z"
        enabled: page.isTop && !page.o.vUndo.hidden
        onActivated: page.screen.invoke("callBack:", 0)
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: page.isTop && page.wide
        onActivated: filterField.forceActiveFocus()
    }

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
            // Holds its place; the spinner exists only while a request has been out for a
            // second (a hidden running indicator kept the window drawing, and a spinner
            // for every quick poll redrew the window dozens of times).
            Item {
                id: indicatorPlace
                readonly property bool waiting: !page.o.vIndicator.hidden
                property bool slow: false
                onWaitingChanged: slow = false
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Timer {
                    interval: 1000
                    running: indicatorPlace.waiting
                    onTriggered: indicatorPlace.slow = true
                }
                BusyIndicator {
                    objectName: "vIndicator"
                    anchors.fill: parent
                    visible: indicatorPlace.waiting && indicatorPlace.slow
                    running: visible
                }
            }
        }

        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.margins: 8
            Repeater {
                model: [{"button": "btLock", "label": "lbLock", "name": "desktop_toggle_lock", "key": lockKey},
                        {"button": "btNotice", "label": "lbNotice", "name": "desktop_toggle_tone", "key": toneKey},
                        {"button": "btRecord", "label": "lbRecord", "name": "desktop_toggle_record", "key": recordKey},
                        {"button": "btMute", "label": "lbMute", "name": "desktop_toggle_mute", "key": muteKey}]
                delegate: SwitchTile {
                    required property var modelData
                    screen: page.screen
                    outletName: modelData.button
                    labelName: modelData.label
                    accessibleName: App.text(modelData.name)
                    shortcutText: (modelData.key as Shortcut).nativeText
                    // Equal shares on a narrow window; on a wide one a fixed width each.
                    Layout.fillWidth: !page.wide
                    Layout.preferredWidth: page.wide ? 112 : 1
                }
            }
            Item {
                visible: page.wide
                Layout.fillWidth: true
            }
        }

        MemberList {
            objectName: "tbOnline"
            visible: !page.wide
            screen: page.screen
            table: page.online
            title: App.text("desktop_in_call")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 2
        }
        MemberList {
            objectName: "tbOffline"
            visible: !page.wide
            screen: page.screen
            table: page.offline
            title: App.text("desktop_left_call")
            departed: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
        }

        // The wide roster: find a member, then the two tables side by side.
        RowLayout {
            visible: page.wide
            spacing: 12
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            TextField {
                id: filterField
                objectName: "rosterFilter"
                placeholderText: App.text("desktop_filter")
                selectByMouse: true
                Layout.preferredWidth: 280
                Accessible.name: App.text("desktop_filter") + " (" + App.text("desktop_filter_key") + ")"
                Keys.onEscapePressed: event => {
                    if (text.length > 0) {
                        text = ""
                        event.accepted = true
                    } else {
                        event.accepted = false
                    }
                }
                Keys.onDownPressed: onlineTable.list.forceActiveFocus()
            }
            Label {
                objectName: "rosterFilterCount"
                visible: filterField.text.trim().length > 0
                text: App.text("desktop_filter_count")
                      .arg(onlineTable.proxy.count + offlineTable.proxy.count)
                      .arg(page.online.count + page.offline.count)
                color: page.Material.secondaryTextColor
            }
            Item {
                Layout.fillWidth: true
            }
            // A bulk action's progress, then its summary.
            Label {
                objectName: "lbBulk"
                visible: !page.o.lbBulk.hidden
                text: page.o.lbBulk.text
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                Layout.maximumWidth: page.width / 2
                Accessible.role: Accessible.StatusBar
                Accessible.name: text
            }
        }
        RowLayout {
            visible: page.wide
            spacing: 12
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            MemberTable {
                id: onlineTable
                objectName: "wideOnline"
                visible: page.wide
                screen: page.screen
                table: page.online
                title: App.text("desktop_in_call")
                filterText: filterField.text
                columns: [{"field": "displayName", "sortField": "displayName", "title": App.text("desktop_col_name"), "width": 0},
                          {"field": "telephone", "sortField": "telephone", "title": App.text("desktop_col_number"), "width": 130},
                          {"field": "state", "sortField": "status", "title": App.text("desktop_col_state"), "width": 96},
                          {"field": "joined", "sortField": "joinedOrder", "title": App.text("desktop_col_joined"), "width": 64},
                          {"field": "duration", "sortField": "seconds", "title": App.text("desktop_col_duration"), "width": 96}]
                menuActions: [{"code": 102, "title": App.text("meeting_btn_control13")},
                              {"code": 101, "title": App.text("meeting_btn_control6")},
                              {"code": 103, "title": App.text("meeting_btn_control7")},
                              {"code": 1, "title": App.text("meeting_btn_control5")}]
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            MemberTable {
                id: offlineTable
                objectName: "wideOffline"
                visible: page.wide
                screen: page.screen
                table: page.offline
                title: App.text("desktop_left_call")
                departed: true
                filterText: filterField.text
                columns: [{"field": "displayName", "sortField": "displayName", "title": App.text("desktop_col_name"), "width": 0},
                          {"field": "left", "sortField": "leftOrder", "title": App.text("desktop_col_left"), "width": 56},
                          {"field": "duration", "sortField": "seconds", "title": App.text("desktop_col_duration"), "width": 88}]
                menuActions: [{"code": 4, "title": App.text("meeting_btn_control4")}]
                Layout.fillHeight: true
                // About a third; the members in the call take the rest.
                Layout.preferredWidth: Math.max(320, page.width * 0.36)
            }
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
                        ToolTip.text: accessibleName + " (" + callKey.nativeText + ")"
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
                        ToolTip.visible: hovered
                        ToolTip.text: text + " (" + endKey.nativeText + ")"
                        ToolTip.delay: 600
                    }
                }
            }
        }
    }

    // After a remove: who went, and a few seconds to call them back (Ctrl+Z).
    Pane {
        objectName: "vUndo"
        visible: !page.o.vUndo.hidden
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 140
        padding: 8
        leftPadding: 16
        Material.theme: Material.Dark
        Material.elevation: 6
        background: Rectangle {
            radius: 8
            color: "#323232"
        }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: page.o.lbUndo.text
        RowLayout {
            spacing: 12
            Label {
                objectName: "lbUndo"
                text: page.o.lbUndo.text
                color: "white"
                Accessible.ignored: true
            }
            AppButton {
                objectName: "btUndo"
                text: page.o.btUndo.title
                kind: "text"
                textColor: "#9DC1FF"
                Accessible.name: text + " (" + callBackKey.nativeText + ")"
                onClicked: page.screen.invoke("callBack:", 0)
            }
        }
    }

    // Joins and leaves for a screen reader, told once per poll that changed something (the
    // controller tells them only while the window is in front, and not when the join and
    // leave alerts are off). Nothing drawn.
    Item {
        id: announcement
        objectName: "announcement"
        readonly property int count: page.o.lbAnnounce.tag
        readonly property string said: page.o.lbAnnounce.text
        width: 1
        height: 1
        Accessible.role: Accessible.Notification
        Accessible.name: said
        // A notification is read when it shows: shown again for each announcement, once the
        // outlet's text and count have both arrived.
        onCountChanged: if (count > 0) reshow.restart()
        Timer {
            id: reshow
            interval: 0
            onTriggered: {
                announcement.visible = false
                announcement.visible = true
            }
        }
    }
}
