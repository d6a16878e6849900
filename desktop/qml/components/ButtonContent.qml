pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A button's icon and text, centred; the text is elided only when the button is narrower
// than both. Sized by hand: a layout here kept a stale width for the text after its font
// changed, cutting short labels that had room.
Item {
    id: root
    required property T.AbstractButton button
    property color color

    // From the text's own width, not the row's: the row holds the elided text, which would
    // keep a button as narrow as its first title when a longer one comes.
    implicitWidth: (glyph.visible ? glyph.width + content.spacing : 0) + (label.visible ? label.implicitWidth : 0)
    implicitHeight: content.implicitHeight

    Row {
        id: content
        anchors.centerIn: parent
        spacing: root.button.spacing
        TintedIcon {
            id: glyph
            visible: String(root.button.icon.source).length > 0 && root.button.display !== T.AbstractButton.TextOnly
            source: root.button.icon.source
            color: root.color
            size: root.button.icon.width
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: label
            visible: root.button.text.length > 0 && root.button.display !== T.AbstractButton.IconOnly
            text: root.button.text
            font: root.button.font
            color: root.color
            elide: Text.ElideRight
            // The button carries the name; its text is not a node of its own.
            Accessible.ignored: true
            width: Math.min(implicitWidth, root.width - (glyph.visible ? glyph.width + content.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
