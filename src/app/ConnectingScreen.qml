import QtQuick
import Velmora.Controls
import Velmora.App

// The screen while the client connects and then tests the connection's speed.
StartupScreen {
    id: screen
    required property Velmora host
    objectName: "connectingScreen"
    brand: screen.host.mainConnectingIcon
    onBackgroundTapped: forceActiveFocus()

    PlainText {
        text: screen.host.state === Velmora.BandwidthTest ? qsTr("Checking your connection") : qsTr("Connecting to the meeting")
        color: Theme.textOnDark
        font.pixelSize: Theme.fontLarge
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        width: parent.width
    }
    SparkProgressBarSkin {
        objectName: "connectingProgressBar"
        host: screen.host.connectingProgressBar
        overDark: true
        visible: screen.host.state === Velmora.Connecting
        width: parent.width
    }
    SparkProgressBarSkin {
        objectName: "downloadBandwidthProgress"
        host: screen.host.downloadBandwidthProgress
        overDark: true
        visible: screen.host.state === Velmora.BandwidthTest
        width: parent.width
    }
    SparkProgressBarSkin {
        objectName: "uploadBandwidthProgress"
        host: screen.host.uploadBandwidthProgress
        overDark: true
        visible: screen.host.state === Velmora.BandwidthTest && screen.host.uploadBandwidthProgress.visible
        width: parent.width
    }
    PlainText {
        objectName: "bandwidthProgressDetails"
        text: screen.host.bandwidthProgressDetails
        visible: screen.host.state === Velmora.BandwidthTest && text.length > 0
        color: Theme.textMutedOnDark
        elide: Text.ElideNone
        width: parent.width
    }
    TouchButton {
        objectName: "btnContinueAfterBandwidth"
        text: qsTr("Continue to the meeting")
        visible: screen.host.state === Velmora.BandwidthTest && screen.host.continueAfterBandwidthVisible
        width: parent.width
        onClicked: screen.host.pressContinueAfterBandwidth()
    }
}
