import QtQuick
import QtMultimedia
import Velmora.Controls
import Velmora.Webcams

// One webcam tile: the seat's picture, a quiet sign when there is none, and
// the participant's name. Small tiles show the name while a pointer rests on
// them or after a tap, so touch reveals what hovering does.
Rectangle {
    id: skin
    required property ParticipantDisplay host
    property bool tapped: false
    readonly property bool nameRevealed: !skin.host.small || hover.hovered || skin.tapped
    readonly property string seat: skin.host.seat
    // "width x height" of the seat's last picture; empty before the first.
    readonly property string pictureSize: skin.host.pictureSize.width > 0
        ? skin.host.pictureSize.width + "x" + skin.host.pictureSize.height : ""

    objectName: "webcamTile"
    color: Theme.surfaceRaised
    radius: Theme.radiusSmall
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Webcam of %1").arg(skin.host.displayName)

    VideoOutput {
        id: picture
        objectName: "uiComponentWebCamera"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        visible: skin.host.pictureShown
        // The tile forgets the surface by itself when it goes.
        Component.onCompleted: skin.host.videoSink = picture.videoSink
    }

    Icon {
        objectName: "noWebcamImage"
        name: "videocam_off"
        size: Math.min(skin.width, skin.height) / 4
        color: Theme.textMutedOnDark
        anchors.centerIn: parent
        visible: !skin.host.pictureShown
    }

    Rectangle {
        objectName: "userNameGroup"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: name.implicitHeight + 2 * Theme.spacingSmall
        color: Theme.scrim
        visible: skin.nameRevealed && skin.host.displayName.length > 0

        PlainText {
            id: name
            objectName: "lblUserName"
            anchors.fill: parent
            anchors.margins: Theme.spacingSmall
            text: skin.host.displayName
            color: Theme.textOnDark
            font.pixelSize: skin.host.small ? Theme.fontSmall : Theme.fontBody
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            verticalAlignment: Text.AlignVCenter
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        onTapped: skin.tapped = !skin.tapped
    }
}
