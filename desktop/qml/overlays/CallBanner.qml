import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import "../components"

// The demo phone's banners at the top of the window: the voice call that reads out a
// verification code, and the service's call-back ringing.
Popup {
    id: banner
    objectName: "callBanner"

    readonly property bool ringing: phone.callState === "incoming" && !phone.callScreenShown
    readonly property bool reading: phone.verificationCode.length > 0
    readonly property bool shown: ringing || reading

    parent: Overlay.overlay
    x: 8
    y: 8
    width: parent ? parent.width - 16 : 300
    padding: 14
    modal: false
    z: 200
    closePolicy: Popup.NoAutoClose
    visible: shown

    enter: Transition {
        NumberAnimation { property: "y"; from: -banner.height; to: 8; duration: 250; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: Theme.cornerRadius
        color: "#243447"
        border.color: "#3C5A7A"
    }

    contentItem: ColumnLayout {
        spacing: 10
        Accessible.role: Accessible.AlertMessage
        Accessible.name: title.text + ". " + detail.text

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                color: Theme.success
                IconImage {
                    anchors.centerIn: parent
                    source: app.image("call_phone.svg")
                    width: 22
                    height: 22
                    sourceSize: Qt.size(44, 44)
                    color: "white"
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    id: title
                    text: banner.ringing ? app.text("desktop_call_incoming") + " · " + app.text("desktop_call_service")
                                         : app.text("desktop_code_title")
                    color: "#C9D6E3"
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    id: detail
                    objectName: "verificationCode"
                    text: banner.ringing ? phone.callNumber
                                         : app.text("desktop_code_text").arg(phone.verificationCode)
                    color: "white"
                    font.pixelSize: Theme.fontNormal + 1
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            IconButton {
                objectName: "bannerClose"
                visible: !banner.ringing
                iconName: "close.svg"
                iconColor: "white"
                accessibleName: app.text("desktop_close")
                onClicked: phone.dismissVerification()
            }
        }
        RowLayout {
            visible: banner.ringing
            spacing: 8
            Layout.fillWidth: true
            AppButton {
                objectName: "bannerDecline"
                kind: "danger"
                text: app.text("desktop_call_decline")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: phone.decline()
            }
            AppButton {
                objectName: "bannerAnswer"
                kind: "success"
                text: app.text("desktop_call_answer")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: phone.answer()
            }
        }
    }
}
