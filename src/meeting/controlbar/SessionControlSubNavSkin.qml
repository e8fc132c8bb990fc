import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ControlBar

// The band across the top of the stage: one panel at a time, centred, on a
// half-clear dark band. The stage moves the band; the band only draws.
Rectangle {
    id: skin
    required property SessionControlSubNav host

    objectName: "subNavigationSkin"
    implicitHeight: 100
    color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.5)
    border.color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: host.state === SessionControlSubNav.Share ? qsTr("Share")
                   : host.state === SessionControlSubNav.Mood ? qsTr("Mood") : qsTr("Audio")

    // Share
    SessionControlSubMenuSkin {
        id: shareRow
        objectName: "sharingOptionsSmallContainer"
        readonly property SharingOptionsSmall panel: skin.host.sharingOptionsSmall
        visible: skin.host.state === SessionControlSubNav.Share && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        Item {
            objectName: "btnLoadingScreenSharing"
            visible: shareRow.panel !== null && shareRow.panel.loadingShown
            implicitWidth: 100; implicitHeight: 80
            Accessible.name: qsTr("Preparing screen sharing")
            Icon { anchors.centerIn: parent; name: "hourglass_top"; size: 30; color: Theme.textMutedOnDark }
        }
        SubNavButton {
            objectName: shareRow.panel && shareRow.panel.captureApplet ? "btnInstallScreenSharingMac" : "btnInstallScreenSharing"
            visible: shareRow.panel !== null && shareRow.panel.installShown
            iconName: "download"; label: qsTr("Install Sharing")
            toolTip: qsTr("Install the program that shares your screen")
            onTapped: shareRow.panel.shareScreen()
        }
        SubNavButton {
            objectName: shareRow.panel && shareRow.panel.captureApplet ? "btnScreenMac" : "btnScreen"
            visible: shareRow.panel !== null && shareRow.panel.shareShown
            iconName: "screen_share"; label: qsTr("Screen")
            toolTip: qsTr("Share your screen")
            onTapped: shareRow.panel.shareScreen()
        }
        SubNavButton {
            objectName: "btnFlexPaper"; iconName: "slideshow"; label: qsTr("Slides")
            toolTip: qsTr("Show slides")
            onTapped: shareRow.panel.shareSlides()
        }
        SubNavButton {
            objectName: "btnYouTube"; iconName: "smart_display"; label: qsTr("Video")
            toolTip: qsTr("Share a web video")
            onTapped: shareRow.panel.shareWebVideo()
        }
        SubNavButton {
            objectName: "btnPolls"; iconName: "poll"; label: qsTr("Polls")
            toolTip: qsTr("Show or hide the polls")
            onTapped: shareRow.panel.togglePolls()
        }
    }

    // Audio
    SessionControlSubMenuSkin {
        id: audioRow
        objectName: "audioOptionSubnav"
        readonly property AudioOptionsSubnav panel: skin.host.audioOptionsSubnav
        visible: skin.host.state === SessionControlSubNav.Audio && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: volumeRow.implicitWidth + 2 * Theme.spacing
            implicitHeight: 56
            radius: Theme.radius
            color: "transparent"
            border.color: Theme.divider
            RowLayout {
                id: volumeRow
                anchors.centerIn: parent
                spacing: Theme.spacingSmall
                Icon { name: "volume_mute"; color: Theme.textMutedOnDark }
                Basic.Slider {
                    objectName: "volumeSlider"
                    from: 0; to: 100; stepSize: 1
                    implicitWidth: 160
                    implicitHeight: Theme.touchTarget
                    Accessible.name: qsTr("Volume")
                    Component.onCompleted: value = audioRow.panel ? audioRow.panel.volume : 50
                    onMoved: audioRow.panel.volume = value
                }
                Icon { name: "volume_up"; color: Theme.textMutedOnDark }
            }
        }
        SubNavButton {
            objectName: "btnAudioOptions"; iconName: "settings_voice"; label: qsTr("Audio Setup")
            onTapped: audioRow.panel.openAudioOptions()
        }
        SubNavButton {
            objectName: "btnSwitchToTelephone"; iconName: "phone"; label: qsTr("Use Phone")
            current: audioRow.panel !== null && audioRow.panel.onTelephone
            onTapped: audioRow.panel.switchToTelephone()
        }
        SubNavButton {
            objectName: "btnSwitchToMicrophone"; iconName: "headphones"; label: qsTr("Listen Online")
            current: audioRow.panel !== null && !audioRow.panel.onTelephone
            onTapped: audioRow.panel.switchToMicrophone()
        }
    }

    // Mood
    SessionControlSubMenuSkin {
        id: moodRow
        objectName: "raiseHandSubnav"
        readonly property RaiseHandSubnav panel: skin.host.raiseHandSubnav
        visible: skin.host.state === SessionControlSubNav.Mood && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        SubNavButton { objectName: "btnFine"; iconName: "sentiment_satisfied"; label: qsTr("Fine"); onTapped: moodRow.panel.setMood(0) }
        SubNavButton { objectName: "btnQuestion"; iconName: "pan_tool"; label: qsTr("Question"); onTapped: moodRow.panel.setMood(1) }
        SubNavButton { objectName: "btnYes"; iconName: "thumb_up"; label: qsTr("Yes"); onTapped: moodRow.panel.setMood(4) }
        SubNavButton { objectName: "btnNo"; iconName: "thumb_down"; label: qsTr("No"); onTapped: moodRow.panel.setMood(5) }
    }
}
