import QtQuick
import QtQuick.Dialogs
import Dialbridge

// The save dialog (App.savePanel): the platform's file dialog where it has one, Qt's own
// otherwise. Accepting hands the chosen file to the panel, which writes it and says how it
// went; closing it any other way cancels. The request is copied in as the dialog opens (the
// dialog takes its options then).
FileDialog {
    id: dialog
    objectName: "saveFileDialog"

    readonly property DesktopSavePanel panel: App.savePanel
    readonly property bool shown: panel.shown

    fileMode: FileDialog.SaveFile
    acceptLabel: App.text("desktop_save")
    rejectLabel: App.text("other_cancel")

    function present() {
        title = panel.title
        nameFilters = panel.nameFilters
        defaultSuffix = panel.defaultSuffix
        currentFolder = panel.folder
        selectedFile = panel.suggestedFile
        open()
    }

    onShownChanged: shown ? opening.restart() : close()
    Component.onCompleted: if (shown) present()
    onAccepted: panel.save(selectedFile)
    onRejected: panel.cancel()

    // Opens once the panel's other properties have changed too.
    property Timer opening: Timer {
        interval: 0
        onTriggered: if (dialog.shown) dialog.present()
    }
}
