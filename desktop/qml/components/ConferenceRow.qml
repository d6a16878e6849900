pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// A row of the conference lists: the running or booked mark, the conference number, and
// the member count with the start ("lbContent") or the booked times ("lbTimeNotice",
// "lbTime"). A tap, Space or Return goes to the list's table; the keys of ListRow move along.
ListRow {
    id: row
    required property var record
    required property real rowHeight
    // The list's TableModel.
    required property var table

    objectName: "conference" + index
    width: ListView.view ? ListView.view.width : 0
    height: rowHeight
    padding: 0
    Accessible.name: [record.lbTitle, record.lbContent, record.lbTimeNotice, record.lbTime]
        .filter(t => t !== undefined && t.length > 0).join(", ")
    onClicked: table.select(row.index)

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            objectName: row.record.vStart ? "vStart" : "vUnStart"
            visible: row.record.vStart || row.record.vUnStart
            width: 10
            height: 10
            radius: 5
            color: row.record.vStart ? Theme.success : Theme.accent
            Layout.leftMargin: Theme.margin
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 24
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.rightMargin: Theme.margin
            Label {
                text: row.record.lbTitle || ""
                font.pixelSize: Theme.fontLarge
                font.weight: Font.DemiBold
                font.letterSpacing: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                visible: text.length > 0
                text: row.record.lbContent || ""
                color: row.Material.secondaryTextColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                visible: text.length > 0
                text: row.record.lbTimeNotice || ""
                color: row.Material.hintTextColor
                font.pixelSize: Theme.fontSmall
                Layout.fillWidth: true
            }
            Label {
                visible: text.length > 0
                text: row.record.lbTime || ""
                color: row.Material.secondaryTextColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Theme.margin
        height: 1
        color: row.Material.dividerColor
    }
}
