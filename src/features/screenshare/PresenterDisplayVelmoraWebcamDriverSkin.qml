import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ScreenShare

// The capture driver's presenter side: a line on where the share stands,
// or, while sharing, the local preview of what is shared and the stop button.
Rectangle {
    id: skin
    required property PresenterDisplayVelmoraWebcamDriver host

    objectName: "presenterDisplayVelmoraWebcamDriverSkin"
    color: Theme.stage
    readonly property bool sharing: skin.host.sharing

    ColumnLayout {
        objectName: "messageGroup"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 560)
        visible: !skin.sharing
        spacing: Theme.spacingLarge
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "desktop_windows"
            size: 72
            color: Theme.textMutedOnDark
        }
        PlainText {
            objectName: "statusLine"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textOnDark
            font.pixelSize: Theme.fontLarge
            text: skin.host.statusLine
        }
    }

    ColumnLayout {
        objectName: "sharingGroup"
        anchors.fill: parent
        anchors.margins: Theme.spacing
        visible: skin.sharing
        spacing: Theme.spacing
        ScreenShareDisplaySkin {
            objectName: "presenterPreview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            host: skin.host.presenterPreview
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacing
            PlainText {
                objectName: "stateDescription"
                color: Theme.textOnDark
                text: skin.host.stateDescription
            }
            TouchButton {
                objectName: "btnStopScreenSharing"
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
        }
    }
}
