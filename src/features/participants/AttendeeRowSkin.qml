import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Participants

// One participant: name, mood, marks and the mute button; a tap on the row
// reveals the presenter's options (promote or demote, reset the mood, remove).
// A gesture acts on the participant who was under the finger when it went
// down, and that row holds its place on screen while the list re-sorts.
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
    readonly property bool selected: uniqueID !== 0 && list.selectedID === uniqueID
    // The participant under the finger when it went down, 0 before any.
    property double pressedID: 0
    // Where the row last stood in the list; NaN until it has been placed.
    property real placedAt: NaN

    function target() { return pressedID !== 0 ? pressedID : uniqueID }
    // The row was laid out `by` pixels lower than it stood, while held.
    signal shifted(real by)
    signal optionsShown()

    objectName: "attendeeRow_" + index
    implicitHeight: Theme.touchTarget + (options.visible ? Theme.touchTarget : 0)
    color: selected || hover.hovered ? Theme.surfaceHover : "transparent"
    radius: Theme.radiusSmall
    Accessible.role: Accessible.ListItem
    Accessible.name: displayName

    HoverHandler { id: hover }
    TapHandler { onTapped: row.list.pressRow(row.target()) }
    // Sees every press on the row, its buttons' included, without taking it from them.
    PointHandler {
        id: finger
        onActiveChanged: if (active) row.pressedID = row.uniqueID
    }
    onUniqueIDChanged: {
        if (!finger.active)
            pressedID = 0
        placedAt = NaN
    }
    // A row with a finger on it or its options open asks the list to keep it
    // where the person sees it when rows come, go or move above it.
    onYChanged: {
        const moved = y - placedAt
        placedAt = y
        if (!isNaN(moved) && moved !== 0 && (finger.active || selected))
            shifted(moved)
    }
    // Options that open below the last row on view push it past the list's end.
    onHeightChanged: if (selected) optionsShown()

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
                onClicked: row.list.pressMute(row.target())
                // What the muting state is and what a tap does.
                TooltipArea { text: row.muteToolTip; direction: "top left"; offsetX: -8; offsetY: 28 }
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
                onClicked: row.list.pressPromote(row.target())
            }
            TouchButton {
                objectName: "btnResetMood"; kind: TouchButton.Kind.Quiet; overDark: true; iconName: "sentiment_neutral"
                Accessible.name: qsTr("Reset mood")
                onClicked: row.list.pressResetMood(row.target())
            }
            TouchButton {
                objectName: "btnDisconnect"; kind: TouchButton.Kind.Quiet; overDark: true; iconName: "person_remove"
                Accessible.name: qsTr("Remove from the meeting")
                onClicked: row.list.pressDisconnect(row.target())
            }
        }
    }
}
