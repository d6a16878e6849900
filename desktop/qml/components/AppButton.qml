pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Dialbridge

// Our button: "filled" (the screen's main action), "tonal", "text", "danger" or "success", with a flat
// background of its own (the style's shadow layers need a GPU; this draws everywhere alike).
// Built on the template with the style's measures: the style's button brings its shadow
// effects, which this never shows, to compile at start.
T.Button {
    id: control
    property string kind: highlighted ? "filled" : flat ? "text" : "tonal"
    readonly property bool dark: Material.theme === Material.Dark
    readonly property color tint: dark ? "#9DC1FF" : Theme.primary
    readonly property bool solid: kind === "filled" || kind === "danger" || kind === "success"
    property color textColor: !enabled ? Material.hintTextColor : solid ? "white" : tint
    // On a dark backdrop (a scrim): the focus ring is white to stand out.
    property bool darkBackdrop: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: padding - 4
    spacing: 6
    icon.width: 24
    icon.height: 24

    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.fontNormal
    font.weight: solid ? Font.DemiBold : Font.Medium
    icon.color: textColor
    Accessible.name: text

    contentItem: ButtonContent {
        button: control
        color: control.textColor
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
            white: control.darkBackdrop || Qt.colorEqual(control.textColor, "white") && !control.solid
        }
    }
}
