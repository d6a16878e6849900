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
    // Return there enters, as it does with no control focused.
    firstControl: enter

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

        // Back in the app while a call goes on: the way back to it (built only while shown).
        Loader {
            active: !page.o.btnInCall.hidden
            visible: active
            Layout.fillWidth: true
            Layout.margins: 8
            Layout.bottomMargin: 0
            Component.onCompleted: setSource("../components/OutletButton.qml", {
                "screen": page.screen, "outletName": "btnInCall", "actionName": "returnToCall:",
                "kind": "success", "icon.source": App.image("call_phone.svg")
            })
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
            // Unless it is the page shown, built after the first frame.
            Loader {
                active: pages.currentIndex === 1 || App.drawn
                asynchronous: pages.currentIndex !== 1
                Component.onCompleted: setSource("../components/CodeList.qml", {
                    "objectName": "tbCreate", "screen": page.screen,
                    "table": page.screen.table("tbCreate"), "placeholder": page.o.ivCreateEmpty
                })
                onLoaded: item.Accessible.name = Qt.binding(() => page.o.btnCreate.title)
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
                    id: enter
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

    // The first-run introduction, built when first shown; a tap or a key hides it.
    Loader {
        id: introduce
        readonly property bool shown: !page.o.vIntroduce.hidden
        anchors.fill: parent
        z: 10
        active: false
        onShownChanged: if (shown) active = true
        onLoaded: item.visible = Qt.binding(() => introduce.shown)
        Component.onCompleted: {
            setSource("../components/HomeIntroduction.qml", {"screen": page.screen})
            active = shown
        }
    }

    // Return on a focused control presses that control; with none focused it enters.
    function pressReturn(event) {
        page.screen.invoke(introduce.shown ? "hideIntroduce:" : "createMeeting:", 0)
        event.accepted = true
    }
    Keys.onReturnPressed: event => pressReturn(event)
    Keys.onEnterPressed: event => pressReturn(event)
    Shortcut {
        sequence: "Esc"
        enabled: page.isTop && !Presenter.covering && introduce.shown
        onActivated: page.screen.invoke("hideIntroduce:", 0)
    }
}
