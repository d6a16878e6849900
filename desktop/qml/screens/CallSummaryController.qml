pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The summary after a call: when it ran, then one row per figure (label and value, the value
// wrapped over as many lines as it needs), and Copy and Export below.
ScreenPage {
    id: page
    titleText: screen.title
    readonly property var figures: screen.table("tbFigures")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "lbWhen"
            text: page.o.lbWhen.text
            visible: !page.o.lbWhen.hidden
            color: page.Material.secondaryTextColor
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.margins: Theme.margin
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            objectName: "lbEmpty"
            text: page.o.lbEmpty.text
            visible: !page.o.lbEmpty.hidden
            color: page.Material.hintTextColor
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Layout.margins: Theme.margin * 2
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "tbFigures"
            clip: true
            model: page.figures
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.List
            Accessible.name: page.titleText
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: figure
                required property var record
                required property int index
                objectName: "figure" + index
                width: ListView.view.width
                height: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
                // Each figure is a stop for the keyboard, so a screen reader reads it out.
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.ListItem
                Accessible.name: record.label + ": " + record.value

                FocusRing {
                    shown: figure.visualFocus
                    anchors.margins: 2
                    radiusInside: 4
                }

                contentItem: GridLayout {
                    columns: figure.width >= 560 ? 2 : 1
                    columnSpacing: Theme.margin
                    rowSpacing: 2
                    Label {
                        text: figure.record.label
                        color: figure.Material.secondaryTextColor
                        Layout.preferredWidth: parent.columns === 2 ? 220 : -1
                        Layout.fillWidth: parent.columns === 1
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "value" + figure.index
                        text: figure.record.value
                        font.pixelSize: Theme.fontNormal + 1
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.margin
            spacing: Theme.margin
            Item {
                Layout.fillWidth: true
            }
            AppButton {
                objectName: "copyText:"
                visible: !page.o.btCopy.hidden
                text: page.o.btCopy.title
                flat: true
                onClicked: page.screen.invoke("copyText:", 0)
            }
            AppButton {
                objectName: "exportCsv:"
                visible: !page.o.btExport.hidden
                text: page.o.btExport.title
                icon.source: App.image("download.svg")
                highlighted: true
                onClicked: page.screen.invoke("exportCsv:", 0)
            }
        }
    }
}
