pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// A sectioned list of contacts with the A–Z index beside it. Each row shows its selection
// mark, the name (italic when the contact has none), the number and any further values
// ("lbText2", "lbText3"); a tap, Space or Return toggles it. A section's letter heads its first row.
Item {
    id: root
    required property var table
    readonly property alias list: list

    ListView {
        id: list
        objectName: root.table.name
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: index.visible ? index.left : parent.right
        clip: true
        model: root.table
        visible: !root.table.hidden
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: root.Accessible.name

        delegate: ListRow {
            id: row
            required property var record
            required property int row
            required property string sectionTitle
            required property real rowHeight
            readonly property bool heads: row.row === 0 && sectionTitle.length > 0
            readonly property string extra: [record.lbText2 || "", record.lbText3 || ""].filter(t => t.length > 0).join(" · ")

            objectName: "contact" + index
            width: ListView.view.width
            height: rowHeight + (heads ? 24 : 0)
            padding: 0
            topPadding: heads ? 24 : 0
            ringTopMargin: topPadding + 3
            background: Rectangle {
                color: row.down ? row.Material.rippleColor : "transparent"
            }
            // A check box for screen readers: Space toggles it, and its state changes are told.
            checkable: true
            checked: row.record.selected === true
            Accessible.name: row.record.name + " " + row.record.phone
            onClicked: {
                root.table.select(row.index)
                checked = Qt.binding(() => row.record.selected === true)
            }

            Label {
                visible: row.heads
                x: Theme.margin
                height: 24
                verticalAlignment: Text.AlignVCenter
                text: row.sectionTitle
                font.pixelSize: Theme.fontSmall
                font.weight: Font.DemiBold
                color: row.Material.accentColor
            }

            contentItem: RowLayout {
                spacing: 10
                Image {
                    objectName: "mark" + row.index
                    source: row.record.imageNameUrl || ""
                    sourceSize.width: 44
                    sourceSize.height: 44
                    fillMode: Image.PreserveAspectFit
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    Layout.leftMargin: Theme.margin
                }
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Label {
                        text: row.record.name
                        font.italic: row.record.italic === true
                        font.pixelSize: Theme.fontNormal
                        font.weight: row.record.selected ? Font.DemiBold : Font.Normal
                        color: row.record.italic ? row.Material.secondaryTextColor : row.Material.foreground
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        visible: row.extra.length > 0
                        text: row.extra
                        font.pixelSize: Theme.fontSmall
                        color: row.Material.secondaryTextColor
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Label {
                    text: row.record.phone
                    font.pixelSize: Theme.fontSmall
                    color: row.Material.secondaryTextColor
                    Layout.rightMargin: 8
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 48
                height: 1
                color: row.Material.dividerColor
            }
        }
    }

    SectionIndex {
        id: index
        objectName: root.table.name + "Index"
        table: root.table
        list: list
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 22
        visible: list.visible && titles.length > 0
    }
}
