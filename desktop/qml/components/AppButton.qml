pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Our button: "filled" (the screen's main action), "tonal", "text", "danger" or "success", with a flat
// background of its own (the style's shadow layers need a GPU; this draws everywhere alike).
Button {
    id: control
    property string kind: highlighted ? "filled" : flat ? "text" : "tonal"
    readonly property bool dark: Material.theme === Material.Dark
    readonly property color tint: dark ? "#9DC1FF" : Theme.primary
    readonly property bool solid: kind === "filled" || kind === "danger" || kind === "success"
    property color textColor: !enabled ? Material.hintTextColor : solid ? "white" : tint

    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.fontNormal
    font.weight: solid ? Font.DemiBold : Font.Medium
    Material.elevation: 0
    icon.color: textColor
    Accessible.name: text

    contentItem: RowLayout {
        spacing: control.spacing
        Item { Layout.fillWidth: true }
        TintedIcon {
            visible: String(control.icon.source).length > 0 && control.display !== AbstractButton.TextOnly
            source: control.icon.source
            color: control.textColor
            size: control.icon.width
        }
        Label {
            visible: control.text.length > 0 && control.display !== AbstractButton.IconOnly
            text: control.text
            font: control.font
            color: control.textColor
            elide: Text.ElideRight
            // The button carries the name; its text is not a node of its own.
            Accessible.ignored: true
            Layout.fillWidth: true
            // A pixel over: laid out to a whole pixel below its width, the title would elide.
            Layout.maximumWidth: Math.ceil(implicitWidth) + 1
        }
        Item { Layout.fillWidth: true }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 10
        color: !control.enabled ? (control.kind === "text" ? "transparent" : control.Material.buttonDisabledColor)
             : control.kind === "filled" ? Theme.primary
             : control.kind === "danger" ? Theme.danger
             : control.kind === "success" ? Theme.success
             : control.kind === "tonal" ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.14)
             : "transparent"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.solid ? "white" : control.tint
            opacity: control.down ? 0.22 : control.hovered || control.visualFocus ? 0.1 : 0
        }
        FocusRing {
            shown: control.visualFocus
            radiusInside: parent.radius
            white: Qt.colorEqual(control.textColor, "white") && !control.solid
        }
    }
}
