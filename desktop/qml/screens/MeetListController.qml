pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The host's running conferences: pull the list down to reload it (the header above the
// first row tells how far), a tap opens live control; below, booking and the booked list.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var table: screen.table("tbMainTable")
    // What the screen shows beyond its outlets: "refreshing".
    readonly property var props: screen.properties
    readonly property bool refreshing: props.refreshing === true
    // The first conference, rather than the banner above it.
    firstControl: list.currentItem

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The notice banner: how to take a conference in hand; its button hides it.
        Pane {
            objectName: "vNotice"
            visible: !page.o.vNotice.hidden
            Layout.fillWidth: true
            padding: 4
            leftPadding: Theme.margin
            background: Rectangle {
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
            }
            RowLayout {
                anchors.fill: parent
                spacing: 4
                Label {
                    text: App.text("desktop_running_notice")
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                IconButton {
                    objectName: "hideNotice:"
                    iconName: "close.svg"
                    accessibleName: App.text("desktop_hide_notice")
                    onClicked: page.screen.invoke("hideNotice:", page.o.vNotice.tag)
                }
            }
        }

        Item {
            id: viewport
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            // How far the list is pulled below its top: negative while pulled down.
            readonly property real offset: list.contentY - list.originY

            RefreshHeader {
                id: header
                objectName: "refreshView"
                screen: page.screen
                width: parent.width
                y: -viewport.offset - height
                visible: viewport.offset < 0 || page.refreshing
            }

            ListView {
                id: list
                objectName: "tbMainTable"
                anchors.fill: parent
                model: page.table
                interactive: page.table.scrollEnabled
                boundsBehavior: Flickable.DragOverBounds
                // While refreshing the list rests with the header shown.
                topMargin: page.refreshing ? header.height : 0
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: page.titleText

                onContentYChanged: if (moving) page.table.scroll(contentY - originY)
                onDraggingChanged: if (!dragging) page.table.endDragging(contentY - originY)

                delegate: ConferenceRow {
                    table: page.table
                }

                NumberAnimation {
                    id: settle
                    target: list
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutCubic
                }
            }

            Label {
                objectName: "lbNotice"
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.margin
                horizontalAlignment: Text.AlignHCenter
                visible: !page.o.lbNotice.hidden
                text: page.o.lbNotice.text
                wrapMode: Text.Wrap
                color: page.Material.hintTextColor
                font.pixelSize: Theme.fontNormal
            }
        }

        Pane {
            Layout.fillWidth: true
            padding: Theme.margin / 2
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
                spacing: 0
                // From nothing to hosting: a conference from now on, the host's phone called in.
                AppButton {
                    objectName: "meetNow:"
                    text: App.text("meetnow_button")
                    highlighted: true
                    Layout.fillWidth: true
                    Accessible.description: meetNowKey.nativeText
                    ToolTip.visible: hovered
                    ToolTip.text: text + " (" + meetNowKey.nativeText + ")"
                    ToolTip.delay: 600
                    onClicked: page.screen.invoke("meetNow:", 0)
                }
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    AppButton {
                        objectName: "addMeetting:"
                        text: App.text("createM_label_title")
                        flat: true
                        icon.source: App.image("add.svg")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: page.screen.invoke("addMeetting:", 0)
                    }
                    AppButton {
                        objectName: "openUnStartMList:"
                        text: App.text("meetingUS_label_title")
                        flat: true
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: page.screen.invoke("openUnStartMList:", 0)
                    }
                }
            }
        }
    }

    // A refresh holds the header in view until its reply; then the list goes back to its top.
    onRefreshingChanged: {
        settle.to = list.originY - (refreshing ? header.height : 0)
        settle.restart()
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.isTop && !Presenter.covering && !page.refreshing
        onActivated: {
            page.table.scroll(-header.height)
            page.table.endDragging(-header.height)
        }
    }

    Shortcut {
        id: meetNowKey
        sequence: "Ctrl+N"
        enabled: page.isTop && !Presenter.covering
        onActivated: page.screen.invoke("meetNow:", 0)
    }
}
