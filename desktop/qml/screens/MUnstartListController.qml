pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Dialbridge

// The host's booked conferences, with their times; a tap opens the conference's notice.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var table: screen.table("tbMainTable")

    ListView {
        objectName: "tbMainTable"
        anchors.fill: parent
        model: page.table
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: page.titleText
        delegate: ConferenceRow {
            table: page.table
        }
    }
}
