pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Who attended the conference today: how many and how many are in the call now, then one
// row per person with the times of each stay (wrapped over as many lines as they need), the
// number of joins and leaves and the total.
ScreenPage {
    id: page
    titleText: screen.title
    readonly property var people: screen.table("tbPeople")

    tools: IconButton {
        objectName: "exportCsv:"
        visible: !page.o.btExport.hidden
        iconName: "download.svg"
        iconColor: "white"
        accessibleName: page.o.btExport.title
        onClicked: page.screen.invoke("exportCsv:", 0)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "lbSummary"
            text: page.o.lbSummary.text
            visible: !page.o.lbSummary.hidden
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
            objectName: "tbPeople"
            clip: true
            model: page.people
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.List
            Accessible.name: page.titleText
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: person
                required property var record
                required property int index
                objectName: "person" + index
                width: ListView.view.width
                height: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
                Accessible.role: Accessible.ListItem
                Accessible.name: [record.name, record.chairperson ? App.text("desktop_chairperson") : "",
                                  record.inCall ? App.text("desktop_in_call") : "", record.total, record.counts,
                                  record.stays].filter(t => t.length > 0).join(", ")

                contentItem: Item {
                    implicitHeight: childrenRect.y + childrenRect.height
                    Label {
                        x: 0
                        y: 0
                        width: parent.width - 96
                        text: person.record.name
                        font.pixelSize: Theme.fontNormal + 1
                        font.weight: person.record.inCall ? Font.DemiBold : Font.Normal
                        elide: Text.ElideRight
                    }
                    Label {
                        anchors.right: parent.right
                        y: 0
                        text: person.record.total
                        font.weight: Font.DemiBold
                        color: person.Material.accentColor
                    }
                    Label {
                        objectName: "stays" + person.index
                        x: 0
                        y: 24
                        width: parent.width
                        text: person.record.stays + "  ·  " + person.record.counts
                        font.pixelSize: Theme.fontSmall
                        color: person.Material.secondaryTextColor
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
