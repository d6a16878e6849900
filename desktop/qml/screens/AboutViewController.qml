pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// About the client: its name and version, the privacy policy and the service's web site.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.spacing

        Item { Layout.preferredHeight: 24 }
        OutletLabel {
            screen: page.screen
            outletName: "label0"
            font.pixelSize: Theme.fontLarge
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        OutletLabel {
            screen: page.screen
            outletName: "lbContent"
            color: page.Material.hintTextColor
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 24 }
        OutletButton {
            screen: page.screen
            outletName: "btnPrivacy"
            actionName: "showPrivacy:"
            Layout.fillWidth: true
        }
        OutletButton {
            screen: page.screen
            outletName: "btnWebSite"
            actionName: "openUrl:"
            flat: true
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
    }
}
