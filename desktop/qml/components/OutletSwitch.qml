pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// A switch bound to a Switch outlet of the screen: on, hidden and enabled; flipping it tells
// the screen, which runs the outlet's action.
Switch {
    id: control
    required property ScreenModel screen
    required property string outletName
    readonly property var outlet: screen.outlet(outletName)

    objectName: outletName
    checked: outlet ? outlet.on : false
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    Accessible.name: text
    onToggled: {
        screen.setOn(outletName, checked)
        // The outlet stays the truth: a refused flip springs back.
        checked = Qt.binding(() => control.outlet ? control.outlet.on : false)
    }
    // The style's focus halo is too faint on a light page.
    FocusRing {
        shown: control.visualFocus
        radiusInside: height / 2
    }
}
