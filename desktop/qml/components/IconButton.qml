pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Dialbridge

// A flat round button showing one of our icons, with a name for screen readers.
ToolButton {
    id: control
    property string iconName
    property string accessibleName
    property color iconColor: Material.foreground

    icon.source: iconName ? App.image(iconName) : ""
    icon.color: iconColor
    icon.width: Theme.iconSize
    icon.height: Theme.iconSize
    display: AbstractButton.IconOnly
    text: accessibleName
    Accessible.name: accessibleName
    // The template's attached tooltip: the style's tooltip is only compiled when one first shows.
    // A press puts it away until the pointer has left and come back: what the press opens (a
    // dialog, another page) keeps the button "hovered" under a pointer that has not moved.
    property bool tipAllowed: true
    onPressedChanged: if (pressed) tipAllowed = false
    onHoveredChanged: if (!hovered) tipAllowed = true
    T.ToolTip.visible: hovered && tipAllowed && visible && accessibleName.length > 0
    T.ToolTip.text: accessibleName
    T.ToolTip.delay: 600
    T.ToolTip.timeout: 5000

    FocusRing {
        shown: control.visualFocus
        radiusInside: width / 2
        white: Qt.colorEqual(control.iconColor, "white")
    }
}
