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
    readonly property bool isTop: T.StackView.status === T.StackView.Active

    function goBack() {
        if (showBack)
            screen.invoke("back:", 0)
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
