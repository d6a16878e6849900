pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dialbridge

// Whatever a screen or overlay without a page of its own publishes: its labels, text
// fields and images in publishing order, then one button per action.
ColumnLayout {
    id: root
    required property ScreenModel screen
    readonly property var names: screen ? Object.keys(screen.outlets) : []

    spacing: 8

    // Each outlet by its kind's component; kinds without one (buttons, images, views) are left out.
    Repeater {
        model: root.names
        delegate: Loader {
            id: entry
            required property string modelData
            readonly property var outlet: root.screen.outlet(modelData)
            readonly property var pages: ({"Label": "OutletLabel.qml", "TextField": "OutletField.qml",
                                           "Switch": "OutletSwitch.qml", "TextView": "OutletTextView.qml",
                                           "Progress": "OutletProgress.qml"})
            Layout.fillWidth: true
            Component.onCompleted: {
                const page = entry.outlet ? entry.pages[entry.outlet.kind] : undefined
                if (page)
                    setSource(page, {"screen": root.screen, "outletName": entry.modelData})
            }
        }
    }
    Flow {
        spacing: 8
        Layout.fillWidth: true
        Repeater {
            model: root.screen ? Array.from(root.screen.actions).filter(a => a !== "back:") : []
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
