pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Fetch and select cloud contacts: the search field, the gateway's contacts with their marks
// and the A–Z index, and below select all and the commit button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var table: screen.table("tbContacts")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OutletField {
            screen: page.screen
            outletName: "tfSearch"
            returnAction: "textFieldShouldReturn:"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.topMargin: 6
        }

        Label {
            objectName: "lbSelectTitle"
            visible: text.length > 0 && !page.o.lbSelectTitle.hidden
            text: page.o.lbSelectTitle.text
            font.pixelSize: Theme.fontSmall
            color: page.Material.secondaryTextColor
            Layout.leftMargin: Theme.margin
        }

        ContactList {
            table: page.table
            Accessible.name: page.titleText
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Pane {
            Layout.fillWidth: true
            padding: Theme.margin / 2
            background: Rectangle {
                color: page.Material.backgroundColor
                Rectangle {
                    width: parent.width
                    height: 1
                    color: page.Material.dividerColor
                }
            }
            RowLayout {
                anchors.fill: parent
                spacing: 4
                CheckBox {
                    id: selectAll
                    objectName: "btSelectAll"
                    visible: !page.o.btSelectAll.hidden
                    enabled: page.o.btSelectAll.enabled
                    text: App.text("other_all")
                    checked: page.o.btSelectAll.selected === true
                    Accessible.name: text
                    onClicked: {
                        page.screen.invoke("selectAll:", 0)
                        checked = Qt.binding(() => page.o.btSelectAll.selected === true)
                    }
                    FocusRing {
                        shown: selectAll.visualFocus
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                OutletButton {
                    screen: page.screen
                    outletName: "btCommit"
                    actionName: "finishSelect:"
                    highlighted: true
                }
            }
        }
    }
}
