pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The picture guide: five pictures of the app, each with its heading and text, and the
// client's version at the end.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    Flickable {
        id: flick
        objectName: "mainView"
        anchors.fill: parent
        contentHeight: guide.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: guide
            x: Theme.margin
            y: Theme.margin
            width: flick.width - 2 * Theme.margin
            spacing: Theme.spacing * 2

            Repeater {
                model: 5
                delegate: ColumnLayout {
                    id: step
                    required property int index
                    spacing: 6
                    Layout.fillWidth: true
                    OutletImage {
                        screen: page.screen
                        outletName: "ivGuide" + step.index
                        renderSize: Qt.size(480, 480)
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(guide.width, 320)
                        Accessible.role: Accessible.Graphic
                        Accessible.name: page.o["lbGuideTitle" + step.index].text
                    }
                    OutletLabel {
                        screen: page.screen
                        outletName: "lbGuideTitle" + step.index
                        font.pixelSize: Theme.fontNormal + 2
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    OutletLabel {
                        screen: page.screen
                        outletName: "lbGuideText" + step.index
                        color: page.Material.hintTextColor
                        Layout.fillWidth: true
                    }
                }
            }
            OutletLabel {
                screen: page.screen
                outletName: "lbVersion"
                horizontalAlignment: Text.AlignHCenter
                color: page.Material.hintTextColor
                Layout.fillWidth: true
            }
        }
    }
}
