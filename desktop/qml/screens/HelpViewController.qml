pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The help page or the privacy policy as rich text, with a button that opens it in the
// browser; while it loads a spinner, and after a failure the message and a retry button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.spacing

        BusyIndicator {
            objectName: "pgLoading"
            visible: !page.o.pgLoading.hidden
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }

        OutletLabel {
            screen: page.screen
            outletName: "lbFailure"
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        OutletButton {
            screen: page.screen
            outletName: "btRetry"
            actionName: "retry:"
            highlighted: true
            Layout.alignment: Qt.AlignHCenter
        }

        ScrollView {
            objectName: "tvContent"
            visible: !page.o.tvContent.hidden
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                id: content
                width: page.width - 2 * Theme.margin
                text: page.o.tvContent.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: page.titleText
                onLinkActivated: link => page.screen.invoke("openLink:", 0, {"url": link})
                HoverHandler {
                    cursorShape: content.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
        }
        Item {
            visible: page.o.tvContent.hidden
            Layout.fillHeight: true
        }

        OutletButton {
            screen: page.screen
            outletName: "btOpenInBrowser"
            actionName: "openInBrowser:"
            flat: true
            Layout.fillWidth: true
        }
    }
}
