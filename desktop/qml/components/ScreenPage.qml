pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Dialbridge

// The frame of every page: a bar with the back button (when the screen has "back:"), the
// title and optional tools; Escape goes back. The page hands its screen model back to the
// navigation model when it goes.
Page {
    id: page

    // The ScreenModel of the controller this page shows (set by Main.qml).
    required property ScreenModel screen
    // The screen's outlets: page.o.lbTitle.text, ...
    readonly property var o: screen ? screen.outlets : ({})
    property string titleText: ""
    property bool showBack: screen.hasAction("back:")
    // Items put at the right end of the bar.
    default property alias content: body.data
    property alias tools: toolRow.data
    // The widest the body grows: a phone-like column unless the page lays out for a desktop.
    property real bodyMaxWidth: 640
    // On top of the stack, sliding in included: its shortcuts work as soon as it shows, not only
    // once the transition has ended (a key pressed during the slide would be lost).
    readonly property bool isTop: T.StackView.status === T.StackView.Active
                                  || T.StackView.status === T.StackView.Activating
    // The control the focus goes to when the screen opens or its focused control goes away;
    // null: the first Tab stop of the body (else of the bar).
    property Item firstControl: null

    function goBack() {
        if (showBack)
            screen.invoke("back:", 0)
    }
    function inPage(item) {
        for (let i = item; i; i = i.parent) {
            if (i === page)
                return true
        }
        return false
    }
    // Puts the focus on the screen's first meaningful control.
    function focusFirst() {
        let target = firstControl && firstControl.visible && firstControl.enabled ? firstControl : null
        if (!target) {
            const next = body.nextItemInFocusChain(true)
            target = next && next !== page && inPage(next) ? next : null
        }
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }
    // When the screen comes to the top with the focus on nothing of its own.
    function takeFocus() {
        const window = page.Window.window
        // The focus moves in once the screen has come in: its controls may still change mid-slide.
        if (T.StackView.status !== T.StackView.Active || !window || Presenter.covering || App.composer.shown)
            return
        const current = window.activeFocusItem
        const stack = T.StackView.view
        // Still on the screen that went (a popup's focus stays where it is).
        let onOtherScreen = false
        for (let i = current; i && stack && !inPage(current); i = i.parent) {
            if (i === stack)
                onOtherScreen = true
        }
        if (current === null || current === page || current === window.contentItem || current === stack
                || onOtherScreen)
            focusFirst()
    }
    T.StackView.onActivated: focusLater.restart()
    Timer {
        id: focusLater
        interval: 0
        onTriggered: page.takeFocus()
    }

    objectName: screen ? screen.className : "page"
    // Holds the keyboard focus while none of its controls does (keys the page handles itself
    // arrive here); not a stop of its own for Tab.
    focus: true
    focusPolicy: Qt.ClickFocus
    // Qt 6.4 exposes a page as a "page tab" whatever role is set here: the page itself is left
    // out of the tree and its body stands for the screen, named by the title.
    Accessible.ignored: true

    header: ToolBar {
        height: Theme.barHeight
        Material.foreground: "white"
        background: Rectangle {
            color: page.Material.theme === Material.Dark ? "#1B2733" : Theme.primary
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: page.showBack ? 4 : Theme.margin
            anchors.rightMargin: 4
            spacing: 4

            IconButton {
                objectName: "back:"
                visible: page.showBack
                iconName: "nav_back.svg"
                accessibleName: App.text("desktop_back")
                iconColor: "white"
                onClicked: page.goBack()
            }
            // A plain text: a Label would be exposed as plain text whatever role is set here.
            Text {
                objectName: "screenTitle"
                text: page.titleText
                font.family: page.font.family
                font.pixelSize: Theme.fontLarge
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                color: "white"
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                id: toolRow
                spacing: 0
                Layout.alignment: Qt.AlignVCenter
            }
        }
    }

    // On a wide window the screen keeps a phone-like column in the middle.
    Item {
        id: body
        objectName: "screenBody"
        Accessible.role: Accessible.Pane
        Accessible.name: page.titleText
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, page.bodyMaxWidth)
    }

    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        enabled: page.isTop && page.showBack && !Presenter.covering && !App.composer.shown
        onActivated: page.goBack()
    }

    Component.onDestruction: Navigation.release(screen)
}
