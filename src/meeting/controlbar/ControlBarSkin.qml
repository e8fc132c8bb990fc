import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ControlBar

// The control bar: the audio and webcam controls on the left, a presenter's
// tools in the middle, help, leaving and the end of the meeting on the right.
// Below the design width the buttons close up and the logo steps aside.
Rectangle {
    id: skin
    required property PL_SessionControl host
    readonly property bool presenter: host.state === PL_SessionControl.Presenter
    readonly property bool condensed: width < host.minWidthManual
    // Narrow screens (a tablet upright) keep the icons and their tips, and drop the labels.
    readonly property bool compact: width < 900
    readonly property int buttonWidth: compact ? 52 : condensed ? host.condensedButtonSize : 76
    // Two-word labels get a wider slot.
    readonly property int wideButtonWidth: compact ? buttonWidth : Math.round(buttonWidth * 1.5)

    objectName: "controlBar"
    visible: host.shown
    implicitHeight: host.shown ? 50 : 0
    color: Theme.surface
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Meeting controls")
    onCompactChanged: host.setLabelsShown(!compact)
    Component.onCompleted: {
        host.setLabelsShown(!compact)
        host.setBarItem(skin)
        host.setDockContainers(attendeeListContainer, chatContainer)
    }

    Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Theme.divider }

    // Where the layout manager parks the attendee list and the chat; the panels
    // place themselves below the bar. The list opens leftwards from the right
    // edge of its button and the chat rightwards from the left edge of its own,
    // so the two never cover each other; both stay inside the bar's width.
    function dockX(leftEdge, width) {
        return Math.max(Theme.spacingSmall, Math.min(skin.width - width - Theme.spacingSmall, leftEdge))
    }
    readonly property real toolsX: Theme.spacingSmall + presenterTools.x
    Item {
        id: attendeeListContainer
        objectName: "attendeeListContainer"
        z: 50
        width: 260
        x: skin.dockX(skin.toolsX + 2 * skin.buttonWidth - width, width)
    }
    Item {
        id: chatContainer
        objectName: "chatContainer"
        z: 50
        width: 320
        x: skin.dockX(skin.toolsX + 2 * skin.buttonWidth, width)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSmall
        anchors.rightMargin: Theme.spacingSmall
        spacing: 0

        PlainText {
            objectName: "velmoraLogo"
            visible: !skin.condensed
            text: "Velmora"
            color: Theme.textMutedOnDark
            font.pixelSize: Theme.fontLarge
            font.weight: Font.DemiBold
            Layout.rightMargin: Theme.spacing
        }
        // The talk button and its handle: over it, or a tap on it, brings up the audio options.
        Item {
            id: btnTalkContainer
            objectName: "btnTalkContainer"
            Layout.preferredWidth: skin.buttonWidth + 22
            Layout.preferredHeight: 48
            Accessible.name: skin.host.talkContainerToolTip
            HoverHandler { onHoveredChanged: if (hovered) skin.host.talkContainerHovered() }
            TooltipArea {
                anchors.fill: parent
                text: skin.host.talkContainerToolTip
            }
            BarButton {
                id: talk
                bar: skin.host
                button: skin.host.btnTalk
                buttonWidth: skin.buttonWidth
                faceComponent: Component {
                    // Unbound, as Qt 6.4's Loader refuses components bound to their file: the QML tools take the engine's word for the ids reached from here.
                    TalkButtonSkin { host: skin.host.btnTalk; activityLevel: skin.host.talkActivityLevel } // qmllint disable unqualified
                }
                width: skin.buttonWidth
                height: 48
            }
            Item {
                objectName: "btnAudioMore"
                x: talk.width - 8
                width: 30
                height: 48
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Audio options")
                Icon { anchors.centerIn: parent; name: "expand_less"; color: Theme.textMutedOnDark }
                ButtonTapHandler { onClicked: skin.host.talkContainerHovered() }
            }
        }
        BarButton { bar: skin.host; button: skin.host.btnSpeakers; buttonWidth: skin.buttonWidth }
        BarButton { bar: skin.host; button: skin.host.btnPhone; buttonWidth: skin.buttonWidth }
        Loader {
            objectName: "fsIndicatorHolder"
            active: skin.host.fsIndicator !== null
            Layout.preferredWidth: active ? Theme.touchTarget : 0
            Layout.preferredHeight: Theme.touchTarget
            Component.onCompleted: if (active) setSource(skin.host.fsIndicatorSkin, { host: skin.host.fsIndicator })
        }
        BarButton { bar: skin.host; button: skin.host.btnWebcam; buttonWidth: skin.buttonWidth }
        BottomSkinnableContainerSkin {
            objectName: "moodFrame"
            visible: !skin.presenter && skin.host.compMoodSetting !== null
            Layout.preferredWidth: skin.buttonWidth + 8
            Layout.leftMargin: Theme.spacingSmall
            BarButton {
                anchors.centerIn: parent
                bar: skin.host
                button: skin.host.compMoodSetting
                buttonWidth: skin.buttonWidth
                width: skin.buttonWidth
                height: 48
            }
        }

        // Those without the record button still see that the meeting is recorded.
        AttendeeRecordingIndicator {
            id: recordingIndicator
            objectName: "recordingIndicator"
            visible: !skin.presenter && skin.host.meetingRecorded
            host: skin.host.recordingIndicator
            Layout.leftMargin: Theme.spacing
            Rectangle { width: 8; height: 8; radius: 4; color: Theme.recording }
        }
        // A tap shows what hovering shows.
        Connections {
            target: skin.host.recordingIndicator
            function onClicked() {
                recordingIndicator.tooltip.showAt(Qt.point(recordingIndicator.width / 2, recordingIndicator.height / 2))
            }
        }

        Item { Layout.fillWidth: true }

        RowLayout {
            id: presenterTools
            spacing: 0
            Repeater {
                model: skin.presenter ? [skin.host.btnShare, skin.host.btnAttendees, skin.host.btnChat,
                                         skin.host.btnRecord, skin.host.btnInvite, skin.host.btnShowMeetingAudioStates] : []
                BarButton {
                    required property var modelData
                    bar: skin.host // qmllint disable unqualified
                    button: modelData
                    buttonWidth: modelData === skin.host.btnShowMeetingAudioStates ? skin.wideButtonWidth : skin.buttonWidth // qmllint disable unqualified
                }
            }
        }

        Item { Layout.fillWidth: true }

        BarButton { bar: skin.host; button: skin.host.btnHelp; buttonWidth: skin.buttonWidth }
        BarButton { bar: skin.host; button: skin.host.btnExit; buttonWidth: skin.buttonWidth }
        BarButton {
            visible: skin.presenter
            bar: skin.host
            button: skin.presenter ? skin.host.btnEndMeeting : null
            buttonWidth: skin.wideButtonWidth
        }
    }
}
