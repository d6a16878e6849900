pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Booking a conference: the start and end (each opens the date chooser), the repeat with
// how the series ends, the welcome text, the record switch, the notice, the book button and,
// while a series is being booked, its progress with a cancel button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: if (moving) page.screen.invoke("scrollViewDidScroll:", Math.round(contentY))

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
                padding: 4

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    Repeater {
                        model: [["lbStartTime", "btnStartTime"], ["lbEndTime", "btnEndTime"]]
                        // Tab stops with a ring; Space or Return opens the date chooser.
                        delegate: ListRow {
                            id: timeRow
                            required property var modelData
                            readonly property var label: page.o[modelData[0]]
                            readonly property var button: page.o[modelData[1]]

                            objectName: modelData[1]
                            Layout.fillWidth: true
                            Layout.preferredHeight: Theme.rowHeight
                            Accessible.name: label.text + " " + button.title
                            onClicked: page.screen.invoke("setMeetTime:", button.tag)
                            contentItem: RowLayout {
                                Label {
                                    text: timeRow.label.text
                                    Layout.fillWidth: true
                                    Accessible.ignored: true
                                }
                                Label {
                                    Accessible.ignored: true
                                    text: timeRow.button.title
                                    font.weight: Font.DemiBold
                                    color: timeRow.Material.accentColor
                                }
                            }
                        }
                    }
                }
            }

            Pane {
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: 4

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    ListRow {
                        id: repeatRow
                        index: 0
                        objectName: "btnRepeat"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Theme.rowHeight
                        Accessible.name: page.o.lbRepeat.text + " " + page.o.btnRepeat.title
                        onClicked: page.screen.invoke("chooseRepeat:", 0)
                        contentItem: RowLayout {
                            Label {
                                text: page.o.lbRepeat.text
                                Layout.fillWidth: true
                                Accessible.ignored: true
                            }
                            Label {
                                Accessible.ignored: true
                                text: page.o.btnRepeat.title
                                font.weight: Font.DemiBold
                                color: repeatRow.Material.accentColor
                            }
                        }
                    }
                    // How the series ends: after a count, or on a last day (opens the date chooser).
                    Flow {
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.margin - 4
                        Layout.rightMargin: Theme.margin - 4
                        visible: !page.o.lbRepeatEnd.hidden
                        spacing: Theme.spacing
                        Label {
                            text: page.o.lbRepeatEnd.text
                            height: countChoice.height
                            verticalAlignment: Text.AlignVCenter
                        }
                        RadioButton {
                            id: countChoice
                            objectName: "btnRepeatCount"
                            text: page.o.btnRepeatCount.title
                            checked: page.o.btnRepeatCount.selected
                            Accessible.name: page.o.lbRepeatEnd.text + " " + text
                            onClicked: {
                                page.screen.invoke("setRepeatEnd:", page.o.btnRepeatCount.tag)
                                checked = Qt.binding(() => page.o.btnRepeatCount.selected)
                            }
                            FocusRing {
                                shown: countChoice.visualFocus
                            }
                        }
                        OutletField {
                            screen: page.screen
                            outletName: "tfRepeatCount"
                            accessibleName: page.o.lbRepeatEnd.text + " " + page.o.btnRepeatCount.title
                            width: 72
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator {
                                bottom: 0
                                top: 99
                            }
                        }
                        RadioButton {
                            id: untilChoice
                            objectName: "btnRepeatUntil"
                            text: page.o.btnRepeatUntil.title
                            checked: page.o.btnRepeatUntil.selected
                            Accessible.name: page.o.lbRepeatEnd.text + " " + text
                            onClicked: {
                                page.screen.invoke("setRepeatEnd:", page.o.btnRepeatUntil.tag)
                                checked = Qt.binding(() => page.o.btnRepeatUntil.selected)
                            }
                            FocusRing {
                                shown: untilChoice.visualFocus
                            }
                        }
                    }
                    Label {
                        objectName: "lbSeriesNote"
                        text: page.o.lbSeriesNote.text
                        visible: !page.o.lbSeriesNote.hidden && text.length > 0
                        wrapMode: Text.Wrap
                        color: page.Material.hintTextColor
                        Layout.fillWidth: true
                        Layout.margins: Theme.margin - 4
                    }
                }
            }

            Pane {
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 4
                    Label {
                        text: page.o.lbWelcome.text
                        Layout.fillWidth: true
                    }
                    OutletField {
                        screen: page.screen
                        outletName: "tfWelcome"
                        accessibleName: page.o.lbWelcome.text
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            text: page.o.lbRecord.text
                            Layout.fillWidth: true
                        }
                        Switch {
                            id: record
                            objectName: "btnRecord"
                            checked: page.o.btnRecord.selected
                            Accessible.name: page.o.lbRecord.text
                            onToggled: {
                                page.screen.invoke("turnOffOrONRecord:", page.o.btnRecord.tag)
                                checked = Qt.binding(() => page.o.btnRecord.selected)
                            }
                            FocusRing {
                                shown: record.visualFocus
                                radiusInside: height / 2
                            }
                        }
                    }
                }
            }

            Label {
                objectName: "lbNotice"
                text: page.o.lbNotice.text
                visible: !page.o.lbNotice.hidden && text.length > 0
                wrapMode: Text.Wrap
                color: page.Material.hintTextColor
                Layout.fillWidth: true
            }

            // A series on its way: "Booking 3 of 10", and Cancel books no more after this one.
            Pane {
                objectName: "seriesProgress"
                visible: !page.o.pvSeries.hidden
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                RowLayout {
                    anchors.fill: parent
                    spacing: Theme.spacing
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "lbSeriesProgress"
                            text: page.o.lbSeriesProgress.text
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        OutletProgress {
                            screen: page.screen
                            outletName: "pvSeries"
                            Layout.fillWidth: true
                            Accessible.name: page.o.lbSeriesProgress.text
                        }
                    }
                    OutletButton {
                        screen: page.screen
                        outletName: "btnSeriesCancel"
                        actionName: "cancelSeries:"
                        flat: true
                    }
                }
            }

            OutletButton {
                screen: page.screen
                outletName: "btnCommit"
                actionName: "saveMeetInfo:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }
    }
}
