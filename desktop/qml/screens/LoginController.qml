pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Host login: account and password, the remembered-accounts drop-down under the account
// field, the remember-password mark and the login button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var accounts: screen.table("tbAccountView")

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

            Label {
                objectName: "lbNotice"
                text: page.o.lbNotice.text
                visible: !page.o.lbNotice.hidden && text.length > 0
                wrapMode: Text.Wrap
                color: page.Material.hintTextColor
                Layout.fillWidth: true
            }

            RowLayout {
                id: accountRow
                spacing: 0
                Layout.fillWidth: true
                OutletField {
                    id: user
                    screen: page.screen
                    outletName: "tfUser"
                    Layout.fillWidth: true
                    nextField: password
                    Accessible.description: showAccounts.visible ? App.text("desktop_saved_key") : ""
                    // Down opens the saved accounts, and once open goes to the first.
                    Keys.onDownPressed: {
                        if (page.accounts.hidden)
                            page.screen.invoke("showAccountView:", 0)
                        else if (accountList.itemAtIndex(0))
                            accountList.itemAtIndex(0).forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                FieldClearButton {
                    objectName: "btClear"
                    field: user
                    visible: !page.o.btClear.hidden
                    accessibleName: page.o.btClear.title.length > 0 ? page.o.btClear.title : App.text("desktop_clear")
                    onClicked: page.screen.invoke("clearInput:", page.o.btClear.tag)
                }
                // Part of the account field, as a combo box's arrow: Down in the field opens the
                // list, so Tab goes on to the password.
                IconButton {
                    id: showAccounts
                    objectName: "btShow"
                    visible: !page.o.btShow.hidden && page.accounts.count > 0
                    icon.source: page.o.btShow.imageNameUrl
                    accessibleName: App.text("desktop_saved_accounts")
                    focusPolicy: Qt.NoFocus
                    checkable: true
                    checked: !page.accounts.hidden
                    onClicked: {
                        page.screen.invoke(page.accounts.hidden ? "showAccountView:" : "hideAccountView:",
                                           page.o.btShow.tag)
                        checked = Qt.binding(() => !page.accounts.hidden)
                    }
                }
            }

            OutletField {
                id: password
                screen: page.screen
                outletName: "tfPassword"
                returnAction: "login:"
                Layout.fillWidth: true
            }

            // Remember the password: a check box drawn with the screen's mark image.
            CheckBox {
                id: remember
                objectName: "btRemember"
                visible: !page.o.btRemember.hidden
                text: page.o.btRemember.title
                checked: page.o.btRemember.selected
                leftPadding: 0
                indicator: Image {
                    x: remember.leftPadding
                    y: (remember.height - height) / 2
                    width: 24
                    height: 24
                    source: page.o.btRemember.imageNameUrl
                    sourceSize.width: 48
                    sourceSize.height: 48
                    fillMode: Image.PreserveAspectFit
                }
                Accessible.name: text
                onClicked: {
                    page.screen.invoke("savePassword:", page.o.btRemember.tag)
                    checked = Qt.binding(() => page.o.btRemember.selected)
                }
                FocusRing {
                    shown: remember.visualFocus
                }
            }

            OutletButton {
                screen: page.screen
                outletName: "btLogin"
                actionName: "login:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }

        // The remembered accounts, dropping down over the form under the account field.
        Pane {
            id: dropDown
            objectName: "tbAccountView"
            x: form.x
            y: form.y + accountRow.y + accountRow.height
            width: form.width
            height: page.accounts.hidden ? 0 : Math.max(0, page.accounts.height)
            visible: height > 0
            clip: true
            padding: 0
            z: 5
            Material.elevation: 0
            background: Card {}
            Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

            ListView {
                id: accountList
                anchors.fill: parent
                model: page.accounts
                clip: true
                interactive: page.accounts.scrollEnabled
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: page.accounts.scrollEnabled ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                }
                Accessible.role: Accessible.List
                Accessible.name: App.text("desktop_saved_accounts")

                delegate: ListRow {
                    id: accountRow2
                    required property var record
                    required property real rowHeight
                    required property bool canDelete
                    width: ListView.view.width
                    height: rowHeight
                    text: record.text
                    Accessible.name: text
                    // Choosing fills the fields: the password is next.
                    onClicked: {
                        page.accounts.select(accountRow2.index)
                        password.forceActiveFocus(Qt.TabFocusReason)
                    }

                    IconButton {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: accountRow2.canDelete
                        iconName: "delete.svg"
                        accessibleName: App.text("other_del") + " " + accountRow2.record.text
                        onClicked: page.accounts.deleteRow(accountRow2.index)
                    }
                }
            }
        }
    }
}
