pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The two-button dialog: a dimmed screen and the dialog dropping in from above (three
// 0.1-second steps), the title in blue, the message, the grey left and red right buttons.
// The left (safe) button takes the focus when it shows, as the right one ends the conference;
// Return presses the focused button, Escape the left one.
Item {
    id: root
    required property ScreenModel screen
    property bool presented
    readonly property var o: screen ? screen.outlets : ({})
    // What the screen shows beyond its outlets, and the alert on top (plain records).
    readonly property var props: screen.properties
    readonly property var alert: Presenter.alert
    readonly property var layout: props.layout ? props.layout : null
    readonly property real stepMs: props.dropStepSeconds ? props.dropStepSeconds * 1000 : 100
    readonly property real dim: props.dimAlpha !== undefined ? props.dimAlpha : 0.3

    function press(tag) {
        if (root.presented)
            root.screen.invoke("clickButton:", tag)
    }

    objectName: "customAlertView"
    anchors.fill: parent
    visible: presented
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.dim
    }

    Rectangle {
        id: dialog
        readonly property real targetY: root.height / 2 - 84
        width: root.layout ? root.layout.dialog.width : 291
        height: Math.max(root.layout ? root.layout.dialog.height : 160, content.implicitHeight + 24)
        x: (root.width - width) / 2
        y: targetY
        radius: 12
        color: root.Material.dialogColor
        border.color: root.Material.dividerColor

        SequentialAnimation {
            id: dropIn
            NumberAnimation { target: dialog; property: "y"; from: -dialog.height; to: dialog.targetY + 10; duration: root.stepMs }
            NumberAnimation { target: dialog; property: "y"; to: dialog.targetY - 5; duration: root.stepMs }
            NumberAnimation { target: dialog; property: "y"; to: dialog.targetY; duration: root.stepMs }
            ScriptAction { script: dialog.y = Qt.binding(() => dialog.targetY) }
        }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            Label {
                id: title
                objectName: "lbTitle"
                text: root.o.lbTitle ? root.o.lbTitle.text : ""
                color: root.Material.theme === Material.Dark ? "#7FB0FF" : Theme.primary
                font.pixelSize: 17
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Label {
                objectName: "lbContent"
                text: root.o.lbContent ? root.o.lbContent.text : ""
                font.pixelSize: 16
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: root.Material.secondaryTextColor
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                AppButton {
                    id: cancelButton
                    objectName: "btCancel"
                    Keys.onTabPressed: modal.cycle(1)
                    Keys.onBacktabPressed: modal.cycle(-1)
                    kind: "tonal"
                    text: root.o.btCancel ? root.o.btCancel.title : ""
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Accessible.name: text
                    onClicked: root.press(root.o.btCancel.tag)
                }
                AppButton {
                    id: otherButton
                    objectName: "btOther"
                    Keys.onTabPressed: modal.cycle(1)
                    Keys.onBacktabPressed: modal.cycle(-1)
                    kind: "danger"
                    text: root.o.btOther ? root.o.btOther.title : ""
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Accessible.name: text
                    onClicked: root.press(root.o.btOther.tag)
                }
            }
        }
    }

    ModalFocus {
        id: modal
        overlay: root
        controls: [cancelButton, otherButton]
    }
    function show() {
        dropIn.restart()
        modal.take(cancelButton)
    }
    onPresentedChanged: presented ? show() : modal.giveBack()
    Component.onCompleted: if (presented) show()

    Shortcut {
        sequence: "Esc"
        enabled: root.presented && root.alert.id === undefined
        onActivated: root.press(root.o.btCancel.tag)
    }
}
