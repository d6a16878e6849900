import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Our button: "filled" (the screen's main action), "tonal", "text" or "danger", with a flat
// background of its own (the style's shadow layers need a GPU; this draws everywhere alike).
Button {
    id: control
    property string kind: highlighted ? "filled" : flat ? "text" : "tonal"
    readonly property bool dark: Material.theme === Material.Dark
    readonly property color tint: dark ? "#9DC1FF" : Theme.primary

    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.fontNormal
    font.weight: kind === "filled" || kind === "danger" ? Font.DemiBold : Font.Medium
    Material.foreground: kind === "filled" || kind === "danger" ? "white" : tint
    Material.elevation: 0
    Accessible.name: text

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 10
        color: !control.enabled ? (control.kind === "text" ? "transparent" : control.Material.buttonDisabledColor)
             : control.kind === "filled" ? Theme.primary
             : control.kind === "danger" ? Theme.danger
             : control.kind === "tonal" ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.14)
             : "transparent"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.kind === "filled" || control.kind === "danger" ? "white" : control.tint
            opacity: control.down ? 0.22 : control.hovered || control.visualFocus ? 0.1 : 0
        }
    }
}
