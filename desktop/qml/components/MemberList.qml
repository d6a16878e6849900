pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// One member table of live control under its heading with the member count. Rows follow
// their member through polls (the table is keyed), so an open row stays with its member.
ColumnLayout {
    id: root
    required property ScreenModel screen
    // The table's TableModel.
    required property var table
    property string title
    property bool departed: false

    spacing: 0

    Label {
        objectName: root.objectName + "Title"
        text: root.title + " · " + root.table.count
        font.pixelSize: Theme.fontSmall
        font.weight: Font.DemiBold
        color: root.Material.secondaryTextColor
        Layout.fillWidth: true
        Layout.leftMargin: Theme.margin
        Layout.topMargin: 6
        Layout.bottomMargin: 2
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: root.objectName + "List"
        // No rows built while the wide roster stands in for this list.
        model: root.visible ? root.table : null
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        // No highlight is drawn; following the current row would animate for seconds, drawing
        // frames, each time rows come in above it (the left list takes its newest at the top).
        highlightFollowsCurrentItem: false
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: root.title
        Layout.fillWidth: true
        Layout.fillHeight: true

        // The controller scrolls a row it opens to the top.
        readonly property real requestedOffset: root.table.contentOffsetY
        onRequestedOffsetChanged: scrollToRequest.restart()
        // Once the open row has its new height.
        Timer {
            id: scrollToRequest
            interval: 0
            onTriggered: list.contentY = list.originY
                         + Math.max(0, Math.min(list.requestedOffset, list.contentHeight - list.height))
        }

        delegate: MemberRow {
            screen: root.screen
            table: root.table
            departed: root.departed
        }
    }
}
