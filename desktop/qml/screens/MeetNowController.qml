pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Meet now: what is under way (booking, the countdown to the start, the call to the host's
// phone), the notice for inviting and a way to stop waiting.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    firstControl: callMeButton.visible ? callMeButton : noticeButton.visible ? noticeButton : cancelButton

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.margin

        Label {
            objectName: "lbCountdown"
            visible: !page.o.lbCountdown.hidden
            text: page.o.lbCountdown.text
            font.pixelSize: Theme.fontLarge * 2
            font.weight: Font.DemiBold
            color: Theme.primary
            Layout.alignment: Qt.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            objectName: "lbStatus"
            text: page.o.lbStatus.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontNormal
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppButton {
            id: callMeButton
            objectName: "callMe:"
            visible: !page.o.btCallMe.hidden
            text: page.o.btCallMe.title
            highlighted: true
            Layout.fillWidth: true
            onClicked: page.screen.invoke("callMe:", 0)
        }
        AppButton {
            id: noticeButton
            objectName: "openNotice:"
            visible: !page.o.btNotice.hidden
            text: page.o.btNotice.title
            highlighted: !callMeButton.visible
            flat: callMeButton.visible
            Layout.fillWidth: true
            onClicked: page.screen.invoke("openNotice:", 0)
        }
        AppButton {
            id: cancelButton
            objectName: "cancel:"
            visible: !page.o.btCancel.hidden
            text: page.o.btCancel.title
            flat: true
            Layout.fillWidth: true
            onClicked: page.screen.invoke("cancel:", 0)
            // Gone once nothing more is under way: the focus moves on rather than into nothing.
            onVisibleChanged: if (!visible && activeFocus) page.focusFirst()
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
