pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The screens' choice sheet, sliding up from the bottom: the title, the choices in index
// order and, apart, the cancel button. Tapping outside or Escape answers cancel. It takes the
// keyboard while open: the first choice has the focus, Up and Down (or Tab) move it, Space
// and Return press the focused choice.
Popup {
    id: sheet
    objectName: "choiceSheet"

    // The sheet laid out: the presenter's sheet as the popup opened, kept until its exit
    // transition has finished. The transitions move the popup, and each move re-arranges the
    // layout below from the items it held at the last frame: an item destroyed in between is
    // read after it is freed. So a sheet's items stay until it has closed, and choice rows are
    // only ever added, never removed.
    property var shownSheet: ({})
    // The presenter's sheet now ({} when none).
    property bool onScreen: false
    readonly property ListModel choiceRows: ListModel {}
    readonly property bool shown: shownSheet.id !== undefined
    readonly property var buttons: shown ? shownSheet.buttons : []
    readonly property int cancelIndex: shown ? shownSheet.cancelButtonIndex : -1

    // A new sheet, or none, closes the one on screen; the next one opens once it has closed.
    function follow() {
        if (onScreen) {
            if (Presenter.sheetId !== shownSheet.id)
                close()
            return
        }
        shownSheet = Presenter.sheet
        while (choiceRows.count < buttons.length)
            choiceRows.append({})
        if (shown) {
            onScreen = true
            open()
        }
    }

    parent: Overlay.overlay
    x: 8
    width: parent ? parent.width - 16 : 300
    y: parent ? parent.height - height - 8 : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    Connections {
        target: Presenter
        function onSheetChanged() { sheet.follow() }
    }
    Component.onCompleted: follow()

    // The choices as they stand on the sheet, the cancel button last.
    function choiceItems() {
        const items = []
        for (let i = 0; i < choiceRepeater.count; ++i) {
            const item = choiceRepeater.itemAt(i)
            if (item && item.visible)
                items.push(item)
        }
        if (cancelChoice.visible)
            items.push(cancelChoice)
        return items
    }
    // Focuses the choice at position (wrapping round), or the next one in the direction step.
    function focusChoice(position, step) {
        const items = choiceItems()
        if (items.length === 0)
            return
        const at = ((position % items.length) + items.length) % items.length
        items[at].forceActiveFocus(step < 0 ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }
    function moveFocus(from, step) {
        focusChoice(choiceItems().indexOf(from) + step, step)
    }
    // The exit transition leaves y below the window, and with that the binding is gone: every
    // opening puts the sheet back above the bottom edge before the enter transition runs.
    onAboutToShow: y = Qt.binding(() => sheet.parent ? sheet.parent.height - sheet.height - 8 : 0)
    onOpened: focusChoice(0, 1)
    onClosed: {
        onScreen = false
        // Closed by a tap outside or Escape while still showing: that is the cancel answer.
        if (shown && Presenter.sheetId === shownSheet.id)
            Presenter.cancelSheet(shownSheet.id)
        follow()
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent.height; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent.height; duration: 180; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        radius: Theme.cornerRadius
        color: sheet.Material.dialogColor
    }

    // A child rather than the contentItem itself: the ids inside stay resolvable at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.shown ? sheet.shownSheet.title : ""

        Label {
            text: sheet.shown ? sheet.shownSheet.title : ""
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: sheet.Material.hintTextColor
            font.pixelSize: Theme.fontSmall
            topPadding: 14
            bottomPadding: 10
            leftPadding: Theme.margin
            rightPadding: Theme.margin
            Layout.fillWidth: true
        }
        Repeater {
            id: choiceRepeater
            model: sheet.choiceRows
            delegate: ItemDelegate {
                id: choice
                required property int index
                objectName: "sheetButton" + index
                focusPolicy: Qt.StrongFocus
                Keys.onUpPressed: sheet.moveFocus(choice, -1)
                Keys.onDownPressed: sheet.moveFocus(choice, 1)
                Accessible.role: Accessible.Button
                visible: index < sheet.buttons.length && index !== sheet.cancelIndex
                // The choice that stands now is checked (and marked).
                checkable: sheet.shown && sheet.shownSheet.checkedIndex >= 0
                checked: sheet.shown && sheet.shownSheet.checkedIndex === index
                text: sheet.buttons[index] || ""
                font.pixelSize: Theme.fontNormal + 1
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? 52 : 0
                contentItem: Label {
                    text: (choice.checked ? "\u2713 " : "") + choice.text
                    font: choice.font
                    color: sheet.Material.accentColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: {
                    Presenter.answerSheet(sheet.shownSheet.id, index)
                    checked = Qt.binding(() => sheet.shown && sheet.shownSheet.checkedIndex === choice.index)
                }
                FocusRing {
                    shown: choice.visualFocus
                    anchors.margins: 3
                }
            }
        }
        Rectangle {
            visible: sheet.cancelIndex >= 0
            color: sheet.Material.dividerColor
            Layout.fillWidth: true
            Layout.preferredHeight: 6
        }
        ItemDelegate {
            id: cancelChoice
            objectName: "sheetCancel"
            visible: sheet.cancelIndex >= 0
            focusPolicy: Qt.StrongFocus
            Keys.onUpPressed: sheet.moveFocus(cancelChoice, -1)
            Keys.onDownPressed: sheet.moveFocus(cancelChoice, 1)
            Accessible.role: Accessible.Button
            text: sheet.cancelIndex >= 0 ? sheet.buttons[sheet.cancelIndex] || "" : ""
            font.pixelSize: Theme.fontNormal + 1
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            contentItem: Label {
                text: cancelChoice.text
                font: cancelChoice.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: Presenter.answerSheet(sheet.shownSheet.id, sheet.cancelIndex)
            FocusRing {
                shown: cancelChoice.visualFocus
                anchors.margins: 3
            }
        }
    }
}
