pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Dialbridge

// The keyboard focus mark of a control: a ring just outside it, in a colour that stands out
// from the page (at least 3:1), shown while the control has the focus from the keyboard.
// Put it in the control (or its background): FocusRing { shown: button.visualFocus }.
Rectangle {
    id: ring
    required property bool shown
    // White, for a control on a coloured bar (the title bar).
    property bool white: false
    property real radiusInside: 8

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: radiusInside + 3
    color: "transparent"
    border.width: 2
    border.color: white ? "white" : Material.theme === Material.Dark ? "#9DC1FF" : Theme.primary
    visible: shown
    z: 100
    Accessible.ignored: true
}
