pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// Phone verification: the number to bind, the two notes (a run of the second in red) and
// the next button, which has the service call the number with a code.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    // The second note with its red run, as styled text.
    function noteWithRedRun(note, run, start) {
        const escape = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        if (!run || start < 0 || note.substr(start, run.length) !== run)
            return escape(note)
        return escape(note.substr(0, start)) + "<font color=\"" + Theme.danger + "\">" + escape(run) + "</font>"
               + escape(note.substr(start + run.length))
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            x: Theme.margin
            y: Theme.margin
            width: parent.width - 2 * Theme.margin
            spacing: Theme.spacing

            Image {
                source: App.image("phone_bind.svg")
                sourceSize.width: 192
                sourceSize.height: 192
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "lbNote0"
                text: page.o.lbNote0.text
                visible: !page.o.lbNote0.hidden && text.length > 0
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontNormal
                Layout.fillWidth: true
            }
            Label {
                id: phoneLabel
                text: App.text("desktop_phone")
                color: page.Material.hintTextColor
                font.pixelSize: Theme.fontSmall
            }
            OutletField {
                screen: page.screen
                outletName: "tfInput"
                accessibleName: phoneLabel.text
                returnAction: "next:"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                Layout.fillWidth: true
            }
            Label {
                objectName: "lbNote1"
                textFormat: Text.StyledText
                text: page.noteWithRedRun(page.o.lbNote1.text, page.o.lbNote1Red.text, page.o.lbNote1Red.tag)
                visible: !page.o.lbNote1.hidden && page.o.lbNote1.text.length > 0
                wrapMode: Text.Wrap
                color: page.Material.hintTextColor
                Layout.fillWidth: true
                Accessible.name: page.o.lbNote1.text
            }
            OutletButton {
                screen: page.screen
                outletName: "btnNext"
                actionName: "next:"
                highlighted: true
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 8
            }
        }
    }
}
