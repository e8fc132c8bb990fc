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
    RowLayout {
        objectName: "sharingOptionsSmallContainer"
        readonly property SharingOptionsSmall panel: skin.host.sharingOptionsSmall
        visible: skin.host.state === SessionControlSubNav.Share && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        Item {
            objectName: "btnLoadingScreenSharing"
            visible: parent.panel !== null && parent.panel.loadingShown
            implicitWidth: 100; implicitHeight: 80
            Accessible.name: qsTr("Preparing screen sharing")
            Icon { anchors.centerIn: parent; name: "hourglass_top"; size: 30; color: Theme.textMutedOnDark }
        }
        SubNavButton {
            objectName: parent.panel && parent.panel.captureApplet ? "btnInstallScreenSharingMac" : "btnInstallScreenSharing"
            visible: parent.panel !== null && parent.panel.installShown
            iconName: "download"; label: qsTr("Install Sharing")
            onTapped: parent.panel.shareScreen()
        }
        SubNavButton {
            objectName: parent.panel && parent.panel.captureApplet ? "btnScreenMac" : "btnScreen"
            visible: parent.panel !== null && parent.panel.shareShown
            iconName: "screen_share"; label: qsTr("Screen")
            onTapped: parent.panel.shareScreen()
        }
        SubNavButton {
            objectName: "btnFlexPaper"; iconName: "slideshow"; label: qsTr("Slides")
            onTapped: parent.panel.shareSlides()
        }
        SubNavButton {
            objectName: "btnYouTube"; iconName: "smart_display"; label: qsTr("Video")
            onTapped: parent.panel.shareWebVideo()
        }
        SubNavButton {
            objectName: "btnPolls"; iconName: "poll"; label: qsTr("Polls")
            onTapped: parent.panel.togglePolls()
        }
    }

    // Audio
    RowLayout {
        id: audioRow
        objectName: "audioOptionSubnav"
        readonly property AudioOptionsSubnav panel: skin.host.audioOptionsSubnav
        visible: skin.host.state === SessionControlSubNav.Audio && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        Rectangle {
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
            onTapped: parent.panel.openAudioOptions()
        }
        SubNavButton {
            objectName: "btnSwitchToTelephone"; iconName: "phone"; label: qsTr("Use Phone")
            current: parent.panel !== null && parent.panel.onTelephone
            onTapped: parent.panel.switchToTelephone()
        }
        SubNavButton {
            objectName: "btnSwitchToMicrophone"; iconName: "headphones"; label: qsTr("Listen Online")
            current: parent.panel !== null && !parent.panel.onTelephone
            onTapped: parent.panel.switchToMicrophone()
        }
    }

    // Mood
    RowLayout {
        objectName: "raiseHandSubnav"
        readonly property RaiseHandSubnav panel: skin.host.raiseHandSubnav
        visible: skin.host.state === SessionControlSubNav.Mood && panel !== null
        anchors.centerIn: parent
        spacing: Theme.spacingSmall
        SubNavButton { objectName: "btnFine"; iconName: "sentiment_satisfied"; label: qsTr("Fine"); onTapped: parent.panel.setMood(0) }
        SubNavButton { objectName: "btnQuestion"; iconName: "pan_tool"; label: qsTr("Question"); onTapped: parent.panel.setMood(1) }
        SubNavButton { objectName: "btnYes"; iconName: "thumb_up"; label: qsTr("Yes"); onTapped: parent.panel.setMood(4) }
        SubNavButton { objectName: "btnNo"; iconName: "thumb_down"; label: qsTr("No"); onTapped: parent.panel.setMood(5) }
    }
}
