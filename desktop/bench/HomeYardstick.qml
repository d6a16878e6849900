import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts

// The floor of scripts/bench-startup: Dialbridge's home screen (the bar, the two tabs, a card
// of three codes, the enter, add and login buttons) in plain QML with Material and fixed
// data: what drawing that screen costs with no client, gateway or bridge behind it.
ApplicationWindow {
    id: window
    width: 400
    height: 800
    visible: true
    title: "Home yardstick"
    color: Material.background
    Material.theme: Material.System
    Material.primary: "#1E5BB8"
    Material.accent: Material.theme === Material.Dark ? "#9DC1FF" : "#1E5BB8"

    function image(name) {
        return "qrc:/images/" + name
    }

    // A button with a flat background of its own, as the app draws them (the style's shadow
    // layers need a GPU).
    component FlatButton: Button {
        id: button
        readonly property color textColor: highlighted ? "white" : "#1E5BB8"
        font.capitalization: Font.MixedCase
        font.pixelSize: 15
        font.weight: highlighted ? Font.DemiBold : Font.Medium
        Material.elevation: 0
        icon.color: textColor
        contentItem: IconLabel {
            spacing: button.spacing
            display: button.display
            icon: button.icon
            text: button.text
            font: button.font
            color: button.textColor
        }
        background: Rectangle {
            implicitWidth: 64
            implicitHeight: 44
            radius: 10
            color: button.highlighted ? "#1E5BB8" : "transparent"
        }
    }

    Page {
        anchors.fill: parent

        header: ToolBar {
            height: 56
            Material.foreground: "white"
            background: Rectangle {
                color: "#1E5BB8"
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                Label {
                    text: "My meeting codes"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: "white"
                    Layout.fillWidth: true
                }
                ToolButton {
                    icon.source: window.image("settings.svg")
                    icon.color: "white"
                }
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            TabBar {
                Layout.fillWidth: true
                TabButton {
                    text: "Participant codes"
                    icon.source: window.image("tab_join.svg")
                    icon.width: 20
                    icon.height: 20
                    font.capitalization: Font.MixedCase
                    font.pixelSize: 15
                }
                TabButton {
                    text: "Chairperson codes"
                    icon.source: window.image("tab_create.svg")
                    icon.width: 20
                    icon.height: 20
                    font.capitalization: Font.MixedCase
                    font.pixelSize: 15
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Pane {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    height: list.contentHeight + 10
                    padding: 0
                    background: Rectangle {
                        radius: 12
                        color: window.Material.theme === Material.Dark ? "#1F2A36" : "white"
                        border.color: window.Material.dividerColor
                    }

                    ListView {
                        id: list
                        anchors.fill: parent
                        anchors.topMargin: 5
                        interactive: false
                        model: [{"code": "80001", "selected": true}, {"code": "80002", "selected": false},
                            {"code": "61234567", "selected": false}]
                        delegate: ItemDelegate {
                            id: row
                            required property var modelData
                            required property int index
                            width: ListView.view.width
                            height: 50
                            padding: 0
                            contentItem: RowLayout {
                                spacing: 4
                                ToolButton {
                                    padding: 10
                                    Layout.leftMargin: 6
                                    contentItem: Item {
                                        implicitWidth: 24
                                        implicitHeight: 24
                                        Image {
                                            anchors.fill: parent
                                            source: window.image(row.modelData.selected ? "phoneSelectH.svg" : "phoneSelectN.svg")
                                            sourceSize: Qt.size(48, 48)
                                            fillMode: Image.PreserveAspectFit
                                        }
                                    }
                                }
                                Label {
                                    text: row.modelData.code
                                    font.pixelSize: 18
                                    font.letterSpacing: 1
                                    font.weight: row.modelData.selected ? Font.DemiBold : Font.Normal
                                    Layout.fillWidth: true
                                }
                                IconImage {
                                    source: window.image("more.svg")
                                    sourceSize: Qt.size(40, 40)
                                    color: row.Material.hintTextColor
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                    Layout.rightMargin: 14
                                }
                            }
                        }
                    }
                }
            }

            Pane {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    FlatButton {
                        text: "Enter conference"
                        highlighted: true
                        icon.source: window.image("call_phone.svg")
                        font.pixelSize: 16
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                    }
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        FlatButton {
                            text: "Add code"
                            flat: true
                            icon.source: window.image("add.svg")
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                        FlatButton {
                            text: "Host login"
                            flat: true
                            icon.source: window.image("host.svg")
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                    }
                }
            }
        }
    }
}
