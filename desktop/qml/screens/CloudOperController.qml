pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dialbridge

// The cloud contacts menu: fetch and select, or bring the kept contacts up to date.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.margin
        spacing: 12

        OutletButton {
            screen: page.screen
            outletName: "btOper"
            actionName: "operContacts:"
            icon.source: page.o.btOper.imageNameUrl || ""
            Layout.fillWidth: true
        }
        OutletButton {
            screen: page.screen
            outletName: "btUpdate"
            actionName: "updateTheContacts:"
            icon.source: page.o.btUpdate.imageNameUrl || ""
            Layout.fillWidth: true
        }
    }
}
