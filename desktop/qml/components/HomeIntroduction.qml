pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dialbridge

// The home screen's first-run introduction: its two pictures and a close button over the
// page. A tap or the button hides it; it holds the keyboard, on its close button, while it
// shows and gives it back when hidden.
Rectangle {
    id: introduce
    required property ScreenModel screen

    objectName: "vIntroduce"
    color: "#D9101820"
    Accessible.role: Accessible.Dialog
    Accessible.name: App.text("desktop_introduction")

    ModalFocus {
        id: introduceFocus
        overlay: introduce
        controls: [introduceClose]
    }
    onVisibleChanged: visible ? introduceFocus.take() : introduceFocus.giveBack()
    Component.onCompleted: if (visible) introduceFocus.take()

    MouseArea {
        anchors.fill: parent
        onClicked: introduce.screen.invoke("hideIntroduce:", 0)
    }
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        spacing: 20
        OutletImage {
            screen: introduce.screen
            outletName: "ivIntroduce0"
            renderSize: Qt.size(720, 448)
            Layout.fillWidth: true
            Layout.preferredHeight: width * 0.62
        }
        OutletImage {
            screen: introduce.screen
            outletName: "ivIntroduce1"
            renderSize: Qt.size(720, 448)
            Layout.fillWidth: true
            Layout.preferredHeight: width * 0.62
        }
        AppButton {
            id: introduceClose
            objectName: "hideIntroduce:"
            Keys.onTabPressed: introduceFocus.cycle(1)
            Keys.onBacktabPressed: introduceFocus.cycle(-1)
            text: App.text("desktop_close")
            highlighted: true
            darkBackdrop: true
            Layout.alignment: Qt.AlignHCenter
            onClicked: introduce.screen.invoke("hideIntroduce:", 0)
        }
    }
}
