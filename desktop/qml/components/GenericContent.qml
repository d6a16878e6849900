import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Whatever a screen or overlay without a page of its own publishes: its labels, text
// fields and images in publishing order, then one button per action.
ColumnLayout {
    id: root
    required property ScreenModel screen
    readonly property var names: screen ? Object.keys(screen.outlets) : []

    spacing: 8

    Repeater {
        model: root.names
        delegate: Loader {
            required property string modelData
            readonly property var outlet: root.screen.outlets[modelData]
            Layout.fillWidth: true
            active: outlet && !outlet.hidden && (outlet.kind === "Label" || outlet.kind === "TextField")
            sourceComponent: outlet && outlet.kind === "TextField" ? fieldComponent : labelComponent

            Component {
                id: labelComponent
                Label {
                    text: outlet.text
                    wrapMode: Text.Wrap
                }
            }
            Component {
                id: fieldComponent
                OutletField {
                    screen: root.screen
                    outletName: modelData
                }
            }
        }
    }
    Flow {
        spacing: 8
        Layout.fillWidth: true
        Repeater {
            model: root.screen ? root.screen.actions.filter(a => a !== "back:") : []
            delegate: AppButton {
                required property string modelData
                text: modelData
                flat: true
                Accessible.name: text
                onClicked: root.screen.invoke(modelData, 0)
            }
        }
    }
}
