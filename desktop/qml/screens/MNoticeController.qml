pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// A booked conference's notice: one card per group (chairperson, participants, listen-only)
// with the conference number, the group's password and its buttons: add to calendar, copy
// the dial link, invite. After a series, its conferences come first (beside the cards from
// 720 px): a row for all of them and one per conference; the chosen row is what the cards
// show and act on, and a button books those not booked yet.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var groups: screen.table("tbGroups")
    readonly property var occurrences: screen.table("tbOccurrences")
    readonly property bool isSeries: !o.lbSeries.hidden
    readonly property bool wide: width >= 720
    bodyMaxWidth: wide && isSeries ? width : 640

    GridLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        columns: page.wide ? 2 : 1
        columnSpacing: Theme.spacing
        rowSpacing: Theme.spacing

        ColumnLayout {
            visible: page.isSeries
            spacing: 4
            Layout.fillWidth: true
            Layout.fillHeight: page.wide
            Layout.preferredWidth: 1
            Layout.preferredHeight: page.wide ? -1 : Math.max(160, page.height * 0.4)
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing
                Label {
                    objectName: "lbSeries"
                    text: page.o.lbSeries.text
                    wrapMode: Text.Wrap
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                OutletButton {
                    screen: page.screen
                    outletName: "btnSeriesRetry"
                    actionName: "retrySeries:"
                }
            }
            ListView {
                id: occurrenceList
                objectName: "tbOccurrences"
                model: page.occurrences
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.role: Accessible.List
                Accessible.name: page.o.lbSeries.text
                ScrollBar.vertical: ScrollBar {}

                delegate: ListRow {
                    id: occurrence
                    required property var record
                    objectName: "selectOccurrence:" + record.number
                    width: ListView.view.width
                    highlighted: record.selected
                    // One Tab stop for the list, on the chosen row; the arrows move along it.
                    focusPolicy: record.selected ? Qt.StrongFocus : Qt.ClickFocus
                    Accessible.name: [record.heading, record.conference, record.passwords, record.stateText].filter(
                                         t => t.length > 0).join(", ")
                    onClicked: page.screen.invoke("selectOccurrence:", record.number)
                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            text: occurrence.record.heading + (occurrence.record.conference.length > 0
                                                               ? "  ·  " + occurrence.record.conference : "")
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Accessible.ignored: true
                        }
                        Label {
                            text: occurrence.record.passwords
                            visible: text.length > 0
                            wrapMode: Text.Wrap
                            color: occurrence.Material.hintTextColor
                            Layout.fillWidth: true
                            Accessible.ignored: true
                        }
                        Label {
                            text: occurrence.record.stateText
                            visible: text.length > 0
                            wrapMode: Text.Wrap
                            color: occurrence.record.state === "refused" || occurrence.record.state === "noAnswer"
                                   ? occurrence.Material.color(Material.Red) : occurrence.Material.hintTextColor
                            Layout.fillWidth: true
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "tbGroups"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            clip: true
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
}
