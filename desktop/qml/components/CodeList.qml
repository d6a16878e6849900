pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// One of the home screen's code lists: a card of rows, each with its selection mark and
// code; a tap on the mark selects the code, a tap on the row opens the code's menu. Rows take
// the keyboard focus (Tab), Space or Return presses them. The
// placeholder image stands in for an empty list.
Item {
    id: root
    required property ScreenModel screen
    // The list's TableModel.
    required property var table
    property var placeholder

    Image {
        objectName: root.objectName + "Placeholder"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 220)
        height: width
        visible: root.placeholder ? !root.placeholder.hidden : false
        source: visible ? root.placeholder.imageNameUrl : ""
        asynchronous: true
        sourceSize.width: 440
        sourceSize.height: 440
        fillMode: Image.PreserveAspectFit
        Accessible.role: Accessible.Graphic
        Accessible.name: App.text("desktop_empty_list")
    }

    Pane {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        height: Math.min(parent.height - 24,
                         root.table.scrollEnabled ? parent.height - 24 : list.contentHeight + 10)
        visible: !root.table.hidden && root.table.count > 0
        padding: 0
        Material.elevation: 0
        background: Card {}

        ListView {
            id: list
            objectName: root.objectName + "List"
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            clip: true
            model: root.table
            interactive: root.table.scrollEnabled
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: root.table.scrollEnabled ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }
            Accessible.role: Accessible.List
            Accessible.name: root.Accessible.name

            delegate: ItemDelegate {
                id: row
                required property var record
                required property int section
                required property int row
                required property real rowHeight
                required property int index

                objectName: "code" + index
                focusPolicy: Qt.StrongFocus
                width: ListView.view.width
                height: rowHeight
                padding: 0
                background: Rectangle {
                    color: row.record.selected ? Qt.rgba(row.Material.accentColor.r, row.Material.accentColor.g,
                                                         row.Material.accentColor.b, 0.10)
                         : row.down ? row.Material.rippleColor : "transparent"
                    FocusRing {
                        shown: row.visualFocus
                        anchors.margins: 3
                    }
                }
                Accessible.role: Accessible.ListItem
                Accessible.name: record.text
                Accessible.selected: record.selected
                Accessible.onPressAction: clicked()
                onClicked: root.table.select(row.index)

                contentItem: RowLayout {
                    spacing: 4
                    // The selection mark: a radio button (the list's selected code), drawn
                    // with the screen's mark image.
                    RadioButton {
                        objectName: "selectCode:" + row.index
                        text: App.text("desktop_select") + " " + row.record.text
                        checked: row.record.selected
                        autoExclusive: false
                        // The keyboard selects by the row (which selects and opens the menu).
                        focusPolicy: Qt.NoFocus
                        indicator: Image {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            source: row.record.imageNameUrl
                            sourceSize.width: 48
                            sourceSize.height: 48
                            fillMode: Image.PreserveAspectFit
                        }
                        contentItem: Item {
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        padding: 10
                        topInset: 0
                        bottomInset: 0
                        Accessible.name: text
                        Layout.leftMargin: 6
                        Layout.maximumHeight: row.rowHeight
                        onClicked: {
                            root.screen.invoke("selectCode:", row.row)
                            // The controller stays the truth.
                            checked = Qt.binding(() => row.record.selected)
                        }
                    }
                    Label {
                        text: row.record.text
                        font.pixelSize: 18
                        font.letterSpacing: 1
                        font.weight: row.record.selected ? Font.DemiBold : Font.Normal
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    TintedIcon {
                        size: 20
                        iconName: "more.svg"
                        color: row.Material.hintTextColor
                        Layout.rightMargin: 14
                    }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 52
                    height: 1
                    color: row.Material.dividerColor
                    visible: row.index < list.count - 1
                }
            }
        }
    }
}
