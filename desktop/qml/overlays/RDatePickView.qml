pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The date chooser: a panel sliding up from the bottom with five wheels (year, month, day,
// hour, minute) and the confirm button; a tap outside the panel closes it without choosing.
// It takes the focus while shown (the first wheel, Tab among the wheels and the button) and
// hands it back when it goes.
Item {
    id: root
    required property ScreenModel screen
    property bool presented
    readonly property var o: screen ? screen.outlets : ({})
    readonly property var props: screen.properties
    readonly property var pickers: screen.pickers
    readonly property var picker: pickers.pickView
    readonly property real slideMs: props.slideSeconds ? props.slideSeconds * 1000 : 300

    objectName: "datePicker"
    anchors.fill: parent
    visible: presented || panel.y < height
    Accessible.role: Accessible.Dialog
    Accessible.name: App.text("desktop_date_chooser")
    // The wheels' names, in the chooser's column order.
    readonly property var wheelNames: [App.text("desktop_year"), App.text("desktop_month"), App.text("desktop_day"),
                                       App.text("desktop_hour"), App.text("desktop_minute")]

    ModalFocus {
        id: modal
        overlay: root
    }
    function wheels() {
        const items = []
        for (let i = 0; i < wheelRepeater.count; ++i) {
            if (wheelRepeater.itemAt(i))
                items.push(wheelRepeater.itemAt(i))
        }
        items.push(confirm)
        return items
    }
    function takeFocus() {
        modal.controls = wheels()
        modal.take(null)
    }
    // Once the wheels are built.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: if (root.presented) root.takeFocus()
    }
    onPresentedChanged: presented ? focusLater.restart() : modal.giveBack()
    Component.onCompleted: if (presented) focusLater.restart()

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.presented ? (root.props.backdropAlpha ? root.props.backdropAlpha * 0.6 : 0.4) : 0
        Behavior on opacity { NumberAnimation { duration: root.slideMs } }
    }
    MouseArea {
        objectName: "hideTheView:"
        anchors.fill: parent
        enabled: root.presented
        acceptedButtons: Qt.AllButtons
        onClicked: root.screen.invoke("hideTheView:", 0)
        onWheel: wheel => wheel.accepted = true
    }

    Pane {
        id: panel
        objectName: "pickBgView"
        width: Math.min(parent.width, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        height: root.props.panelHeight ? root.props.panelHeight + 24 : 277
        y: root.presented ? root.height - height : root.height
        Behavior on y { NumberAnimation { duration: root.slideMs; easing.type: Easing.OutCubic } }
        padding: 0
        Material.elevation: 0
        background: Rectangle { color: panel.Material.dialogColor }
        // Taps on the panel stay on the panel.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: root.props.barHeight ? root.props.barHeight + 8 : 45
                Item { Layout.fillWidth: true }
                OutletButton {
                    id: confirm
                    screen: root.screen
                    outletName: "btConfirm"
                    actionName: "hideTheViewWithAnimation:"
                    flat: true
                    Layout.rightMargin: 8
                    Keys.onTabPressed: modal.cycle(1)
                    Keys.onBacktabPressed: modal.cycle(-1)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                spacing: 0
                Repeater {
                    id: wheelRepeater
                    model: root.picker ? root.picker.columns.length : 0
                    delegate: Tumbler {
                        id: wheel
                        required property int index
                        readonly property var titles: root.picker.columns[index]
                        objectName: "pickView" + index
                        model: titles
                        visibleItemCount: 5
                        wrap: false
                        activeFocusOnTab: true
                        readonly property string wheelName: index < root.wheelNames.length ? root.wheelNames[index] : ""
                        readonly property int selectedRow: root.picker.selectedRows[index] !== undefined
                                                           ? root.picker.selectedRows[index] : 0
                        currentIndex: selectedRow
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: index === 0 ? 70 : 50
                        Accessible.role: Accessible.SpinBox
                        // "Year, 2026": the wheel, then what it shows.
                        Accessible.name: wheelName + ", " + (titles[currentIndex] !== undefined ? titles[currentIndex] : "")
                        Keys.onTabPressed: modal.cycle(1)
                        Keys.onBacktabPressed: modal.cycle(-1)
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                                root.screen.pickerSelectRow("pickView", event.key === Qt.Key_Home ? 0 : count - 1, index)
                                event.accepted = true
                            }
                        }
                        FocusRing {
                            shown: wheel.activeFocus
                            anchors.margins: 2
                        }
                        Keys.onUpPressed: if (currentIndex > 0) root.screen.pickerSelectRow("pickView", currentIndex - 1, index)
                        Keys.onDownPressed: if (currentIndex + 1 < count) root.screen.pickerSelectRow("pickView", currentIndex + 1, index)
                        Keys.onReturnPressed: root.screen.invoke("hideTheViewWithAnimation:", 0)
                        onMovingChanged: {
                            if (moving)
                                return
                            if (currentIndex !== root.picker.selectedRows[index])
                                root.screen.pickerSelectRow("pickView", currentIndex, index)
                            // Turning the wheel replaced the binding: the chooser's rows stay the truth.
                            currentIndex = Qt.binding(() => wheel.selectedRow)
                        }
                        delegate: Label {
                            required property var modelData
                            required property int index
                            text: modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Theme.fontNormal
                            opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                        }
                    }
                }
            }
        }
    }

    Shortcut {
        sequences: ["Esc"]
        enabled: root.presented
        onActivated: root.screen.invoke("hideTheView:", 0)
    }
}
