pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Dialbridge

// One of live control's conference-wide toggles: the button outlet's state image over the
// text of its label outlet; a click invokes the action with the button's tag. For screen
// readers it is a check box named after what it controls ("Tone"), checked while that is on;
// the check follows the controller only (a click sends the command, the next poll answers).
T.CheckBox {
    id: control
    required property ScreenModel screen
    required property string outletName
    required property string labelName
    // What the toggle controls, e.g. "Tone"; and its keyboard shortcut, shown in the tool tip.
    property string accessibleName
    property string shortcutText
    property string actionName: "operTheConf:"
    readonly property var outlet: screen.outlet(outletName)
    readonly property var label: screen.outlet(labelName)
    readonly property bool on: outlet ? outlet.selected === true : false

    objectName: outletName
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    text: label ? label.text : ""
    checkState: on ? Qt.Checked : Qt.Unchecked
    nextCheckState: function () { return control.checkState }
    padding: 6
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    indicator: null
    Accessible.name: accessibleName.length > 0 ? accessibleName : text
    Accessible.description: text
    onClicked: screen.invoke(actionName, outlet ? outlet.tag : 0)
    T.ToolTip.visible: hovered && accessibleName.length > 0
    T.ToolTip.text: shortcutText.length > 0 ? accessibleName + " (" + shortcutText + ")" : accessibleName
    T.ToolTip.delay: 600

    background: Rectangle {
        radius: 10
        color: control.down ? control.Material.rippleColor
             : control.hovered || control.visualFocus ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
             : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
    contentItem: ColumnLayout {
        spacing: 4
        Image {
            source: control.outlet ? control.outlet.imageNameUrl : ""
            sourceSize.width: 72
            sourceSize.height: 72
            fillMode: Image.PreserveAspectFit
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignHCenter
        }
        // One line whatever the state's text ("Stop recording"): it shrinks to fit rather
        // than wrapping, so the bar keeps its height and place.
        Label {
            objectName: control.labelName
            text: control.text
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.preferredHeight: Math.ceil(Theme.fontSmall * 1.4)
        }
    }
}
