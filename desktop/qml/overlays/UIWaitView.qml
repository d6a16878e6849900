pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dialbridge

// The wait view: a dark box in the middle over a grey backdrop, with the title and either
// the spinner or the result image; it fades in and out and holds off input while shown (the
// keyboard too: it holds the focus, and gives it back when it goes).
Item {
    id: root
    required property ScreenModel screen
    property bool presented
    readonly property var o: screen ? screen.outlets : ({})
    readonly property bool spinning: o.indicatorView ? !o.indicatorView.hidden : false
    // What the screen shows beyond its outlets (a plain record).
    readonly property var props: screen.properties
    readonly property real fadeMs: props.fadeSeconds ? props.fadeSeconds * 1000 : 300

    objectName: "waitView"
    anchors.fill: parent
    opacity: presented ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: root.fadeMs } }

    ModalFocus {
        id: modal
        overlay: root
    }
    Keys.onPressed: event => event.accepted = root.presented
    onPresentedChanged: presented ? modal.take() : modal.giveBack()
    Component.onCompleted: if (presented) modal.take()
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text

    // Holds off the screens' input while shown.
    MouseArea {
        anchors.fill: parent
        enabled: root.presented
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: "#59000000"
    }

    Rectangle {
        id: box
        objectName: "waitBox"
        readonly property real size: root.props.boxSize ? root.props.boxSize : 154
        anchors.centerIn: parent
        width: size
        height: size
        radius: 14
        color: "#E6222A33"

        BusyIndicator {
            objectName: "indicatorView"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 26
            width: 56
            height: 56
            running: root.spinning && root.presented
            visible: root.spinning
            Material.accent: "white"
        }
        OutletImage {
            screen: root.screen
            outletName: "waitImg"
            renderSize: Qt.size(112, 112)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 26
            width: 56
            height: 56
        }
        Label {
            id: title
            objectName: "waitTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            anchors.bottomMargin: 18
            height: 44
            text: root.o.waitTitle ? root.o.waitTitle.text : ""
            visible: root.o.waitTitle ? !root.o.waitTitle.hidden : false
            color: "white"
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
