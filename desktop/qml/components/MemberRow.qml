pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// A member of live control: the name with the speaking state (wrapped between words, in the
// width and size the controller measures it with), the telephone, the joining or leaving
// time, the chairperson mark, and, while expanded, the bar of the member's actions. A tap
// goes to the table; an action names the member by key.
ItemDelegate {
    id: row
    required property var record
    required property real rowHeight
    required property int index
    required property ScreenModel screen
    // The list's TableModel.
    required property var table
    // Rows of members who left are drawn lighter.
    property bool departed: false
    readonly property bool expanded: record.expanded === true
    readonly property color nameColor: departed ? Material.hintTextColor : Material.foreground

    // The name's box: as wide and as large as the controller measures it.
    readonly property real nameWidth: 147
    readonly property int nameSize: 17

    objectName: (departed ? "leftMember" : "member") + index
    width: ListView.view ? ListView.view.width : 0
    height: rowHeight
    padding: 0
    clip: true
    // A Tab stop, Space or Return expands it.
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ListItem
    readonly property bool fromContacts: record.fromContacts === true
    Accessible.name: [record.name, fromContacts ? App.text("meeting_from_contacts") : "",
                      record.chairperson ? App.text("desktop_chairperson") : "", record.telephone,
                      record.time].filter(t => t !== undefined && t.length > 0).join(", ")
    onClicked: table.select(row.index)
    FocusRing {
        shown: row.visualFocus
        anchors.margins: 3
    }

    background: Rectangle {
        color: row.expanded ? Qt.rgba(row.Material.accentColor.r, row.Material.accentColor.g,
                                      row.Material.accentColor.b, 0.08)
             : row.down ? row.Material.rippleColor : "transparent"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: Theme.margin
            height: 1
            color: row.Material.dividerColor
        }
    }

    // Laid out by hand: the name's box and the row's height come from the controller.
    Item {
        anchors.fill: parent
        Text {
            id: name
            objectName: "memberName"
            x: Theme.margin
            y: 6
            width: row.nameWidth
            text: row.record.name || ""
            font.pixelSize: row.nameSize
            // A name from the user's contacts, not from the service.
            font.italic: row.fromContacts
            // As the controller measures it (TextMetrics::Wrap::Words): never inside a word
            // that fits on a line.
            wrapMode: Text.Wrap
            color: row.nameColor
        }
        Label {
            objectName: "memberTelephone"
            x: Theme.margin
            y: Math.max(name.y + 21, name.y + name.height) + 2
            // The row's width, not the name's box: "from your contacts" is not cut.
            width: parent.width - 2 * Theme.margin
            text: (row.record.telephone || "") + (row.fromContacts ? " · " + App.text("meeting_from_contacts") : "")
            font.pixelSize: Theme.fontSmall
            color: row.departed ? row.Material.hintTextColor : row.Material.secondaryTextColor
            elide: Text.ElideRight
        }
        TintedIcon {
            objectName: "chairperson"
            visible: row.record.chairperson === true
            x: name.x + name.width + 6
            y: 8
            size: 18
            iconName: "host.svg"
            color: Theme.accent
        }
        Label {
            objectName: "memberTime"
            anchors.right: parent.right
            anchors.rightMargin: Theme.margin
            y: 9
            width: Math.max(0, parent.width - (name.x + name.width + 30) - Theme.margin)
            horizontalAlignment: Text.AlignRight
            text: row.record.time || ""
            font.pixelSize: Theme.fontSmall
            color: row.Material.secondaryTextColor
            elide: Text.ElideLeft
        }

        // The member's actions, shown while expanded.
        RowLayout {
            objectName: "memberActions"
            visible: row.expanded
            x: Theme.margin / 2
            width: parent.width - Theme.margin
            y: row.height - 46
            height: 40
            spacing: 6
            Repeater {
                model: row.expanded ? row.record.actions : []
                delegate: AppButton {
                    required property var modelData
                    required property int index
                    objectName: "memberAction" + index
                    text: modelData.title
                    kind: modelData.action === "kickSomebody:" ? "danger" : "tonal"
                    font.pixelSize: Theme.fontSmall
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 36
                    Accessible.name: text + " " + (row.record.name || "")
                    onClicked: row.screen.invoke(modelData.action, modelData.tag, {"userId": row.record.userId})
                }
            }
        }
    }
}
