pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The access number: the number field with clear and drop-down buttons, the stored numbers
// dropping down under it (own numbers deletable where allowed), and the save button.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var numbers: screen.table("tbJCodeView")

    ColumnLayout {
        id: form
        readonly property real room: parent.height - 2 * Theme.margin
        x: Theme.margin
        y: Theme.margin
        width: parent.width - 2 * Theme.margin
        spacing: Theme.spacing

        RowLayout {
            id: numberRow
            spacing: 0
            Layout.fillWidth: true
            OutletField {
                id: number
                screen: page.screen
                outletName: "tfJcode"
                returnAction: "login:"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                Layout.fillWidth: true
                Accessible.description: showNumbers.visible ? App.text("desktop_saved_key") : ""
                // Down opens the stored numbers, and once open goes to the first.
                Keys.onDownPressed: {
                    if (page.numbers.hidden)
                        page.screen.invoke("showAccountView:", 0)
                    else if (numberList.itemAtIndex(0))
                        numberList.itemAtIndex(0).forceActiveFocus(Qt.TabFocusReason)
                }
            }
            FieldClearButton {
                objectName: "btClear"
                field: number
                visible: !page.o.btClear.hidden
                onClicked: page.screen.invoke("clearInput:", page.o.btClear.tag)
            }
            // Part of the number field, as a combo box's arrow: Down in the field opens the list.
            IconButton {
                id: showNumbers
                objectName: "btShow"
                visible: !page.o.btShow.hidden
                icon.source: page.o.btShow.imageNameUrl
                accessibleName: App.text("desktop_saved_numbers")
                focusPolicy: Qt.NoFocus
                checkable: true
                checked: !page.numbers.hidden
                onClicked: {
                    page.screen.invoke("showAccountView:", page.o.btShow.tag)
                    checked = Qt.binding(() => !page.numbers.hidden)
                }
            }
        }

        Pane {
            objectName: "tbJCodeView"
            Layout.fillWidth: true
            Layout.preferredHeight: page.numbers.hidden ? 0 : Math.max(0, page.numbers.height)
            Layout.maximumHeight: Math.max(0, form.room - numberRow.height - save.height - 2 * form.spacing)
            visible: Layout.preferredHeight > 0
            clip: true
            padding: 0
            Material.elevation: 0
            background: Card {}
            Behavior on Layout.preferredHeight { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

            ListView {
                id: numberList
                anchors.fill: parent
                model: page.numbers
                clip: true
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: App.text("desktop_saved_numbers")

                delegate: ListRow {
                    id: numberRow2
                    required property var record
                    required property real rowHeight
                    required property bool canDelete
                    width: ListView.view.width
                    height: rowHeight
                    Accessible.name: record.lbCountry + " " + record.lbMjcode
                    onClicked: page.numbers.select(numberRow2.index)

                    contentItem: RowLayout {
                        spacing: 8
                        Label {
                            text: numberRow2.record.lbCountry
                            elide: Text.ElideRight
                            Accessible.ignored: true
                            Layout.fillWidth: true
                        }
                        Label {
                            text: numberRow2.record.lbMjcode
                            color: numberRow2.Material.hintTextColor
                            Accessible.ignored: true
                        }
                        IconButton {
                            visible: numberRow2.canDelete
                            iconName: "delete.svg"
                            accessibleName: App.text("other_del") + " " + numberRow2.record.lbMjcode
                            onClicked: page.numbers.deleteRow(numberRow2.index)
                        }
                    }
                }
            }
        }

        OutletButton {
            id: save
            screen: page.screen
            outletName: "btnSave"
            actionName: "login:"
            highlighted: true
            Layout.fillWidth: true
            Layout.preferredHeight: 52
        }
    }
}
