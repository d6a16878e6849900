pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// The pull-to-refresh header above a list, 50 high: the arrow (turning in 0.3 s), the
// state text and the last-update text, or the spinner while refreshing. It shows the
// outlets "<prefix>.topLabel", ".bottomLabel", ".imageView" and ".activityView".
Item {
    id: root
    required property ScreenModel screen
    property string prefix: "refreshView"
    readonly property var topLabel: screen.outlet(prefix + ".topLabel")
    readonly property var bottomLabel: screen.outlet(prefix + ".bottomLabel")
    readonly property var arrow: screen.outlet(prefix + ".imageView")
    readonly property var activity: screen.outlet(prefix + ".activityView")

    height: 50
    Accessible.role: Accessible.StatusBar
    Accessible.name: topText.text

    Image {
        objectName: "refreshArrow"
        x: 30
        y: 12
        width: 17
        height: 26
        visible: root.arrow ? !root.arrow.hidden : false
        source: root.arrow ? root.arrow.imageNameUrl : ""
        sourceSize.width: 34
        sourceSize.height: 52
        fillMode: Image.PreserveAspectFit
        rotation: root.arrow ? root.arrow.rotation * 180 / Math.PI : 0
        Behavior on rotation { NumberAnimation { duration: 300 } }
    }
    BusyIndicator {
        objectName: "refreshSpinner"
        x: 15
        y: 6
        width: 37
        height: 37
        running: visible
        visible: root.activity ? !root.activity.hidden : false
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 60
        anchors.rightMargin: 60
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Label {
            id: topText
            objectName: "refreshTopLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.topLabel ? root.topLabel.text : ""
            font.pixelSize: 16
            color: root.Material.secondaryTextColor
            elide: Text.ElideRight
        }
        Label {
            objectName: "refreshBottomLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.bottomLabel ? root.bottomLabel.text : ""
            font.pixelSize: 12
            color: root.Material.hintTextColor
            elide: Text.ElideRight
        }
    }
}
