pragma ComponentBehavior: Bound
import QtQuick
import Dialbridge

// A screen that has no page of its own yet: what it publishes, drawn plainly.
ScreenPage {
    id: page
    readonly property var props: screen.properties
    titleText: props.title || (o.lbTitle ? o.lbTitle.text : screen.className)

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        GenericContent {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            screen: page.screen
        }
    }
}
