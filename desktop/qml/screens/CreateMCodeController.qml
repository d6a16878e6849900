pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Adding a meeting code with its password, or changing the password of one: the code, the
// password, the verified phone number and the confirm button.
ScreenPage {
    id: page
    titleText: o.lbTopTitle.text

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: if (page.screen.hasAction("scrollViewDidScroll:") && moving)
                               page.screen.invoke("scrollViewDidScroll:", Math.round(contentY))

        ColumnLayout {
            id: form
            x: Theme.margin
            y: Theme.margin
            width: parent.width - 2 * Theme.margin
            spacing: Theme.spacing

            Pane {
                Layout.fillWidth: true
                Material.elevation: 0
                background: Card {}
                padding: Theme.margin

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 4
                    OutletField {
                        id: code
                        screen: page.screen
                        outletName: "tfCode"
                        inputMethodHints: Qt.ImhPreferNumbers
                        Layout.fillWidth: true
                        nextField: password
                    }
                    OutletField {
                        id: password
                        screen: page.screen
                        outletName: "tfPw"
                        returnAction: "saveTheCode:"
                        Layout.fillWidth: true
                    }
                    Label {
                        id: phoneLabel
                        objectName: "lbPhone"
                        text: page.o.lbPhone.text.trim()
                        visible: !page.o.lbPhone.hidden && text.length > 0
                        color: page.Material.hintTextColor
                        font.pixelSize: Theme.fontSmall
                        Layout.topMargin: 8
                    }
                    OutletField {
                        screen: page.screen
                        outletName: "tfPhone"
                        accessibleName: phoneLabel.text.length > 0 ? phoneLabel.text : App.text("desktop_phone")
                        returnAction: "saveTheCode:"
                        Layout.fillWidth: true
                    }
                }
            }

            Label {
                objectName: "lbNotice"
                text: page.o.lbNotice.text
                visible: !page.o.lbNotice.hidden && text.length > 0
                wrapMode: Text.Wrap
                color: page.Material.hintTextColor
                Layout.fillWidth: true
            }

            OutletButton {
                screen: page.screen
                outletName: "btnConfirm"
                actionName: "saveTheCode:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }
    }
}
