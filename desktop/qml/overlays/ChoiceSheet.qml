pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The screens' choice sheet, sliding up from the bottom: the title, the choices in index
// order and, apart, the cancel button. Tapping outside or Escape answers cancel.
Popup {
    id: sheet
    objectName: "choiceSheet"

    readonly property var data: Presenter.sheet
    readonly property bool shown: data.id !== undefined
    readonly property var buttons: shown ? data.buttons : []
    readonly property int cancelIndex: shown ? data.cancelButtonIndex : -1

    parent: Overlay.overlay
    x: 8
    width: parent ? parent.width - 16 : 300
    y: parent ? parent.height - height - 8 : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    // Closed by a tap outside or Escape while still showing: that is the cancel answer.
    onClosed: if (shown && !Presenter.cancelSheet()) open()

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent.height; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent.height; duration: 180; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        radius: Theme.cornerRadius
        color: sheet.Material.dialogColor
    }

    // A child rather than the contentItem itself: the ids inside stay resolvable at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.shown ? sheet.data.title : ""

        Label {
            text: sheet.shown ? sheet.data.title : ""
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: sheet.Material.hintTextColor
            font.pixelSize: Theme.fontSmall
            topPadding: 14
            bottomPadding: 10
            leftPadding: Theme.margin
            rightPadding: Theme.margin
            Layout.fillWidth: true
        }
        Repeater {
            model: sheet.buttons.length
            delegate: ItemDelegate {
                id: choice
                required property int index
                objectName: "sheetButton" + index
                visible: index !== sheet.cancelIndex
                text: sheet.buttons[index] || ""
                font.pixelSize: Theme.fontNormal + 1
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? 52 : 0
                contentItem: Label {
                    text: choice.text
                    font: choice.font
                    color: sheet.Material.accentColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: text
                onClicked: Presenter.answerSheet(index)
            }
        }
        Rectangle {
            visible: sheet.cancelIndex >= 0
            color: sheet.Material.dividerColor
            Layout.fillWidth: true
            Layout.preferredHeight: 6
        }
        ItemDelegate {
            id: cancelChoice
            objectName: "sheetCancel"
            visible: sheet.cancelIndex >= 0
            text: sheet.cancelIndex >= 0 ? sheet.buttons[sheet.cancelIndex] || "" : ""
            font.pixelSize: Theme.fontNormal + 1
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            contentItem: Label {
                text: cancelChoice.text
                font: cancelChoice.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            onClicked: Presenter.answerSheet(sheet.cancelIndex)
        }
    }
}
