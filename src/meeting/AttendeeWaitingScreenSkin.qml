import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The greeting while the meeting screen gets ready: the backdrop and a card
// with the meeting's details as the server wrote them.
Item {
    id: skin
    required property AttendeeWaitingScreen host
    objectName: "attendeeWaitingScreen"
    opacity: host.visible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Theme.durationSlow } }

    MeetingBackdrop {
        anchors.fill: parent
        backgroundSource: skin.host.backgroundSource
        logoSource: skin.host.logoSource
        backgroundBlur: 10
        logoBlur: 0
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 560)
        height: card.implicitHeight + 2 * Theme.spacingLarge
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
        Accessible.role: Accessible.Pane
        Accessible.name: qsTr("Waiting for the meeting")

        ColumnLayout {
            id: card
            anchors { fill: parent; margins: Theme.spacingLarge }
            spacing: Theme.spacing
            PlainText {
                objectName: "lblWaiting"
                text: qsTr("You are in. The meeting starts in a moment.")
                color: Theme.textMutedOnDark
                font.pixelSize: Theme.fontSmall
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "lblTitle"
                text: skin.host.info.meetingTitle
                color: Theme.textOnDark
                font.pixelSize: Theme.fontHeadline
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "lblPresenter"
                text: skin.host.info.presenterName.length > 0 ? qsTr("Hosted by %1").arg(skin.host.info.presenterName) : ""
                visible: text.length > 0
                color: Theme.textOnDark
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "lblDate"
                text: skin.host.info.meetingWhen
                visible: text.length > 0
                color: Theme.textMutedOnDark
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "lblMeetingWelcomeMessage"
                text: skin.host.info.welcomeMessage
                visible: text.length > 0
                color: Theme.textOnDark
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
