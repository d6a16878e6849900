pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The A–Z index beside a sectioned list: a tap, or a drag along it, jumps the list to the
// section of the letter under the finger. Each letter is also a button for the keyboard.
Item {
    id: root
    // The list's TableModel (as screen.table() hands it out).
    required property var table
    required property ListView list
    readonly property var titles: table.sectionIndexTitles

    implicitWidth: 22
    visible: titles.length > 0

    function jump(i) {
        if (i < 0 || i >= titles.length)
            return
        const index = table.listIndexForSectionIndexTitle(titles[i], i)
        if (index >= 0)
            list.positionViewAtIndex(index, ListView.Beginning)
    }

    Column {
        id: letters
        anchors.centerIn: parent
        Repeater {
            model: root.titles
            delegate: AbstractButton {
                id: letter
                required property string modelData
                required property int index
                // The search symbol goes back to the top of the list.
                readonly property string shown: modelData === "{search}" ? "\u2191" : modelData
                width: root.width
                height: Math.max(12, Math.min(18, (root.height - 8) / Math.max(1, root.titles.length)))
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: shown
                onClicked: root.jump(index)
                contentItem: Label {
                    text: letter.shown
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: letter.visualFocus ? letter.Material.accentColor : letter.Material.secondaryTextColor
                }
            }
        }
    }

    MouseArea {
        anchors.fill: letters
        preventStealing: true
        function jumpAt(y) {
            const step = letters.height / Math.max(1, root.titles.length)
            root.jump(Math.floor(y / step))
        }
        onPressed: mouse => jumpAt(mouse.y)
        onPositionChanged: mouse => jumpAt(mouse.y)
    }
}
