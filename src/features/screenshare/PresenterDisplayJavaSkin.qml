import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Velmora.Controls
import Velmora.ScreenShare

// The capture applet's presenter side: where the share stands, the notices,
// the stop and tips buttons and the switch of the spoken notices.
Rectangle {
    id: skin
    required property PresenterDisplayJava host

    objectName: "presenterDisplayJavaSkin"
    color: Theme.stage
    readonly property bool sharing: skin.host.sharing

    // The notice being spoken; a new one cuts it off.
    SoundEffect {
        id: notice
    }
    Connections {
        target: skin.host
        function onPlaySound(sound) { notice.stop(); notice.source = sound; notice.play() }
        function onStopSound() { notice.stop() }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 560)
        spacing: Theme.spacingLarge

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: skin.sharing ? "screen_share" : "desktop_windows"
            size: 72
            color: skin.sharing ? Theme.accent : Theme.textMutedOnDark
        }
        PlainText {
            objectName: "sharingHeadline"
            Layout.fillWidth: true
            visible: skin.sharing
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textOnDark
            font.pixelSize: Theme.fontLarge
            text: skin.host.windowName.length > 0 ? qsTr("You are sharing %1").arg(skin.host.windowName)
                                                  : qsTr("You are sharing your screen")
        }
        PlainText {
            objectName: "statusLine"
            Layout.fillWidth: true
            visible: !skin.sharing
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textOnDark
            font.pixelSize: Theme.fontLarge
            text: skin.host.statusLine
        }
        PlainText {
            objectName: "stateDescription"
            Layout.fillWidth: true
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textMutedOnDark
            text: skin.host.stateDescription
        }
        RowLayout {
            objectName: "sharingGroup"
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacing
            TouchButton {
                objectName: "btnStopScreenSharing"
                visible: skin.sharing
                kind: TouchButton.Kind.Danger
                iconName: "stop_screen_share"
                text: qsTr("Stop sharing")
                onClicked: skin.host.pressStop()
            }
            TouchButton {
                objectName: "btnTips"
                kind: TouchButton.Kind.Secondary
                overDark: true
                iconName: "help_outline"
                text: qsTr("Tips")
                onClicked: skin.host.pressTips()
            }
            TouchButton {
                objectName: "stateVoiceNoticationToggleButton"
                kind: TouchButton.Kind.Quiet
                overDark: true
                iconName: skin.host.voiceNoticesSilenced ? "volume_off" : "volume_up"
                Accessible.name: skin.host.voiceNoticesSilenced ? qsTr("Speak the notices") : qsTr("Silence the notices")
                onClicked: skin.host.toggleVoiceNotices()
            }
        }
    }
}
