import QtQuick
import QtQuick.Layouts
import Velmora.Controls

// Every control of the interface layer on one 1280 × 800 meeting screen, for
// the screenshot a designer looks at.
Rectangle {
    id: gallery
    required property Spinner spinner
    required property CustomTooltip tipBelow
    required property CustomTooltip tipBeside

    color: Theme.stage

    // The control bar.
    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: Theme.surface
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.divider }

        RowLayout {
            id: barRow
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing
            spacing: 2

            SessionControlToggleButton { id: talk; iconImage: "mic_off"; label: "Mic"; toolTip: "Muted" }
            SessionControlToggleButtonSkin { host: talk }
            SessionControlToggleButton { id: speakers; iconImage: "volume_up"; label: "Speakers"; selected: true }
            SessionControlToggleButtonSkin { host: speakers }
            SessionControlToggleButton { id: phone; iconImage: "call"; label: "Phone" }
            SessionControlToggleButtonSkin { host: phone }
            SessionControlToggleButton { id: cam; iconImage: "videocam"; label: "Cam"; hovered: true }
            SessionControlToggleButtonSkin { host: cam }
            BlackLine { Layout.preferredWidth: 1; Layout.preferredHeight: 28; Layout.leftMargin: 6; Layout.rightMargin: 6 }
            SessionControlToggleButton { id: share; iconImage: "screen_share"; label: "Share" }
            SessionControlToggleButtonSkin { host: share }
            SessionControlToggleButton { id: attendees; iconImage: "group"; label: "Attendees"; notificationCount: 12 }
            SessionControlToggleButtonSkin { host: attendees }
            SessionControlToggleButton { id: chat; iconImage: "chat_bubble_outline"; label: "Chat"; notificationCount: 3; selected: true }
            SessionControlToggleButtonSkin { id: chatSkin; host: chat }
            SessionControlToggleButton { id: record; iconImage: "fiber_manual_record"; label: "Record"; showAttentionCircle: true }
            SessionControlToggleButtonSkin { host: record }
            SessionControlButton { id: invite; iconImage: "person_add"; label: "Invite" }
            SessionControlButtonSkin { host: invite }
            SessionControlButton { id: options; iconImage: "tune"; label: "Meeting<br/>Options"; enabled: false }
            SessionControlButtonSkin { host: options }
            Item { Layout.fillWidth: true }
            SessionControlButton { id: help; iconImage: "help_outline"; label: "Help" }
            SessionControlButtonSkin { host: help }
            SessionControlButton { id: exit; iconImage: "logout"; label: "Exit" }
            SessionControlButtonSkin { host: exit }
            SessionControlButton { id: end; iconImage: "call_end"; label: "End Meeting"; glowFilterColor: Theme.danger }
            SessionControlButtonSkin { host: end }
        }
    }
    CustomTooltipSkin {
        host: gallery.tipBelow
        // Placed as its host places it: centred, 48 below the button's top.
        x: barRow.x + chatSkin.x + chatSkin.width / 2 - width / 2
        y: bar.y + barRow.y + chatSkin.y + 48
        z: 5
    }

    // The attendee list: rows in a list skin with their buttons.
    Rectangle {
        id: listPanel
        x: 24; y: 96
        width: 360; height: 400
        radius: Theme.radius
        color: Theme.surface
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacingSmall
            RowLayout {
                id: header
                Layout.fillWidth: true
                PlainText { text: "Attendees (4)"; color: Theme.textOnDark; font.weight: Font.DemiBold; Layout.fillWidth: true }
                ControlButton { id: collapse; icon: "chevron_left"; toggles: true; toolTip: "Hide the attendee list" }
                ModuleHeaderSmallToggleButton { id: collapseSkin; host: collapse }
                ControlButton { id: pin; icon: "push_pin"; toggles: true; selected: true }
                ModuleHeaderSmallToggleButton { host: pin }
            }
            BlackLine { Layout.fillWidth: true; Layout.preferredHeight: 1 }
            ListSkin {
                Layout.fillWidth: true
                Layout.fillHeight: true
                borderVisible: true
                model: ListModel {
                    ListElement { name: "Ada Okafor"; muted: false; hand: true }
                    ListElement { name: "Jonas Lindqvist"; muted: true; hand: false }
                    ListElement { name: "Mei Tanaka <b>(guest)</b>"; muted: true; hand: false }
                    ListElement { name: "Rafael Duarte"; muted: false; hand: false }
                }
                delegate: Item {
                    id: row
                    required property string name
                    required property bool muted
                    required property bool hand
                    width: ListView.view.width
                    height: 48
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacing
                        anchors.rightMargin: Theme.spacing
                        spacing: Theme.spacing
                        Rectangle {
                            width: 28; height: 28; radius: 14
                            color: Theme.surfaceRaised
                            PlainText { anchors.centerIn: parent; text: row.name.charAt(0); color: Theme.textOnDark; font.pixelSize: Theme.fontSmall }
                        }
                        PlainText { text: row.name; color: Theme.textOnDark; Layout.fillWidth: true; wrapMode: Text.NoWrap }
                        ControlButton { id: handButton; icon: "front_hand"; enabled: row.hand }
                        AttendeeListButton { host: handButton; Layout.preferredWidth: 28 }
                        ControlButton { id: camButton; icon: "videocam" }
                        AttendeeListButton { host: camButton; Layout.preferredWidth: 28 }
                        ControlButton { id: muteButton; icon: row.muted ? "mic_off" : "mic" }
                        AttendeeListMuteButton { host: muteButton; Layout.preferredWidth: 28 }
                    }
                    BlackLine { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1 }
                }
            }
            RowLayout {
                spacing: Theme.spacing
                ControlButton { id: recording; label: "Recording"; toolTip: "This meeting is being recorded." }
                AttendeeRecordingIndicator {
                    host: recording
                    backgroundColor: Theme.surfaceRaised
                    Rectangle { width: 8; height: 8; radius: 4; color: Theme.recording }
                }
                LinkButton { id: audioLink; label: "Join the audio by phone"; icon: "call" }
                LinkButtonSkin { host: audioLink; darkGround: true }
            }
        }
    }
    CustomTooltipSkin {
        host: gallery.tipBeside
        x: listPanel.x + Theme.spacing + header.x + collapseSkin.x + collapseSkin.width + 4
        y: listPanel.y + Theme.spacing + header.y + collapseSkin.y + collapseSkin.height / 2 - height / 2
        z: 5
    }

    // The shared-screen controls and the activity indicator.
    Rectangle {
        x: 408; y: 96
        width: 480; height: 400
        radius: Theme.radius
        color: Theme.surface
        PlainText { x: Theme.spacing; y: Theme.spacing; text: "Shared screen"; color: Theme.textMutedOnDark; font.pixelSize: Theme.fontSmall }
        Column {
            anchors.centerIn: parent
            spacing: Theme.spacing
            SpinnerSkin { host: gallery.spinner; anchors.horizontalCenter: parent.horizontalCenter }
            PlainText { text: "Waiting for the presenter's screen…"; color: Theme.textMutedOnDark; anchors.horizontalCenter: parent.horizontalCenter }
        }
        Rectangle {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Theme.spacing }
            width: tools.implicitWidth + 2 * Theme.spacing
            height: 44
            radius: 22
            color: Theme.surfaceRaised
            Row {
                id: tools
                anchors.centerIn: parent
                spacing: Theme.spacingLarge
                ControlButton { id: fit; icon: "fit_screen"; toggles: true; selected: true }
                ScreenSharingControlButton { host: fit }
                ControlButton { id: actual; icon: "crop_free"; toggles: true }
                ScreenSharingControlButton { host: actual }
                ControlButton { id: full; icon: "fullscreen"; toggles: true }
                ScreenSharingControlButton { host: full }
                ControlButton { id: off; icon: "zoom_in"; enabled: false }
                ScreenSharingControlButton { host: off }
            }
        }
    }

    // A light dialog with the meeting options and the chat input.
    DialogFrame {
        x: 912; y: 96
        width: 344
        title: "Meeting Options"
        ControlButton { id: allowChat; label: "Allow attendees to chat"; toggles: true; selected: true }
        MeetingOptionsCheckbox { host: allowChat }
        ControlButton { id: allowList; label: "Show the attendee list"; toggles: true }
        MeetingOptionsCheckbox { host: allowList }
        ControlButton { id: locked; label: "Everyone can share"; toggles: true; selected: true; enabled: false }
        MeetingOptionsCheckbox { host: locked }
        PromptingTextInput { id: message; prompt: "Type your message here" }
        PromptingTextInputSkin { host: message; Layout.fillWidth: true }
        PromptingTextInput { id: typed; text: "See you at ten" }
        PromptingTextInputSkin { host: typed; Layout.fillWidth: true }
        Row {
            spacing: Theme.spacingSmall
            Layout.alignment: Qt.AlignRight
            ControlButton { id: cancel; label: "Cancel" }
            WindowButtonSkin { host: cancel; cornerRadius: 6 }
            ControlButton { id: save; label: "Save"; hovered: true }
            WindowButtonSkin { host: save; cornerRadius: 6 }
        }
    }

    // The application's skin in its control-bar state, in small.
    MainAppSkin {
        x: 24; y: 520
        width: 360; height: 200
        withControlBar: true
        backgroundColor: Theme.surfaceRaised
        backgroundAlpha: 0.6
        controlBarContent: Rectangle { width: 360; height: 28; color: Theme.surface
            PlainText { anchors.centerIn: parent; text: "control bar"; color: Theme.textMutedOnDark; font.pixelSize: Theme.fontSmall } }
        PlainText { anchors.centerIn: parent; text: "content"; color: Theme.textMutedOnDark }
    }
    Rectangle {
        x: 408; y: 520
        width: 480; height: 96
        radius: Theme.radius
        color: Theme.surface
        PlainText { x: Theme.spacing; y: Theme.spacing; text: "Your mood"; color: Theme.textMutedOnDark; font.pixelSize: Theme.fontSmall }
    }
    SessionControlSubMenuSkin {
        x: 408 + Theme.spacing; y: 556
        spacing: Theme.spacingLarge
        ControlButton { id: mood1; icon: "sentiment_satisfied"; toggles: true; selected: true }
        ModuleHeaderSmallToggleButton { host: mood1 }
        ControlButton { id: mood2; icon: "help"; toggles: true }
        ModuleHeaderSmallToggleButton { host: mood2 }
        ControlButton { id: mood3; icon: "thumb_up"; toggles: true }
        ModuleHeaderSmallToggleButton { host: mood3 }
        ControlButton { id: mood4; icon: "thumb_down"; toggles: true }
        ModuleHeaderSmallToggleButton { host: mood4 }
    }
}
