pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Dialbridge

// A row of a table list, for the keyboard and screen readers: a Tab stop with a focus ring;
// Space or Return presses it; Up, Down, Home, End, Page Up and Page Down move the focus along
// its list (scrolling the row into view).
//   delegate: ListRow { required property var record; text: record.text; onClicked: ... }
ItemDelegate {
    id: row
    required property int index
    // Where the ring sits inside the row (a row with a heading above starts it lower).
    property real ringTopMargin: 3

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ListItem
    Accessible.onPressAction: clicked()

    // The row at position to of the list takes the focus; false when there is none.
    function focusRow(to) {
        const view = ListView.view
        if (!view || to < 0 || to >= view.count)
            return false
        view.positionViewAtIndex(to, ListView.Contain)
        const item = view.itemAtIndex(to)
        if (!item)
            return false
        item.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    Keys.onPressed: event => {
        const view = ListView.view
        if (!view || event.modifiers !== Qt.NoModifier)
            return
        const page = Math.max(1, Math.floor(view.height / Math.max(1, row.height)) - 1)
        const last = view.count - 1
        const targets = {
            [Qt.Key_Up]: row.index - 1,
            [Qt.Key_Down]: row.index + 1,
            [Qt.Key_Home]: 0,
            [Qt.Key_End]: last,
            [Qt.Key_PageUp]: Math.max(0, row.index - page),
            [Qt.Key_PageDown]: Math.min(last, row.index + page)
        }
        if (targets[event.key] === undefined)
            return
        event.accepted = true
        if (targets[event.key] !== row.index)
            row.focusRow(targets[event.key])
    }

    FocusRing {
        shown: row.visualFocus
        anchors.margins: 3
        anchors.topMargin: row.ringTopMargin
    }
}
