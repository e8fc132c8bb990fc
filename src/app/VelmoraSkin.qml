import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.App

// The application's one view: the screen of the current top-level state, and
// the pop-up layer over everything. A screen's skin is made when its state
// comes; the controls it draws live in the host all along.
Item {
    id: skin
    required property Velmora host
    objectName: "velmora"

    Rectangle { anchors.fill: parent; color: Theme.stage }

    Loader {
        id: login
        anchors.fill: parent
        active: skin.host.state === Velmora.Login && skin.host.loginScreen !== null
        visible: active
        sourceComponent: Item {
            Rectangle { anchors.fill: parent; color: Theme.dialogSunken }
            TapHandler { onTapped: loginSkin.forceActiveFocus() }
            LoginScreenSkin { id: loginSkin; anchors.fill: parent; host: skin.host.loginScreen }
        }
    }

    Loader {
        anchors.fill: parent
        active: skin.host.state === Velmora.Connecting || skin.host.state === Velmora.BandwidthTest
        sourceComponent: Component {
            StartupScreen {
                objectName: "connectingScreen"
                anchors.fill: parent
                brand: skin.host.mainConnectingIcon
                visible: skin.host.state === Velmora.Connecting || skin.host.state === Velmora.BandwidthTest
                onBackgroundTapped: forceActiveFocus()

                PlainText {
                    text: skin.host.state === Velmora.BandwidthTest ? qsTr("Checking your connection") : qsTr("Connecting to the meeting")
                    color: Theme.textOnDark
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                SparkProgressBarSkin {
                    objectName: "connectingProgressBar"
                    host: skin.host.connectingProgressBar
                    onDark: true
                    visible: skin.host.state === Velmora.Connecting
                    Layout.fillWidth: true
                }
                SparkProgressBarSkin {
                    objectName: "downloadBandwidthProgress"
                    host: skin.host.downloadBandwidthProgress
                    onDark: true
                    visible: skin.host.state === Velmora.BandwidthTest
                    Layout.fillWidth: true
                }
                SparkProgressBarSkin {
                    objectName: "uploadBandwidthProgress"
                    host: skin.host.uploadBandwidthProgress
                    onDark: true
                    visible: skin.host.state === Velmora.BandwidthTest && skin.host.uploadBandwidthProgress.visible
                    Layout.fillWidth: true
                }
                PlainText {
                    objectName: "bandwidthProgressDetails"
                    text: skin.host.bandwidthProgressDetails
                    visible: skin.host.state === Velmora.BandwidthTest && text.length > 0
                    color: Theme.textMutedOnDark
                    elide: Text.ElideNone
                    Layout.fillWidth: true
                }
                TouchButton {
                    objectName: "btnContinueAfterBandwidth"
                    text: qsTr("Continue to the meeting")
                    visible: skin.host.state === Velmora.BandwidthTest && skin.host.continueAfterBandwidthVisible
                    Layout.fillWidth: true
                    onClicked: skin.host.pressContinueAfterBandwidth()
                }
            }
        }
    }

    Loader {
        id: meetingLoader
        objectName: "groupAppContainer"
        anchors.fill: parent
        active: skin.host.meetingSkin.toString().length > 0 && skin.host.meetingHost !== null
        visible: skin.host.state === Velmora.Connected
        Component.onCompleted: reload()
        function reload() {
            if (skin.host.meetingHost)
                setSource(skin.host.meetingSkin, { host: skin.host.meetingHost })
            else
                source = ""
        }
        Connections {
            target: skin.host
            function onMeetingHostChanged() { meetingLoader.reload() }
        }
    }

    Loader {
        anchors.fill: parent
        active: skin.host.state === Velmora.Locked
        sourceComponent: Component {
            StartupScreen {
                objectName: "lockedScreen"
                anchors.fill: parent
                visible: skin.host.state === Velmora.Locked
                iconName: "lock"
                iconColor: Theme.warning
                onBackgroundTapped: forceActiveFocus()
                PlainText {
                    text: qsTr("This meeting is locked")
                    color: Theme.textOnDark
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                PlainText {
                    objectName: "lockedText"
                    text: skin.host.lockedText
                    color: Theme.textMutedOnDark
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideNone
                    Layout.fillWidth: true
                }
                EndLinks { host: skin.host; Layout.fillWidth: true }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: skin.host.state === Velmora.Error
        sourceComponent: Component {
            StartupScreen {
                objectName: "errorScreen"
                anchors.fill: parent
                visible: skin.host.state === Velmora.Error
                iconName: "cloud_off"
                iconColor: Theme.danger
                onBackgroundTapped: forceActiveFocus()
                PlainText {
                    text: qsTr("Could not connect to the meeting")
                    color: Theme.textOnDark
                    font.pixelSize: Theme.fontLarge
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                PlainText {
                    objectName: "errorText"
                    text: skin.host.errorText
                    color: Theme.textMutedOnDark
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideNone
                    Layout.fillWidth: true
                }
                EndLinks { host: skin.host; Layout.fillWidth: true }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: skin.host.state === Velmora.Ended
        sourceComponent: Component {
            StartupScreen {
                objectName: "endedScreen"
                anchors.fill: parent
                visible: skin.host.state === Velmora.Ended
                iconName: "waving_hand"
                onBackgroundTapped: forceActiveFocus()
                PlainText {
                    objectName: "endMessage"
                    text: skin.host.endMessage
                    color: Theme.textOnDark
                    font.pixelSize: Theme.fontLarge
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideNone
                    Layout.fillWidth: true
                }
                TouchButton {
                    objectName: "btnCloseApp"
                    text: qsTr("Close")
                    Layout.fillWidth: true
                    onClicked: skin.host.pressCloseApp()
                }
            }
        }
    }

    PopUpLayerSkin { host: skin.host.popUpLayer }
}
