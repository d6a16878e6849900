pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Dialbridge

// The background of a card or a floating panel: rounded, with a hairline edge.
Rectangle {
    radius: Theme.cornerRadius
    color: Material.dialogColor
    border.color: Material.theme === Material.Dark ? "#4A4F57" : "#DCE1E8"
}
