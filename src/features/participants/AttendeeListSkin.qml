pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Velmora.Controls
import Velmora.Participants

// The attendee list panel: its title and switches, then one row a
// participant. Presenters get the privacy switch and the meeting options.
Rectangle {
    id: skin
    required property AttendeeList host

    objectName: "attendeeList"
    visible: !host.hidden
    color: Theme.surface
    border.color: Theme.divider
    implicitWidth: 320
    implicitHeight: 480
    clip: true
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Attendees")

    // The sound of a change to the list, when it is switched on: each change starts
    // one, without waiting for the one before, up to four at a time.
    SoundEffect { id: sound0; source: "qrc:/Velmora/Participants/attendee.wav" }
    SoundEffect { id: sound1; source: sound0.source }
    SoundEffect { id: sound2; source: sound0.source }
    SoundEffect { id: sound3; source: sound0.source }
    Connections {
        target: skin.host
        property int next: 0
        function onNotifySound() {
            const sounds = [sound0, sound1, sound2, sound3]
            sounds[next].play()
            next = (next + 1) % sounds.length
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingSmall
        spacing: Theme.spacingSmall

        // The switches move under the title where the panel is too narrow for both.
        GridLayout {
            id: header
            Layout.fillWidth: true
            columns: titleText.implicitWidth + switches.implicitWidth + columnSpacing <= width ? 2 : 1
            rowSpacing: 0
            PlainText {
                id: titleText
                objectName: "titleText"
                text: qsTr("Attendees (%1)").arg(skin.host.rows.count)
                color: Theme.textOnDark
                font.weight: Font.DemiBold
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.touchTarget
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                id: switches
                // The header's own switch: dimmed while off, bright while on.
                ModuleHeaderSmallToggleButton {
                    objectName: "btnSoundNotification"
                    width: Theme.touchTarget
                    height: Theme.touchTarget
                    host: ControlButton {
                        toggles: true
                        selected: skin.host.soundNotificationOn
                        icon: selected ? "notifications_active" : "notifications_off"
                        label: qsTr("Sound on attendee changes")
                        toolTip: selected ? qsTr("A sound plays when someone joins or leaves.")
                                          : qsTr("Play a sound when someone joins or leaves.")
                        onClicked: skin.host.pressSoundNotification(selected)
                    }
                }
                TouchButton {
                    objectName: "btnPresenterOnly"
                    visible: skin.host.isPresenter
                    kind: TouchButton.Kind.Quiet
                    overDark: true
                    iconName: skin.host.isPrivate ? "visibility_off" : "visibility"
                    Accessible.name: skin.host.isPrivate ? qsTr("List shown to presenters only")
                                                         : qsTr("List shown to everyone")
                    onClicked: skin.host.pressPresenterOnly()
                }
                TouchButton {
                    objectName: "meetingAudioState"
                    visible: skin.host.isPresenter
                    kind: TouchButton.Kind.Quiet
                    overDark: true
                    iconName: "tune"
                    Accessible.name: qsTr("Meeting options")
                    onClicked: skin.host.pressMeetingOptions()
                }
            }
        }

        // Wraps onto a second line in a narrow panel.
        Flow {
            objectName: "attendeeCounts"
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            PlainText { text: qsTr("%1 presenting").arg(skin.host.presenterCount); color: Theme.textMutedOnDark }
            PlainText { text: qsTr("%1 attending").arg(skin.host.attendeeCount); color: Theme.textMutedOnDark }
            PlainText { text: qsTr("%1 by phone").arg(skin.host.telephoneCount); color: Theme.textMutedOnDark }
        }
        PlainText {
            objectName: "meetingAudioStateLabel"
            visible: skin.host.isPresenter
            text: [qsTr("Everyone unmuted"), qsTr("Questions and answers"), qsTr("Listen only")][skin.host.audioMode - 1]
                  ?? qsTr("Everyone unmuted")
            color: Theme.textMutedOnDark
            Layout.fillWidth: true
        }

        ListView {
            id: userList
            objectName: "plUserList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: skin.host.rows
            reuseItems: true
            delegate: AttendeeRowSkin {
                id: row
                width: ListView.view.width
                list: skin.host
                // Only a row the person is looking at is held in place.
                onShifted: (by) => {
                    const before = row.y - by
                    if (before + row.height > userList.contentY && before < userList.contentY + userList.height)
                        userList.scrollBy(by)
                }
                onOptionsShown: userList.revealSelected()
                // Taken back into use, maybe for the same participant: where it stood before says nothing.
                ListView.onReused: row.placedAt = NaN
            }

            // What the rows ask for is done once they are laid out, never from inside that.
            property real scrollPending: 0
            property bool revealPending: false
            function scrollBy(by) {
                scrollPending += by
                settle.restart()
            }
            // Open options stay on view: when they open below the last row, and
            // when their participant's row moves as the list re-sorts.
            function revealSelected() {
                revealPending = true
                settle.restart()
            }
            Timer {
                id: settle
                interval: 0
                onTriggered: {
                    if (userList.scrollPending !== 0) {
                        const last = Math.max(userList.originY, userList.originY + userList.contentHeight - userList.height)
                        userList.contentY = Math.min(last, Math.max(userList.originY, userList.contentY + userList.scrollPending))
                        userList.scrollPending = 0
                    }
                    if (userList.revealPending && skin.host.selectedIndex >= 0) {
                        // Measured with the rows as they now are, the options' row included.
                        userList.forceLayout()
                        userList.positionViewAtIndex(skin.host.selectedIndex, ListView.Contain)
                    }
                    userList.revealPending = false
                }
            }
            Connections {
                target: skin.host
                function onSelectedIndexChanged() { userList.revealSelected() }
            }
            // Scrolling the list away closes them, as a tap elsewhere would.
            onMovementStarted: skin.host.clearSelection()
        }
    }
}
