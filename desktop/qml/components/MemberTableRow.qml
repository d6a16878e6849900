pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Dialbridge

// A member in the wide roster: one line of columns (the name with the chairperson mark, then
// the table's other fields) and, while hovered or current, the member's actions. The name
// elides at its end, never mid-word, with the whole name in the tool tip and in the row's
// accessible name, which says everything the row shows.
T.Control {
    id: row
    required property var record
    required property int index
    required property string key
    // The table's columns: {field, width}; width 0 fills.
    required property var columns
    property bool departed: false
    property bool selected: false
    property bool current: false
    // The actions are drawn while the row is hovered or current in a focused list.
    property bool listFocused: false
    readonly property bool showActions: hovered || (current && listFocused)
    readonly property bool fromContacts: record.fromContacts === true
    readonly property string displayName: record.displayName || record.telephone || ""

    // A click on the row (button, keyboard modifiers); an action of the row's bar.
    signal rowClicked(int index, int button, int modifiers, real x, real y)
    signal actionClicked(int index, var action)

    objectName: (departed ? "leftRow" : "row") + index
    implicitHeight: 44
    width: ListView.view ? ListView.view.width : 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: [displayName, fromContacts ? App.text("meeting_from_contacts") : "",
                      record.chairperson ? App.text("desktop_chairperson") : "", record.state || "",
                      record.time || "", record.duration || "", record.telephone || ""]
                     .filter(t => t.length > 0).join(", ")
    Accessible.selectable: true
    Accessible.selected: selected

    background: Rectangle {
        color: row.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
             : row.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.05) : "transparent"
        border.width: row.current && row.listFocused ? 2 : 0
        border.color: row.Material.theme === Material.Dark ? "#9DC1FF" : Theme.primary
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: row.Material.dividerColor
        }
    }

    Item {
        anchors.fill: parent
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => row.rowClicked(row.index, mouse.button, mouse.modifiers, mouse.x, mouse.y)
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            Repeater {
                model: row.columns
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    readonly property bool isName: index === 0
                    Layout.fillWidth: modelData.width === 0
                    Layout.minimumWidth: modelData.width === 0 ? 120 : modelData.width
                    Layout.preferredWidth: modelData.width === 0 ? 120 : modelData.width
                    Layout.fillHeight: true
                    TintedIcon {
                        id: badge
                        visible: cell.isName && row.record.chairperson === true
                        anchors.verticalCenter: parent.verticalCenter
                        size: 16
                        iconName: "host.svg"
                        color: Theme.accent
                    }
                    Label {
                        id: cellText
                        objectName: cell.isName ? "memberName" : "cell_" + cell.modelData.field
                        anchors.fill: parent
                        anchors.leftMargin: badge.visible ? badge.width + 4 : 0
                        verticalAlignment: Text.AlignVCenter
                        text: cell.isName ? row.displayName : String(row.record[cell.modelData.field] ?? "")
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        font.pixelSize: cell.isName ? Theme.fontNormal : Theme.fontSmall
                        font.italic: cell.isName && row.fromContacts
                        color: row.departed ? row.Material.hintTextColor
                             : cell.isName ? row.Material.foreground : row.Material.secondaryTextColor
                        T.ToolTip.visible: cell.isName && truncated && nameHover.hovered
                        T.ToolTip.text: row.displayName
                        T.ToolTip.delay: 500
                        HoverHandler {
                            id: nameHover
                        }
                    }
                }
            }
        }

        // The member's actions, over the row's right end while it is hovered or current.
        Rectangle {
            objectName: "rowActions"
            visible: row.showActions && actions.count > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: actionRow.implicitWidth + 12
            height: parent.height - 6
            radius: 6
            color: row.Material.backgroundColor
            RowLayout {
                id: actionRow
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    id: actions
                    model: row.showActions ? row.record.actions : []
                    delegate: AppButton {
                        required property var modelData
                        required property int index
                        objectName: "rowAction" + index
                        text: modelData.title
                        kind: modelData.action === "kickSomebody:" ? "danger" : "tonal"
                        focusPolicy: Qt.NoFocus
                        font.pixelSize: Theme.fontSmall
                        Layout.preferredHeight: 32
                        Accessible.name: text + " " + row.displayName
                        onClicked: row.actionClicked(row.index, modelData)
                    }
                }
            }
        }
    }
}
