pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Code confirmation: the code the service's voice call read out, and the verify button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            x: Theme.margin
            y: Theme.margin
            width: parent.width - 2 * Theme.margin
            spacing: Theme.spacing

            Image {
                source: App.image("phone_code.svg")
                sourceSize.width: 192
                sourceSize.height: 192
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "lbNote"
                text: page.o.lbNote.text
                visible: !page.o.lbNote.hidden && text.length > 0
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontNormal
                Layout.fillWidth: true
            }
            OutletField {
                screen: page.screen
                outletName: "tfInput"
                returnAction: "vender:"
                inputMethodHints: Qt.ImhDigitsOnly
                font.pixelSize: 22
                font.letterSpacing: 4
                horizontalAlignment: TextInput.AlignHCenter
                Layout.fillWidth: true
            }
            OutletButton {
                screen: page.screen
                outletName: "btnVender"
                actionName: "vender:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }
    }
}
