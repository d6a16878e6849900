pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Booking a conference: the start and end (each opens the date chooser), the welcome text,
// the record switch, the notice and the book button.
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
