import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.WebVideo

// The shared web video on the stage: the player, and below it the link entry
// for presenters or a line for viewers. A presenter whose player another
// presenter holds sees its controls locked, with a note why.
Rectangle {
    id: skin
    required property YouTubeManager host
    readonly property bool presenter: host.state === YouTubeManager.Presenter
    objectName: "youTubeManager"
    color: Theme.stage

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 80
            Layout.minimumHeight: 60

            EmbeddedVideoPlayerSkin {
                id: player
                objectName: "objYouTubePlayer"
                anchors.fill: parent
                host: skin.host.player
                opacity: skin.host.playerShown ? 1 : 0
            }
            HoverHandler {
                enabled: skin.presenter
                onHoveredChanged: if (hovered) skin.host.pointerOntoPlayer()
            }
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacingSmall
                visible: !skin.host.videoLoaded
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "smart_display"
                    size: 48
                    color: Theme.textMutedOnDark
                }
                PlainText {
                    objectName: "noVideo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: skin.presenter ? qsTr("Paste the link of a video below to share it")
                                         : qsTr("The presenter is choosing a video")
                    color: Theme.textMutedOnDark
                }
            }
        }

        RowLayout {
            objectName: "controlLocked"
            Layout.fillWidth: true
            visible: skin.presenter && skin.host.videoLoaded && !skin.host.player.controlsEnabled
            spacing: Theme.spacingSmall
            Icon { name: "lock"; color: Theme.attention }
            PlainText {
                Layout.fillWidth: true
                text: qsTr("Another presenter is using the player")
                color: Theme.textOnDark
            }
        }

        // The link entry comes with the panel's first presenter state.
        Loader {
            id: presenterControl
            readonly property YouTubePresenterControl control: skin.host.presenterControl
            objectName: "presenterControl"
            Layout.fillWidth: true
            visible: skin.presenter && control !== null
            onControlChanged: if (control) setSource("YouTubePresenterControlSkin.qml", { host: control })
            Component.onCompleted: if (control) setSource("YouTubePresenterControlSkin.qml", { host: control })
            // The panel's own move effect, while a video loads.
            Behavior on y {
                enabled: presenterControl.control !== null && presenterControl.control.moveAnimated
                NumberAnimation { duration: Theme.durationSlow; easing.type: Easing.OutCubic }
            }
        }

        PlainText {
            objectName: "viewerGroup"
            Layout.fillWidth: true
            visible: !skin.presenter && skin.host.videoLoaded
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("The presenter plays this video for everybody")
            color: Theme.textMutedOnDark
            font.pixelSize: Theme.fontSmall
        }
    }
}
