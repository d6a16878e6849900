pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// Any other overlay: its labels and its actions in a card over a dimmed screen.
Item {
    id: root
    required property ScreenModel screen
    property bool presented

    anchors.fill: parent
    visible: presented

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3
    }
    Pane {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        Material.elevation: 0
        background: Card {}
        GenericContent {
            width: parent.width
            screen: root.screen
        }
    }
}
