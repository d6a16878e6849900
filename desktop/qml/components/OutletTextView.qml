pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// Multi-line text bound to a TextView outlet of the screen; every edit goes back at once.
ScrollView {
    id: root
    required property ScreenModel screen
    required property string outletName
    property string accessibleName
    readonly property var outlet: screen.outlet(outletName)

    objectName: outletName
    visible: outlet ? !outlet.hidden : false
    // The text wraps to the view: its width never comes from the text.
    contentWidth: availableWidth
    implicitWidth: 240

    TextArea {
        id: area
        objectName: root.outletName + "Area"
        text: root.outlet ? root.outlet.text : ""
        placeholderText: root.outlet ? root.outlet.placeholder : ""
        readOnly: root.outlet ? !root.outlet.editable : true
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        Accessible.name: root.accessibleName.length > 0 ? root.accessibleName : placeholderText
        // Tab leaves the text, as in a field; a tab character has no place in it.
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        onTextChanged: {
            if (root.outlet && text !== root.outlet.text)
                root.screen.setText(root.outletName, text)
        }
    }
}
