pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Dialbridge

// The one window: the navigation stack of screens, and above it, drawn once for every
// screen, the overlays, the alert, the choice sheet and the demo App.phone.
ApplicationWindow {
    id: window


    width: 400
    height: 800
    minimumWidth: 320
    minimumHeight: 520
    visible: true
    title: "Dialbridge"
    color: Material.background

    Material.theme: Material.System
    Material.primary: Theme.primary
    Material.accent: Material.theme === Material.Dark ? "#9DC1FF" : Theme.primary


    // Makes the StackView show the navigation stack: keeps the common bottom, pops the rest
    // and pushes what is new, the last step with the named transition.
    function syncStack(kind, transition, duration) {
        stack.setTransition(transition, duration)
        const animated = transition !== "none" && kind !== "setRoot"
        let keep = 0
        while (keep < stack.depth && keep < Navigation.depth
               && stack.get(keep, T.StackView.DontLoad).screen === Navigation.screenAt(keep))
            ++keep
        if (keep < stack.depth) {
            const popOp = animated && keep === Navigation.depth ? T.StackView.PopTransition : T.StackView.Immediate
            if (keep === 0)
                stack.clear(T.StackView.Immediate)
            else
                stack.pop(stack.get(keep - 1, T.StackView.DontLoad), popOp)
        }
        for (let i = keep; i < Navigation.depth; ++i) {
            const screen = Navigation.screenAt(i)
            const last = i === Navigation.depth - 1
            stack.push(App.pageUrl(screen.className), {"screen": screen},
                       animated && last ? T.StackView.PushTransition : T.StackView.Immediate)
        }
    }

    // A focused control that goes away (hidden, or its screen gone) leaves the focus on the
    // window itself: the top screen puts it on its first control again.
    onActiveFocusItemChanged: keepFocus.restart()
    Timer {
        id: keepFocus
        interval: 0
        onTriggered: {
            const current = window.activeFocusItem
            const page = stack.currentItem as ScreenPage
            if (page && (current === null || current === window.contentItem || current === stack || current === page))
                page.takeFocus()
        }
    }

    Connections {
        target: Navigation
        function onStackChanged(kind, transition, duration) {
            window.syncStack(kind, transition, duration)
        }
    }

    T.StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        focus: true

        property int ms: 300

        // The four transitions of each kind, made when a kind is first used.
        component TransitionSet: QtObject {
            property Transition pushEnter
            property Transition pushExit
            property Transition popEnter
            property Transition popExit
        }
        property var made: ({})

        function setTransition(name, seconds) {
            ms = Math.round(seconds * 1000)
            if (name === "none")
                return
            const kind = name === "pushFromTop" || name === "reveal" || name === "fade" ? name : "slide"
            if (!made[kind]) {
                const component = kind === "pushFromTop" ? fromTop : kind === "reveal" ? reveal
                                : kind === "fade" ? fade : slide
                made[kind] = component.createObject(stack)
            }
            const set = made[kind]
            pushEnter = set.pushEnter
            pushExit = set.pushExit
            popEnter = set.popEnter
            popExit = set.popExit
        }

        // The platform's slide from the side.
        Component {
            id: slide
            TransitionSet {
                pushEnter: Transition {
                    XAnimator { from: stack.width; to: 0; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                pushExit: Transition {
                    XAnimator { from: 0; to: -stack.width * 0.3; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                popEnter: Transition {
                    XAnimator { from: -stack.width * 0.3; to: 0; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                popExit: Transition {
                    XAnimator { from: 0; to: stack.width; duration: stack.ms; easing.type: Easing.OutCubic }
                }
            }
        }
        // The new screen pushes in from the top; going back, it leaves upwards.
        Component {
            id: fromTop
            TransitionSet {
                pushEnter: Transition {
                    YAnimator { from: -stack.height; to: 0; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                pushExit: Transition {
                    YAnimator { from: 0; to: stack.height; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                popEnter: Transition {
                    YAnimator { from: stack.height; to: 0; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                popExit: Transition {
                    YAnimator { from: 0; to: -stack.height; duration: stack.ms; easing.type: Easing.OutCubic }
                }
            }
        }
        // The top screen moves away and reveals the one below.
        Component {
            id: reveal
            TransitionSet {
                pushEnter: Transition {
                    YAnimator { from: stack.height; to: 0; duration: stack.ms; easing.type: Easing.OutCubic }
                }
                pushExit: Transition {
                    OpacityAnimator { from: 1; to: 1; duration: stack.ms }
                }
                popEnter: Transition {
                    OpacityAnimator { from: 1; to: 1; duration: stack.ms }
                }
                popExit: Transition {
                    YAnimator { from: 0; to: stack.height; duration: stack.ms; easing.type: Easing.InCubic }
                }
            }
        }
        Component {
            id: fade
            TransitionSet {
                pushEnter: Transition {
                    OpacityAnimator { from: 0; to: 1; duration: stack.ms }
                }
                pushExit: Transition {
                    OpacityAnimator { from: 1; to: 0; duration: stack.ms }
                }
                popEnter: Transition {
                    OpacityAnimator { from: 0; to: 1; duration: stack.ms }
                }
                popExit: Transition {
                    OpacityAnimator { from: 1; to: 0; duration: stack.ms }
                }
            }
        }

        Component.onCompleted: window.syncStack("setRoot", "none", 0)
    }

    // Wait views, two-button dialogs and other overlays of the screens, newest on top.
    Repeater {
        model: Presenter.overlays
        delegate: Loader {
            id: overlayLoader
            required property ScreenModel screen
            required property string className
            required property bool presented
            required property int index
            anchors.fill: parent
            z: 10 + index
            Component.onCompleted: setSource(App.overlayUrl(className),
                                             {"screen": screen, "presented": presented})
            onLoaded: item.presented = Qt.binding(() => overlayLoader.presented)
        }
    }

    // The sheet and the alert are built when the first one shows, and then kept.
    Loader {
        id: sheetLoader
        active: false
        source: "overlays/ChoiceSheet.qml"
        onLoaded: item.z = 100
        Connections {
            target: Presenter
            function onSheetChanged() { sheetLoader.active = true }
        }
    }
    Loader {
        id: alertLoader
        active: false
        source: "overlays/AlertDialog.qml"
        onLoaded: item.z = 110
        Connections {
            target: Presenter
            function onAlertChanged() { alertLoader.active = true }
        }
    }

    // The text-message composer, built when it first shows.
    Loader {
        id: composerLoader
        active: false
        source: "overlays/MessageComposerDialog.qml"
        Connections {
            target: App.composer
            function onChanged() { composerLoader.active = true }
        }
    }

    // The save dialog, built when it first shows.
    Loader {
        id: saveLoader
        active: false
        source: "overlays/SaveFileDialog.qml"
        Connections {
            target: App.savePanel
            function onChanged() { saveLoader.active = true }
        }
    }

    // The demo phone (embedded gateway only): its banners and its call screen, built when
    // the phone first rings or calls.
    Loader {
        id: bannerLoader
        active: false
        source: "overlays/CallBanner.qml"
        Connections {
            target: App.phone
            function onChanged() {
                bannerLoader.active = true
                callLoader.active = true
            }
        }
    }
    Loader {
        id: callLoader
        active: false
        source: "overlays/CallScreen.qml"
    }
}
