pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// Sizes and colours shared by every page. Colours that depend on light or dark come from
// the Material style of the item that uses them.
QtObject {
    readonly property color primary: "#1E5BB8"
    readonly property color accent: "#F0883E"
    readonly property color danger: "#D64541"
    readonly property color success: "#2E9E5B"
    readonly property int margin: 16
    readonly property int spacing: 12
    readonly property int rowHeight: 50
    // The title bar of every page.
    readonly property int barHeight: 56
    readonly property int cornerRadius: 12
    readonly property int fontLarge: 20
    readonly property int fontNormal: 15
    readonly property int fontSmall: 13
    readonly property int iconSize: 24
}
