import QtQuick
import QtQuick.Controls.Material

// The background of a card or a floating panel: rounded, with a hairline edge.
Rectangle {
    radius: Theme.cornerRadius
    color: Material.theme === Material.Dark ? "#1F2730" : "#FFFFFF"
    border.color: Material.theme === Material.Dark ? "#33404D" : "#DCE1E8"
}
