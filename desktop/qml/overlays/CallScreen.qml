pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The demo phone's call screen: while it is in front, the app is in the background. "Back
// to Dialbridge" returns to the app with the call going on; hanging up ends it.
Popup {
    id: callScreen
    objectName: "callScreen"

    readonly property string callState: App.phone.callState

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 400
    height: parent ? parent.height : 800
    modal: true
    focus: true
    z: 210
    closePolicy: Popup.NoAutoClose
    visible: App.phone.callScreenShown
    padding: 0
    // The keyboard starts on the way back to the app.
    onOpened: returnButton.forceActiveFocus(Qt.TabFocusReason)

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: "#1D2B3A" }
            GradientStop { position: 1; color: "#0E151D" }
        }
    }

    // A child rather than the contentItem itself: the ids inside stay resolvable at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: stateText.text

        Label {
            text: App.text("desktop_demo_phone").arg(App.phone.ownNumber)
            visible: App.phone.ownNumber.length > 0
            color: "#7C8DA0"
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Layout.topMargin: 24
        }
        Item { Layout.preferredHeight: 40 }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 96
            Layout.preferredHeight: 96
            radius: 48
            color: "#2C4259"
            TintedIcon {
                anchors.centerIn: parent
                size: 44
                iconName: "call_phone.svg"
                color: "white"
            }
        }
        Label {
            objectName: "callNumber"
            text: App.phone.callNumber
            color: "white"
            font.pixelSize: 30
            font.weight: Font.Light
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Accessible.name: text
        }
        Label {
            id: stateText
            objectName: "callState"
            text: callScreen.callState === "connected" ? App.text("desktop_call_connected")
                : callScreen.callState === "dialing" ? App.text("desktop_call_dialing")
                : callScreen.callState === "incoming" ? App.text("desktop_call_incoming")
                : App.text("desktop_call_ended")
            color: "#9FB3C8"
            font.pixelSize: Theme.fontNormal + 1
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: App.phone.callConference.length > 0 ? App.text("desktop_call_conference").arg(App.phone.callConference) : ""
            visible: text.length > 0
            color: "#7FD1A0"
            font.pixelSize: Theme.fontNormal
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        RoundButton {
            id: hangUp
            objectName: "callHangUp"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            icon.source: App.image("call_end.svg")
            icon.color: "white"
            icon.width: 40
            icon.height: 40
            text: App.text("desktop_call_hangup")
            background: Rectangle {
                radius: width / 2
                color: hangUp.down ? Qt.darker(Theme.danger, 1.2) : Theme.danger
            }
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: App.phone.hangUp()
        }
        Label {
            text: App.text("desktop_call_hangup")
            color: "#9FB3C8"
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        AppButton {
            id: returnButton
            objectName: "callReturn"
            text: App.text("desktop_call_return")
            flat: true
            textColor: "white"
            Material.foreground: "white"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 32
            Accessible.name: text
            onClicked: App.phone.returnToApp()
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: callScreen.visible
        onActivated: App.phone.returnToApp()
    }
}
