pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The demo phone's banners at the top of the window, below the title bar (whose back button
// stays in reach): the voice call that reads out a verification code, and the service's
// call-back ringing.
Popup {
    id: banner
    objectName: "callBanner"

    readonly property bool ringing: App.phone.callState === "incoming" && !App.phone.callScreenShown
    readonly property bool reading: App.phone.verificationCode.length > 0
    readonly property bool shown: ringing || reading

    parent: Overlay.overlay
    x: 8
    y: Theme.barHeight + 8
    width: parent ? parent.width - 16 : 300
    padding: 14
    modal: false
    // It takes the focus when it shows (its first button), or once an alert or sheet over the
    // screens has gone, and gives it back when it goes.
    focus: true
    z: 200
    closePolicy: Popup.NoAutoClose
    visible: shown
    function takeFocus() {
        if (opened && !Presenter.covering)
            (ringing ? answerButton : closeButton).forceActiveFocus(Qt.TabFocusReason)
    }
    onOpened: takeFocus()
    onRingingChanged: takeFocus()
    Connections {
        target: Presenter
        function onCoveringChanged() { banner.takeFocus() }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: -banner.height; to: Theme.barHeight + 8; duration: 250; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: Theme.cornerRadius
        color: "#243447"
        border.color: "#3C5A7A"
    }

    // A child rather than the contentItem itself: the ids inside stay resolvable at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        Accessible.role: Accessible.Dialog
        Accessible.name: title.text
        Accessible.description: detail.text

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                color: Theme.success
                TintedIcon {
                    anchors.centerIn: parent
                    size: 22
                    iconName: "call_phone.svg"
                    color: "white"
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    id: title
                    text: banner.ringing ? App.text("desktop_call_incoming") + " · " + App.text("desktop_call_service")
                                         : App.text("desktop_code_title")
                    color: "#C9D6E3"
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Label {
                    id: detail
                    objectName: "verificationCode"
                    text: banner.ringing ? App.phone.callNumber
                                         : App.text("desktop_code_text").arg(App.phone.verificationCode)
                    color: "white"
                    font.pixelSize: Theme.fontNormal + 1
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            IconButton {
                id: closeButton
                objectName: "bannerClose"
                visible: !banner.ringing
                iconName: "close.svg"
                iconColor: "white"
                accessibleName: App.text("desktop_close")
                onClicked: App.phone.dismissVerification()
            }
        }
        RowLayout {
            visible: banner.ringing
            spacing: 8
            Layout.fillWidth: true
            AppButton {
                objectName: "bannerDecline"
                kind: "danger"
                text: App.text("desktop_call_decline")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: App.phone.decline()
            }
            AppButton {
                id: answerButton
                objectName: "bannerAnswer"
                kind: "success"
                text: App.text("desktop_call_answer")
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: App.phone.answer()
            }
        }
    }
}
