pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Dialbridge

// A rounded chip with a text and a close mark; pressing it removes what it stands for. The
// text is cut short with "…" beyond maxWidth.
T.AbstractButton {
    id: chip
    property real maxWidth: 300
    property string accessibleName: text
    readonly property color tint: Material.theme === Material.Dark ? "#9DC1FF" : Theme.primary

    implicitWidth: Math.min(maxWidth, label.implicitWidth + 44)
    implicitHeight: 34
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.down ? 0.3 : chip.hovered ? 0.22 : 0.14)
    }
    Label {
        id: label
        x: 12
        width: chip.width - 44
        anchors.verticalCenter: parent.verticalCenter
        text: chip.text
        elide: Text.ElideRight
        color: chip.tint
        font.pixelSize: Theme.fontSmall + 1
        Accessible.ignored: true
    }
    TintedIcon {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        iconName: "close.svg"
        color: chip.tint
        size: 18
    }
    FocusRing {
        shown: chip.visualFocus
        radiusInside: chip.height / 2
    }
}
