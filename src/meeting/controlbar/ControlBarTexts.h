/*
 * Holds the wording of the control bar's buttons as constant views of string literals, which
 * PL_SessionControl copies into a QString when it makes a button or changes its state. The webcam,
 * talk and end-meeting buttons have more than one text, and the bar swaps them as the model
 * changes.
 */
#pragma once

// The control bar's own texts. "<br/>" breaks a line in a label or a tip.

#include <QStringView>

namespace meeting::bartext {

inline constexpr QStringView micLabel = u"Mic";
inline constexpr QStringView phoneLabel = u"Phone";
// A tip names what a press will do, not the present state, so this one belongs to a muted
// telephone and the next to an open one.
inline constexpr QStringView phoneUnmuteTooltip = u"Unmute your telephone.";
inline constexpr QStringView phoneMuteTooltip = u"Mute your telephone.";
// Shown while the participant is on the telephone but the model has no freeSwitchMemberID for them
// yet.
inline constexpr QStringView phoneDialInInfoTooltip = u"Show dial-in information.";
inline constexpr QStringView webcamLabel = u"Cam";
// Shown while the participant sends no video; the bar empties the tip once an event for their own
// seat arrives during a broadcast.
inline constexpr QStringView webcamOnTooltip = u"Turn on your webcam.";
inline constexpr QStringView shareTextFlow = u"Share";
inline constexpr QStringView shareTextFlowTooltip = u"Share your screen, a video or a presentation.";
inline constexpr QStringView chatTextFlow = u"Chat";
inline constexpr QStringView chatTextFlowTooltip = u"View text chat and<br/>adjust chat options.";
inline constexpr QStringView attendeesTextFlow = u"Attendees";
inline constexpr QStringView attendeesTextFlowTooltip = u"See who is logged in and<br/>adjust attendee options.";
inline constexpr QStringView recordTextFlow = u"Record";
inline constexpr QStringView recordTextFlowTooltip = u"Record your meeting.";
inline constexpr QStringView recordingIndicatorLabel = u"Recording";
inline constexpr QStringView recordingIndicatorTooltip = u"This meeting is being recorded.";
inline constexpr QStringView inviteTextFlow = u"Invite";
inline constexpr QStringView meetingURLTooltip = u"Invite others.";
inline constexpr QStringView meetingAudioStatesLabel = u"Meeting Options";
inline constexpr QStringView meetingAudioStatesTooltip = u"Change the advanced options for the meeting.";
// The tip the button is made with; setButtonState() replaces it with one of the next two when the
// session is active or completed.
inline constexpr QStringView endMeetingTextFlowTooltip = u"End your meeting.<br/>This will disconnect everyone.";
inline constexpr QStringView endMeetingActiveTooltip = u"End your meeting now<br/>and log everyone out.";
inline constexpr QStringView endMeetingFinishedTooltip = u"The meeting is finished.";
// This and the next are captions of the same button, which stays without one until the session's
// status is known.
inline constexpr QStringView END_SESSION = u"End Meeting";
inline constexpr QStringView MEETING_COMPLETED = u"Finished";
inline constexpr QStringView moodTooltip = u"Share your mood with others.";
inline constexpr QStringView helpTooltip =
    u"Open help materials<br/>from our support website<br/>(opens a new window).";

// Texts the Parts leave to the bar's maker.
inline constexpr QStringView speakersLabel = u"Online";
inline constexpr QStringView speakersTooltip = u"Listen to the meeting on this device.";
inline constexpr QStringView phoneButtonLabel = u"Dial In";
inline constexpr QStringView phoneButtonTooltip = u"Listen and talk by telephone.";
inline constexpr QStringView helpLabel = u"Help";
inline constexpr QStringView exitLabel = u"Leave";
inline constexpr QStringView exitTooltip = u"Leave the meeting.";
inline constexpr QStringView moodLabel = u"Mood";

} // namespace meeting::bartext
