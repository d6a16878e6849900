import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import "../components"

// The demo phone's call screen: while it is in front, the app is in the background. "Back
// to Dialbridge" returns to the app with the call going on; hanging up ends it.
Popup {
    id: callScreen
    objectName: "callScreen"

    readonly property string callState: phone.callState

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 400
    height: parent ? parent.height : 800
    modal: true
    focus: true
    z: 210
    closePolicy: Popup.NoAutoClose
    visible: phone.callScreenShown
    padding: 0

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

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: stateText.text

        Label {
            text: app.text("desktop_demo_phone").arg(phone.ownNumber)
            visible: phone.ownNumber.length > 0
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
            IconImage {
                anchors.centerIn: parent
                source: app.image("call_phone.svg")
                width: 44
                height: 44
                sourceSize: Qt.size(88, 88)
                color: "white"
            }
        }
        Label {
            objectName: "callNumber"
            text: phone.callNumber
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
            text: callScreen.callState === "connected" ? app.text("desktop_call_connected")
                : callScreen.callState === "dialing" ? app.text("desktop_call_dialing")
                : callScreen.callState === "incoming" ? app.text("desktop_call_incoming")
                : app.text("desktop_call_ended")
            color: "#9FB3C8"
            font.pixelSize: Theme.fontNormal + 1
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: phone.callConference.length > 0 ? app.text("desktop_call_conference").arg(phone.callConference) : ""
            visible: text.length > 0
            color: "#7FD1A0"
            font.pixelSize: Theme.fontNormal
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        RoundButton {
            objectName: "callHangUp"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            icon.source: app.image("call_end.svg")
            icon.color: "white"
            icon.width: 40
            icon.height: 40
            text: app.text("desktop_call_hangup")
            background: Rectangle {
                radius: width / 2
                color: parent.down ? Qt.darker(Theme.danger, 1.2) : Theme.danger
            }
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: phone.hangUp()
        }
        Label {
            text: app.text("desktop_call_hangup")
            color: "#9FB3C8"
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        AppButton {
            objectName: "callReturn"
            text: app.text("desktop_call_return")
            flat: true
            textColor: "white"
            Material.foreground: "white"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 32
            Accessible.name: text
            onClicked: phone.returnToApp()
        }
    }

    Shortcut {
        sequence: StandardKey.Cancel
        enabled: callScreen.visible
        onActivated: phone.returnToApp()
    }
}
