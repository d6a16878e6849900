pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The settings: three groups of rows (values; display, language and live control's extras;
// help and about), the switches in their rows, and the customer hotline button under the
// last group.
ScreenPage {
    id: page
    titleText: o.lbTitle.text
    readonly property var rows: screen.table("tbMainView")
    readonly property var props: screen.properties

    ListView {
        id: list
        objectName: "tbMainView"
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.bottomMargin: Theme.margin + (page.props.callFooterHeight ? page.props.callFooterHeight : 85)
        model: page.rows
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: page.titleText

        // Every row is a Tab stop with a ring; a switch row is itself the check box (Space
        // flips it), the switch inside only draws the state.
        delegate: ListRow {
            id: cell
            required property var record
            required property real rowHeight
            required property string key
            required property int section
            required property int row
            // The first row of a later section keeps a gap above it.
            readonly property real gap: section > 0 && row === 0 ? Theme.spacing : 0

            objectName: key
            width: ListView.view.width
            height: rowHeight + gap
            topInset: gap
            topPadding: gap + 8
            ringTopMargin: gap + 3
            checkable: record.switch === true
            checked: record.on === true
            Accessible.name: record.text
            onClicked: {
                if (record.switch) {
                    page.screen.invoke(record.action, record.tag)
                    checked = Qt.binding(() => cell.record.on === true)
                } else {
                    page.rows.select(index)
                }
            }
            background: Rectangle {
                color: cell.down ? cell.Material.rippleColor : cell.Material.dialogColor
            }

            contentItem: RowLayout {
                spacing: 8
                Label {
                    text: cell.record.text
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Accessible.ignored: true
                }
                Switch {
                    objectName: cell.record.switch ? cell.record.action + cell.record.tag : "noSwitch"
                    visible: cell.record.switch
                    checked: cell.record.on
                    focusPolicy: Qt.NoFocus
                    // Within the row's height, so that switch rows and arrow rows line up alike.
                    Layout.maximumHeight: cell.availableHeight
                    Accessible.ignored: true
                    onToggled: {
                        page.screen.invoke(cell.record.action, cell.record.tag)
                        checked = Qt.binding(() => cell.record.on)
                    }
                }
                Label {
                    visible: cell.record.arrow
                    text: "›"
                    font.pixelSize: Theme.fontLarge
                    color: cell.Material.hintTextColor
                    Accessible.ignored: true
                }
            }
        }
    }

    OutletButton {
        anchors.left: list.left
        anchors.right: list.right
        y: list.y + Math.min(list.contentHeight, list.height)
           + (page.props.callFooterHeight ? page.props.callFooterHeight : 85) / 2 - height / 2
        screen: page.screen
        outletName: "btCall"
        actionName: "callTheMark:"
        icon.source: App.image("call_phone.svg")
    }
}
