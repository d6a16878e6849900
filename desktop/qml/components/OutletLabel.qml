pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Dialbridge

// Text bound to a Label outlet of the screen.
Label {
    required property ScreenModel screen
    required property string outletName
    readonly property var outlet: screen.outlet(outletName)

    objectName: outletName
    text: outlet ? outlet.text : ""
    visible: outlet ? !outlet.hidden : false
    wrapMode: Text.Wrap
}
