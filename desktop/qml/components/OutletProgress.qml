pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// Work under way, from a Progress outlet: value of maximum, or busy when the amount is unknown.
ProgressBar {
    id: control
    required property ScreenModel screen
    required property string outletName
    readonly property var outlet: screen.outlet(outletName)

    objectName: outletName
    visible: outlet ? !outlet.hidden : false
    from: 0
    to: outlet && outlet.maximum > 0 ? outlet.maximum : 1
    value: outlet ? outlet.value : 0
    indeterminate: !outlet || outlet.maximum <= 0
    Accessible.role: Accessible.ProgressBar
}
