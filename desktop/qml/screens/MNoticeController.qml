pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// A booked conference's notice: one card per group (chairperson, participants, listen-only)
// with the conference number, the group's password and its buttons: add to calendar, copy
// the dial link, invite.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var groups: screen.table("tbGroups")

    ListView {
        id: list
        objectName: "tbGroups"
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.spacing
        model: page.groups
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: page.titleText

        delegate: Pane {
            id: group
            required property var record
            required property int index
            width: ListView.view.width
            Material.elevation: 0
            background: Card {}
            padding: Theme.margin
            Accessible.role: Accessible.ListItem
            Accessible.name: record.heading

            GridLayout {
                anchors.fill: parent
                columns: 2
                columnSpacing: Theme.spacing
                rowSpacing: 6
                Label {
                    text: group.record.heading
                    font.pixelSize: Theme.fontNormal + 2
                    font.weight: Font.DemiBold
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                }
                Label {
                    text: group.record.numberTitle
                    color: group.Material.hintTextColor
                }
                Label {
                    objectName: "number" + group.index
                    text: group.record.number
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                    Accessible.name: group.record.numberTitle + " " + text
                }
                Label {
                    text: group.record.passwordTitle
                    color: group.Material.hintTextColor
                }
                Label {
                    objectName: "password" + group.index
                    text: group.record.password
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                    Accessible.name: group.record.passwordTitle + " " + text
                }
                RowLayout {
                    spacing: Theme.spacing
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    // The two text buttons stack where the window is narrow.
                    Flow {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        AppButton {
                            objectName: "addToCalendar:" + group.record.tag
                            text: group.record.calendarTitle
                            flat: true
                            Accessible.name: text + " " + group.record.heading
                            onClicked: page.screen.invoke("addToCalendar:", group.record.tag)
                        }
                        AppButton {
                            objectName: "copyDialLink:" + group.record.tag
                            text: group.record.linkTitle
                            flat: true
                            Accessible.name: text + " " + group.record.heading
                            onClicked: page.screen.invoke("copyDialLink:", group.record.tag)
                        }
                    }
                    AppButton {
                        objectName: "noticePeople:" + group.record.tag
                        text: group.record.informTitle
                        Accessible.name: text + " " + group.record.heading
                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                        onClicked: page.screen.invoke("noticePeople:", group.record.tag)
                    }
                }
            }
        }
    }
}
