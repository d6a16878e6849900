import QtQuick
import QtQuick.Controls

// The yardstick of scripts/bench-startup: a bare Qt Quick Controls window.
ApplicationWindow {
    width: 400
    height: 800
    visible: true
    title: "Minimal"
    Label {
        anchors.centerIn: parent
        text: "Hello"
    }
}
