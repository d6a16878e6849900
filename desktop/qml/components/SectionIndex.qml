pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// The A–Z index beside a sectioned list: a tap, or a drag along it, jumps the list to the
// section of the letter under the finger. For the keyboard it is one Tab stop: Up and Down
// (Home, End) move through the letters and jump with them.
Item {
    id: root
    // The list's TableModel (as screen.table() hands it out).
    required property var table
    required property ListView list
    readonly property var titles: table.sectionIndexTitles
    // The letter last jumped to.
    property int current: 0
    readonly property string currentName: current < titles.length ? spoken(titles[current]) : ""

    implicitWidth: 22
    visible: titles.length > 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: App.text("desktop_letter_index") + ", " + currentName
    Accessible.focusable: true

    function spoken(title) {
        return title === "{search}" ? App.text("desktop_list_top") : title
    }
    function jump(i) {
        if (i < 0 || i >= titles.length)
            return
        current = i
        const index = table.listIndexForSectionIndexTitle(titles[i], i)
        if (index >= 0)
            list.positionViewAtIndex(index, ListView.Beginning)
    }
    Keys.onPressed: event => {
        const targets = {
            [Qt.Key_Up]: current - 1,
            [Qt.Key_Down]: current + 1,
            [Qt.Key_Home]: 0,
            [Qt.Key_End]: titles.length - 1
        }
        if (targets[event.key] === undefined)
            return
        event.accepted = true
        jump(targets[event.key])
    }

    FocusRing {
        shown: root.activeFocus
        radiusInside: 4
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
                focusPolicy: Qt.NoFocus
                Accessible.ignored: true
                onClicked: root.jump(index)
                contentItem: Label {
                    text: letter.shown
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: root.activeFocus && letter.index === root.current ? letter.Material.accentColor
                                                                             : letter.Material.secondaryTextColor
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
