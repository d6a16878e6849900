pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Dialbridge

// The save dialog (App.savePanel): the folder it opens in (where the last file was saved, else
// Documents) with its folders and the files of the panel's type, the file's type, and the name
// field holding the suggested name. A folder row opens that folder, a file row takes its name.
// Save (or Return in the field) hands the name as typed — a name, a path or "~/…" — with the
// folder shown to the panel, which writes the file and says how it went; Cancel or Escape
// cancels. Each row puts its date under its name, so nothing overlaps at phone width.
Dialog {
    id: dialog
    objectName: "saveFileDialog"

    readonly property DesktopSavePanel panel: App.savePanel
    readonly property bool shown: panel.shown
    property url folder

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 24, 560) : 360
    height: parent ? Math.min(parent.height - 48, 600) : 480
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    title: panel.title
    Material.elevation: 0
    background: Card {}

    function present() {
        folder = panel.folder
        nameField.text = panel.suggestedName
        open()
    }
    function save() {
        if (nameField.text.trim().length > 0)
            panel.saveTyped(nameField.text, folder)
    }
    onOpened: {
        nameField.forceActiveFocus(Qt.PopupFocusReason)
        // The name without its suffix is selected, ready to be typed over.
        const dot = nameField.text.lastIndexOf(".")
        nameField.select(0, dot > 0 ? dot : nameField.text.length)
    }
    onShownChanged: shown ? present() : close()
    Component.onCompleted: if (shown) present()

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            IconButton {
                id: up
                objectName: "saveFolderUp"
                iconName: "nav_back.svg"
                accessibleName: App.text("desktop_folder_up")
                enabled: dialog.panel.localPath(folders.parentFolder).length > 0
                onClicked: dialog.folder = folders.parentFolder
            }
            Label {
                objectName: "saveFolder"
                text: dialog.panel.localPath(dialog.folder)
                elide: Text.ElideMiddle
                font.pixelSize: Theme.fontSmall
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ListView {
            id: entries
            objectName: "saveEntries"
            clip: true
            focus: false
            activeFocusOnTab: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            // The folder model empties itself on every folder change; rows made ahead of time in
            // the background could be cut off half-made ("DelegateModel::cancel: index out range").
            cacheBuffer: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.List
            Accessible.name: dialog.panel.localPath(dialog.folder)
            ScrollBar.vertical: ScrollBar {}
            model: FolderListModel {
                id: folders
                folder: dialog.folder
                nameFilters: dialog.panel.nameGlobs
                showDirsFirst: true
                showDotAndDotDot: false
                showHidden: false
            }
            delegate: ItemDelegate {
                id: entry
                required property int index
                required property string fileName
                required property bool fileIsDir
                required property date fileModified
                required property url fileUrl
                readonly property string modified: Qt.formatDateTime(fileModified, "yyyy-MM-dd HH:mm")

                objectName: "saveEntry" + index
                width: ListView.view.width
                highlighted: ListView.isCurrentItem && entries.activeFocus
                Accessible.role: Accessible.ListItem
                Accessible.name: fileName + ", " + modified
                onClicked: {
                    entries.currentIndex = index
                    if (fileIsDir)
                        dialog.folder = fileUrl
                    else
                        nameField.text = fileName
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                contentItem: ColumnLayout {
                    spacing: 0
                    Label {
                        text: entry.fileName + (entry.fileIsDir ? "/" : "")
                        font.pixelSize: Theme.fontNormal
                        font.weight: entry.fileIsDir ? Font.DemiBold : Font.Normal
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                    }
                    Label {
                        text: entry.modified
                        font.pixelSize: Theme.fontSmall
                        color: entry.Material.secondaryTextColor
                        Layout.fillWidth: true
                    }
                }
            }
            Label {
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.margin
                visible: entries.count === 0
                text: App.text("desktop_folder_empty")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: entries.Material.hintTextColor
            }
        }

        Label {
            objectName: "saveFileType"
            visible: dialog.panel.filter.length > 0
            text: App.text("desktop_file_type").arg(dialog.panel.filter)
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: dialog.Material.secondaryTextColor
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        TextField {
            id: nameField
            objectName: "fileNameTextField"
            placeholderText: App.text("desktop_file_name")
            selectByMouse: true
            inputMethodHints: Qt.ImhNoPredictiveText
            Layout.fillWidth: true
            Accessible.name: App.text("desktop_file_name")
            Keys.onReturnPressed: dialog.save()
            Keys.onEnterPressed: dialog.save()
        }

        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            AppButton {
                objectName: "saveCancel"
                text: App.text("other_cancel")
                flat: true
                Accessible.name: text
                onClicked: dialog.panel.cancel()
            }
            AppButton {
                objectName: "saveAccept"
                text: App.text("desktop_save")
                flat: true
                highlighted: true
                enabled: nameField.text.trim().length > 0
                Accessible.name: text
                onClicked: dialog.save()
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: dialog.shown
        onActivated: dialog.panel.cancel()
    }
}
