pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The contact picker: the search field, the sectioned list with its A–Z index (or the empty
// notice), and below select all, delete, the cloud menu button and the commit button. The
// cloud menu slides up from the bottom in the commit button's place.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var table: screen.table("tbContacts")

    tools: IconButton {
        objectName: "openCloudView:"
        visible: !page.o.btTop.hidden
        iconName: "accountGet.svg"
        accessibleName: App.text("addressbk_label_title3")
        iconColor: "white"
        onClicked: page.screen.invoke("openCloudView:", 0)
    }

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

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ContactList {
                anchors.fill: parent
                table: page.table
                Accessible.name: page.titleText
            }

            Column {
                anchors.centerIn: parent
                width: parent.width - 64
                spacing: Theme.margin
                visible: !page.o.ivEmpty.hidden
                Image {
                    objectName: "ivEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 180)
                    height: width
                    visible: String(source).length > 0
                    source: parent.visible && page.o.ivEmpty.imageNameUrl ? page.o.ivEmpty.imageNameUrl : ""
                    sourceSize.width: 360
                    sourceSize.height: 360
                    fillMode: Image.PreserveAspectFit
                    Accessible.ignored: true
                }
                Label {
                    objectName: "emptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: App.text("desktop_no_contacts")
                    color: page.Material.hintTextColor
                }
            }
        }

        Pane {
            id: bar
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
                    text: page.o.lbSelectAll.text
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
                AppButton {
                    objectName: "btDelete"
                    visible: !page.o.btDelete.hidden
                    enabled: page.o.btDelete.enabled
                    text: page.o.lbDelete.text
                    flat: true
                    onClicked: page.screen.invoke("deleteContacts:", 0)
                }
                Item {
                    Layout.fillWidth: true
                }
                OutletButton {
                    screen: page.screen
                    outletName: "btMenu"
                    actionName: "showBottomMenuView:"
                    flat: true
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

    // The cloud contacts menu, over the bottom bar while shown.
    Pane {
        id: menu
        objectName: "vMenu"
        readonly property bool shown: !page.o.vMenu.hidden
        anchors.left: parent.left
        anchors.right: parent.right
        y: shown ? parent.height - height : parent.height
        visible: y < parent.height
        Behavior on y {
            NumberAnimation {
                duration: 300
                easing.type: Easing.OutCubic
            }
        }
        padding: Theme.margin / 2
        Material.elevation: 0
        background: Rectangle {
            color: page.Material.dialogColor
            border.color: page.Material.dividerColor
        }
        onShownChanged: if (shown) syncButton.forceActiveFocus()

        RowLayout {
            anchors.fill: parent
            spacing: 8
            Label {
                text: page.o.lbMenuContent.text
                font.pixelSize: Theme.fontNormal
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.leftMargin: 8
            }
            AppButton {
                id: syncButton
                objectName: "btSync"
                visible: !page.o.btSync.hidden
                text: page.o.lbSync.text
                icon.source: App.image("accountUpdate.svg")
                onClicked: page.screen.invoke("updateContacts:", 0)
            }
            IconButton {
                objectName: "hideBottomMenuView:"
                iconName: "close.svg"
                accessibleName: App.text("desktop_close")
                onClicked: page.screen.invoke("hideBottomMenuView:", 0)
            }
        }
    }
}
