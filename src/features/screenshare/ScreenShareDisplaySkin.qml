import QtQuick
import QtMultimedia
import Velmora.Controls
import Velmora.ScreenShare

// One shared screen: the picture fitted or at actual size (then panned by
// touch), the please-wait sign until the first picture, and the control strip.
Item {
    id: skin
    required property ScreenShareDisplay host

    // Where the last tap on the picture lifted.
    property point lastTap: Qt.point(-1, -1)

    objectName: "screenShareDisplay"
    clip: true
    onWidthChanged: host.setViewSize(width, height)
    onHeightChanged: host.setViewSize(width, height)
    Component.onCompleted: host.setViewSize(width, height)

    Rectangle {
        objectName: "backgroundContainer"
        anchors.fill: parent
        color: Theme.stage
        opacity: skin.host.opaqueBackground ? 1 : 0
    }

    Flickable {
        id: scroller
        objectName: "scrollArea"
        anchors.fill: parent
        contentWidth: skin.host.drawAreaSize.width
        contentHeight: skin.host.drawAreaSize.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: skin.host.actualSize

        Item {
            objectName: "uiComponentForScreenSharing"
            // At least the view: a tap anywhere on it reaches the handler below, also at
            // actual size, where the flickable takes the finger for panning.
            width: Math.max(scroller.width, scroller.contentWidth)
            height: Math.max(scroller.height, scroller.contentHeight)

            TapHandler {
                // Touch has no hover: a tap shows the strip that the pointer's entry shows.
                onTapped: eventPoint => {
                    skin.lastTap = eventPoint.scenePosition
                    skin.host.tapped()
                }
            }

            VideoOutput {
                id: picture
                objectName: "screenPicture"
                x: skin.host.pictureRect.x
                y: skin.host.pictureRect.y
                width: skin.host.pictureRect.width
                height: skin.host.pictureRect.height
                fillMode: VideoOutput.Stretch
                Component.onCompleted: skin.host.videoSink = videoSink
            }
        }
    }

    HoverHandler {
        // A finger does not hover; its tap shows the strip instead.
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        // The pointer that the window system makes of a finger enters and leaves
        // where the finger lifted; that leave would hide the strip the tap showed.
        onHoveredChanged: {
            if (hovered)
                skin.host.pointerEntered()
            else if (point.scenePosition.x !== skin.lastTap.x || point.scenePosition.y !== skin.lastTap.y)
                skin.host.pointerExited()
        }
    }

    PlainText {
        objectName: "previewText"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: Theme.spacing
        visible: skin.host.previewShown
        color: Theme.textMutedOnDark
        text: qsTr("What the others see")
    }

    Rectangle {
        objectName: "pleaseWaitSign"
        anchors.centerIn: parent
        visible: skin.host.pleaseWaitShown && !skin.host.preview
        width: waitText.implicitWidth + 2 * Theme.spacingLarge
        height: Theme.touchTarget + Theme.spacing
        radius: Theme.radius
        color: Theme.surfaceRaised
        PlainText {
            id: waitText
            anchors.centerIn: parent
            color: Theme.textOnDark
            text: qsTr("Please wait: the shared screen is on its way")
        }
    }

    ScreenSharingDisplayControlsSkin {
        objectName: "screenSharingDisplayControls"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
        host: skin.host.controls
        display: skin.host
        visible: skin.host.controlsShown && !skin.host.preview
    }
}
