import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Participants

// One participant: name, mood, marks and the mute button; a tap on the row
// reveals the presenter's options (promote or demote, reset the mood, remove).
Rectangle {
    id: row
    required property AttendeeList list
    required property int index
    required property double uniqueID
    required property string displayName
    required property string nameToolTip
    required property string moodIcon
    required property bool showingMood
    required property bool badJava
    required property bool screenSharing
    required property bool webcam
    required property string muteIcon
    required property string muteToolTip
    required property bool muteEnabled
    property bool selected: false

    objectName: "attendeeRow_" + index
    implicitHeight: Theme.touchTarget + (options.visible ? Theme.touchTarget : 0)
    color: selected || hover.hovered ? Theme.surfaceHover : "transparent"
    radius: Theme.radiusSmall
    Accessible.role: Accessible.ListItem
    Accessible.name: displayName

    HoverHandler { id: hover }
    TapHandler { onTapped: row.selected = !row.selected }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSmall
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.touchTarget
            spacing: Theme.spacingSmall
            PlainText {
                objectName: "labelDisplay"
                text: row.displayName
                color: Theme.textOnDark
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                Layout.fillWidth: true
                // A long name in full, under the label.
                TooltipArea {
                    active: row.nameToolTip.length > 0
                    text: row.nameToolTip
                    plain: true
                    direction: "top left"
                    offsetY: 20
                }
            }
            Icon { objectName: "icon"; visible: row.showingMood; name: row.moodIcon; color: Theme.attention }
            Icon { objectName: "imgNoJava"; visible: row.badJava; name: "warning"; color: Theme.warning }
            Icon { objectName: "isScreenSharing"; visible: row.screenSharing; name: "screen_share"; color: Theme.textMutedOnDark }
            Icon { objectName: "broadcastingCamera"; visible: row.webcam; name: "videocam"; color: Theme.textMutedOnDark }
            TouchButton {
                objectName: "btnMute"
                kind: TouchButton.Kind.Quiet
                overDark: true
                enabled: row.muteEnabled
                iconName: row.muteIcon
                Accessible.name: row.muteToolTip.replace(/<[^>]*>/g, " ")
                onClicked: row.list.pressMute(row.uniqueID)
                // What the muting state is and what a tap does.
                TooltipArea { text: row.muteToolTip }
            }
        }
        RowLayout {
            id: options
            objectName: "options"
            visible: row.selected && row.list.isPresenter
            Layout.preferredHeight: visible ? Theme.touchTarget : 0
            spacing: Theme.spacingSmall
            TouchButton {
                objectName: "btnPromote"; kind: TouchButton.Kind.Quiet; overDark: true; iconName: "person"
                Accessible.name: qsTr("Make presenter or attendee")
                onClicked: row.list.pressPromote(row.uniqueID)
            }
            TouchButton {
                objectName: "btnResetMood"; kind: TouchButton.Kind.Quiet; overDark: true; iconName: "sentiment_neutral"
                Accessible.name: qsTr("Reset mood")
                onClicked: row.list.pressResetMood(row.uniqueID)
            }
            TouchButton {
                objectName: "btnDisconnect"; kind: TouchButton.Kind.Quiet; overDark: true; iconName: "person_remove"
                Accessible.name: qsTr("Remove from the meeting")
                onClicked: row.list.pressDisconnect(row.uniqueID)
            }
        }
    }
}
