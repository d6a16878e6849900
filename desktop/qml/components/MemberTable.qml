pragma ComponentBehavior: Bound
import QtQml.Models
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// One table of the wide live roster: its heading with the count, column headers that sort
// (a second click reverses, a third restores the controller's order), and the members as rows. Sort, filter, selection and the
// current row are this table's own (desktop-only) state, kept by member key across polls:
// the current member stays current wherever a poll moves it, and when its row goes the
// neighbour that took its place becomes current. Keyboard: arrows, Home/End, Page Up/Down
// (with Shift to extend the selection), Space toggles, Ctrl+A selects all, Return, the Menu
// key or Shift+F10 open the actions, Delete removes (in-call table).
FocusScope {
    id: root
    required property ScreenModel screen
    // The controller's TableModel.
    required property var table
    // [{field, sortField, title, width}]; the first is the name, width 0 fills.
    required property var columns
    // [{code, title}]: what the context menu offers (bulkMembers: codes).
    required property var menuActions
    property string title
    property bool departed: false
    property string filterText

    readonly property alias proxy: proxyModel
    readonly property alias list: list
    property var selection: ({})
    readonly property int selectedCount: Object.keys(selection).length
    property string currentKey
    property int lastRow: -1
    property int anchorRow: -1
    // Rows a Page Up/Down moves.
    readonly property int pageRows: Math.max(1, Math.floor(list.height / 44) - 1)

    TableSortFilterModel {
        id: proxyModel
        table: root.visible ? root.table : null
        filterText: root.filterText
    }

    Connections {
        target: proxyModel
        function onRowsInserted() { follow.restart() }
        function onRowsRemoved() { follow.restart() }
        function onRowsMoved() { follow.restart() }
        function onLayoutChanged() { follow.restart() }
        function onModelReset() { follow.restart() }
    }
    // Once the list has taken the change in.
    Timer {
        id: follow
        interval: 0
        onTriggered: root.followCurrent()
    }

    // The current member's row again after the rows changed; its neighbour when it went.
    function followCurrent() {
        const kept = selectedCount > 0 ? proxyModel.keysShown(Object.keys(selection)) : []
        if (kept.length !== selectedCount) {
            const fresh = {}
            for (const k of kept)
                fresh[k] = true
            selection = fresh
        }
        if (currentKey.length === 0)
            return
        let row = proxyModel.rowOfKey(currentKey)
        if (row < 0) {
            row = Math.min(lastRow, proxyModel.count - 1)
            currentKey = row >= 0 ? proxyModel.keyAt(row) : ""
        }
        lastRow = row
        list.currentIndex = row
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
    }

    function setCurrent(row, extend, toggle) {
        if (proxyModel.count === 0)
            return
        row = Math.max(0, Math.min(row, proxyModel.count - 1))
        const key = proxyModel.keyAt(row)
        if (extend) {
            if (anchorRow < 0)
                anchorRow = lastRow >= 0 ? lastRow : row
            const fresh = {}
            for (const k of proxyModel.keysBetween(anchorRow, row))
                fresh[k] = true
            selection = fresh
        } else if (toggle) {
            const fresh = Object.assign({}, selection)
            if (fresh[key])
                delete fresh[key]
            else
                fresh[key] = true
            selection = fresh
            anchorRow = row
        } else {
            selection = ({[key]: true})
            anchorRow = row
        }
        currentKey = key
        lastRow = row
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
        list.forceActiveFocus()
    }

    function selectAll() {
        const fresh = {}
        for (const k of proxyModel.keysBetween(0, proxyModel.count - 1))
            fresh[k] = true
        selection = fresh
    }

    // A click sorts by the column, a second reverses, a third goes back to the controller's order.
    function sortBy(field) {
        if (proxyModel.sortField === field && proxyModel.descending) {
            proxyModel.sortField = ""
            proxyModel.descending = false
        } else if (proxyModel.sortField === field) {
            proxyModel.descending = true
        } else {
            proxyModel.descending = false
            proxyModel.sortField = field
        }
    }

    // The keys an action at `row` is for: the selection when the row is part of a larger
    // one, in the shown order; else the row's member.
    function targetKeys(row) {
        const key = proxyModel.keyAt(row)
        if (selectedCount > 1 && selection[key]) {
            const keys = []
            for (let r = 0; r < proxyModel.count; ++r) {
                const k = proxyModel.keyAt(r)
                if (selection[k])
                    keys.push(k)
            }
            return keys
        }
        return key.length > 0 ? [key] : []
    }

    // Sends an action (a bulkMembers: code) for the members at `row`. One member goes the same
    // way as several: it waits for a poll that is out instead of being dropped, and tells its
    // outcome in the status line rather than in an overlay that takes the keyboard.
    function act(row, code) {
        const keys = targetKeys(row)
        if (keys.length > 0)
            screen.invoke("bulkMembers:", code, {"userIds": keys})
    }

    // A row action as the controller publishes it, as a code.
    function codeOf(action) {
        if (action.action === "kickSomebody:")
            return 1
        if (action.action === "callOffLineUser:")
            return 4
        return Math.floor(action.tag / 1000)
    }

    function openMenu(row, x, y) {
        if (row < 0 || row >= proxyModel.count)
            return
        menu.row = row
        const item = list.itemAtIndex(row)
        if (item && x < 0) {
            x = 24
            y = item.height / 2
        }
        menu.popup(item ? item : list, x, y)
    }

    function handleKey(event) {
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
        const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
        const at = list.currentIndex
        switch (event.key) {
        case Qt.Key_Down: setCurrent(at + 1, shift, false); break
        case Qt.Key_Up: setCurrent(at - 1, shift, false); break
        case Qt.Key_Home: setCurrent(0, shift, false); break
        case Qt.Key_End: setCurrent(proxyModel.count - 1, shift, false); break
        case Qt.Key_PageDown: setCurrent(at + pageRows, shift, false); break
        case Qt.Key_PageUp: setCurrent(at - pageRows, shift, false); break
        case Qt.Key_Space: setCurrent(at, false, true); break
        case Qt.Key_A:
            if (!ctrl)
                return
            selectAll()
            break
        case Qt.Key_Escape:
            if (selectedCount <= 1)
                return
            selection = at >= 0 ? ({[proxyModel.keyAt(at)]: true}) : ({})
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Menu:
            openMenu(at, -1, -1)
            break
        case Qt.Key_F10:
            if (!shift)
                return
            openMenu(at, -1, -1)
            break
        case Qt.Key_Delete:
            if (departed || at < 0)
                return
            act(at, 1)
            break
        default:
            return
        }
        event.accepted = true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: root.objectName + "Title"
            readonly property int total: root.table ? root.table.count : 0
            text: root.title + " · " + (root.filterText.trim().length > 0
                                        ? App.text("desktop_filter_count").arg(proxyModel.count).arg(total) : total)
                  + (root.selectedCount > 1 ? " · " + App.text("desktop_selected").arg(root.selectedCount) : "")
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            color: root.Material.secondaryTextColor
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.topMargin: 6
            Layout.bottomMargin: 2
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Column headers: a click sorts by the column, a second reverses.
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Repeater {
                model: root.columns
                delegate: AppButton {
                    id: header
                    required property var modelData
                    readonly property bool sorted: proxyModel.sortField === modelData.sortField
                    objectName: root.objectName + "Sort_" + modelData.sortField
                    kind: "text"
                    text: modelData.title + (sorted ? (proxyModel.descending ? " ▼" : " ▲") : "")
                    font.pixelSize: Theme.fontSmall
                    horizontalPadding: 2
                    Layout.fillWidth: modelData.width === 0
                    Layout.minimumWidth: modelData.width === 0 ? 120 : modelData.width
                    Layout.preferredWidth: modelData.width === 0 ? 120 : modelData.width
                    Layout.preferredHeight: 36
                    Accessible.name: modelData.title + (sorted ? ", " + App.text(proxyModel.descending
                                                                               ? "desktop_sorted_down"
                                                                               : "desktop_sorted_up") : "")
                    contentItem: Label {
                        text: header.text
                        font: header.font
                        color: header.textColor
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: root.sortBy(modelData.sortField)
                    FocusRing {
                        shown: header.visualFocus
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: root.Material.dividerColor
        }

        ListView {
            id: list
            objectName: root.objectName + "List"
            model: proxyModel
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.List
            Accessible.name: root.title
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) root.setCurrent(0, false, false)
            Keys.onPressed: event => root.handleKey(event)

            delegate: MemberTableRow {
                columns: root.columns
                departed: root.departed
                selected: root.selection[key] === true
                current: ListView.isCurrentItem
                focus: ListView.isCurrentItem
                listFocused: list.activeFocus
                onRowClicked: (index, button, modifiers, x, y) => {
                    if (button === Qt.RightButton) {
                        if (!root.selection[key])
                            root.setCurrent(index, false, false)
                        root.openMenu(index, x, y)
                        return
                    }
                    root.setCurrent(index, (modifiers & Qt.ShiftModifier) !== 0,
                                    (modifiers & Qt.ControlModifier) !== 0)
                }
                onActionClicked: (index, action) => root.act(index, root.codeOf(action))
            }
        }
    }

    Menu {
        id: menu
        property int row: -1
        objectName: root.objectName + "Menu"
        Instantiator {
            model: root.menuActions
            delegate: MenuItem {
                required property var modelData
                objectName: "menuAction" + modelData.code
                text: modelData.title
                onTriggered: root.act(menu.row, modelData.code)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        onClosed: list.forceActiveFocus()
    }
}
