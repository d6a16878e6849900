pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dialbridge

// The home screen: the participant and chairperson code lists as two pages with their tabs,
// the enter button, adding a code, the host login, and the first-run introduction.
ScreenPage {
    id: page
    titleText: o.lbTitle.text

    tools: [
        IconButton {
            objectName: "openSet:"
            visible: !page.o.btnSet.hidden
            iconName: "settings.svg"
            iconColor: "white"
            accessibleName: App.text("desktop_settings")
            onClicked: page.screen.invoke("openSet:", page.o.btnSet.tag)
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Back in the app while a call goes on: the way back to it.
        OutletButton {
            screen: page.screen
            outletName: "btnInCall"
            actionName: "returnToCall:"
            kind: "success"
            icon.source: App.image("call_phone.svg")
            Layout.fillWidth: true
            Layout.margins: 8
            Layout.bottomMargin: 0
        }

        // The tabs say which is selected and take the press action (Qt 6.4 gives a tab neither).
        TabBar {
            id: tabs
            objectName: "tabs"
            currentIndex: page.o.vPages.tag
            Layout.fillWidth: true

            TabButton {
                id: tabJoin
                objectName: "btnJoin"
                text: page.o.btnJoin.title
                icon.source: App.image("tab_join.svg")
                icon.width: 20
                icon.height: 20
                font.capitalization: Font.MixedCase
                font.pixelSize: Theme.fontNormal
                Accessible.name: text
                Accessible.selected: checked
                Accessible.onPressAction: clicked()
                onClicked: page.screen.invoke("changeCodeType:", page.o.btnJoin.tag)
                FocusRing {
                    shown: tabJoin.visualFocus
                    anchors.margins: 3
                }
            }
            TabButton {
                id: tabCreate
                objectName: "btnCreate"
                text: page.o.btnCreate.title
                icon.source: App.image("tab_create.svg")
                icon.width: 20
                icon.height: 20
                font.capitalization: Font.MixedCase
                font.pixelSize: Theme.fontNormal
                Accessible.name: text
                Accessible.selected: checked
                Accessible.onPressAction: clicked()
                onClicked: page.screen.invoke("changeCodeType:", page.o.btnCreate.tag)
                FocusRing {
                    shown: tabCreate.visualFocus
                    anchors.margins: 3
                }
            }
        }

        SwipeView {
            id: pages
            objectName: "vPages"
            currentIndex: page.o.vPages.tag
            // The keyboard changes pages by the tabs; Tab goes straight to the rows.
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            CodeList {
                objectName: "tbJoin"
                screen: page.screen
                table: page.screen.table("tbJoin")
                placeholder: page.o.ivJoinEmpty
                Accessible.name: page.o.btnJoin.title
            }
            CodeList {
                objectName: "tbCreate"
                screen: page.screen
                table: page.screen.table("tbCreate")
                placeholder: page.o.ivCreateEmpty
                Accessible.name: page.o.btnCreate.title
            }
        }

        // The swipe came to rest on a page.
        Connections {
            target: pages.contentItem
            function onMovementEnded() {
                page.screen.invoke("scrollViewDidEndDecelerating:", pages.currentIndex)
            }
        }

        Pane {
            Layout.fillWidth: true
            padding: Theme.margin
            background: Rectangle {
                color: page.Material.backgroundColor
                Rectangle {
                    width: parent.width
                    height: 1
                    color: page.Material.dividerColor
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                OutletButton {
                    screen: page.screen
                    outletName: "btnEnter"
                    actionName: "createMeeting:"
                    highlighted: true
                    icon.source: App.image("call_phone.svg")
                    font.pixelSize: Theme.fontNormal + 1
                    Layout.fillWidth: true
                    Layout.preferredHeight: 52
                }
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    OutletButton {
                        screen: page.screen
                        outletName: "btnAdd"
                        actionName: "createMeetingCode:"
                        flat: true
                        icon.source: App.image("add.svg")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                    OutletButton {
                        screen: page.screen
                        outletName: "btnLogin"
                        actionName: "login:"
                        flat: true
                        icon.source: App.image("host.svg")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
            }
        }
    }

    // The first-run introduction; a tap or a key hides it. Its pictures load only while shown.
    // It holds the keyboard while shown, on its close button.
    Rectangle {
        id: introduce
        anchors.fill: parent
        z: 10
        visible: !page.o.vIntroduce.hidden
        objectName: "vIntroduce"
        color: "#D9101820"
        Accessible.role: Accessible.Dialog
        Accessible.name: App.text("desktop_introduction")

        ModalFocus {
            id: introduceFocus
            overlay: introduce
            controls: [introduceClose]
        }
        onVisibleChanged: visible ? introduceFocus.take() : introduceFocus.giveBack()
        Component.onCompleted: if (visible) introduceFocus.take()

        MouseArea {
            anchors.fill: parent
            onClicked: page.screen.invoke("hideIntroduce:", 0)
        }
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 360)
            spacing: 20
            OutletImage {
                screen: page.screen
                outletName: "ivIntroduce0"
                load: introduce.visible
                renderSize: Qt.size(720, 448)
                Layout.fillWidth: true
                Layout.preferredHeight: width * 0.62
            }
            OutletImage {
                screen: page.screen
                outletName: "ivIntroduce1"
                load: introduce.visible
                renderSize: Qt.size(720, 448)
                Layout.fillWidth: true
                Layout.preferredHeight: width * 0.62
            }
            AppButton {
                id: introduceClose
                objectName: "hideIntroduce:"
                Keys.onTabPressed: introduceFocus.cycle(1)
                Keys.onBacktabPressed: introduceFocus.cycle(-1)
                text: App.text("desktop_close")
                highlighted: true
                Layout.alignment: Qt.AlignHCenter
                onClicked: page.screen.invoke("hideIntroduce:", 0)
            }
        }
    }

    // Return on a focused control presses that control; with none focused it enters.
    function pressReturn(event) {
        page.screen.invoke(introduce.visible ? "hideIntroduce:" : "createMeeting:", 0)
        event.accepted = true
    }
    Keys.onReturnPressed: event => pressReturn(event)
    Keys.onEnterPressed: event => pressReturn(event)
    Shortcut {
        sequence: "Esc"
        enabled: page.isTop && !Presenter.covering && introduce.visible
        onActivated: page.screen.invoke("hideIntroduce:", 0)
    }
}
