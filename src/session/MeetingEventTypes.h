/*
 * Holds only compile-time strings: there is no state here and no code runs. A sender builds a
 * MeetingEvent with one of them and hands it to MessageTarget::dispatchEvent, which calls the
 * listeners registered through listen() under an equal string. The comparison covers the whole
 * string and its case. No two constants share a string, which keeps their listeners apart; a new
 * constant that repeated one would make two names a single event.
 */
#pragma once

// The program's event vocabulary. Each string is at once a bus event type,
// for many a slot key of the main shared object, a server method name or a
// recorded command, so the strings are wire keys and never change.
// MeetingEvent inherits them: write MeetingEvent::CONNECT.

#include <QStringView>

namespace session {

// Only static members, so inheriting this adds names to MeetingEvent and EndOfMeetingEvent but no
// data. Static constexpr members are implicitly inline, so many source files can include the
// header without a separate definition. Each view points at a literal that lives as long as the
// program, so a copy of the view never dangles.
struct MeetingEventTypes
{
    // Connection, start-up and meeting state
    static constexpr QStringView CONNECT = u"CONNECT";
    // A listener on this type hears neither ON_DISCONNECTED ("disconnectResult") nor the two
    // EndOfMeetingEvent types, whose strings begin with "disconnected". They are four separate
    // strings.
    static constexpr QStringView DISCONNECT = u"DISCONNECT";
    static constexpr QStringView SYNC = u"SYNC";
    static constexpr QStringView BANDWIDTH_DOWNLOAD_TEST_COMPLETE = u"BANDWIDTH_DOWNLOAD_TEST_COMPLETE";
    static constexpr QStringView BANDWIDTH_UPLOAD_TEST_COMPLETE = u"BANDWIDTH_UPLOAD_TEST_COMPLETE";
    static constexpr QStringView UPDATE_SESSION_TIME = u"updateSessionTime";
    static constexpr QStringView SET_USER_ID = u"setUserID";
    // The string has no counterpart to the PL_CL prefix, so a search for one spelling does not
    // find uses of the other.
    static constexpr QStringView PL_CL_UPDATEDETAILS = u"updateDetails";
    static constexpr QStringView OPEN_URL = u"openURL";
    static constexpr QStringView MAKE_PRESENTER_SCREEN = u"makePresenterScreen";
    static constexpr QStringView MAKE_VIEWER_SCREEN = u"makeViewerScreen";
    // NetConnectionEventHandler::onRecordingStatus dispatches this without data, after it has set
    // both recording flags on the model. A listener has to take the flags from the model, because
    // the payload is null.
    static constexpr QStringView INIT_RECORDING_WIZARD = u"initialiseRecordingWizard";
    static constexpr QStringView PRESENTER_NAME = u"presenter_name";
    static constexpr QStringView SESSION_STATUS_ID = u"session_status_id";
    static constexpr QStringView SESSION_ID = u"session_id";
    static constexpr QStringView CONTENT_ARRAY = u"content_array";
    static constexpr QStringView AUTO_ROTATE = u"autoRotate";
    // Not the same key as endURL, the member inside the data of EndOfMeetingEvent::END_OF_MEETING.
    // The two spellings cannot stand in for each other.
    static constexpr QStringView END_URL = u"end_url";
    static constexpr QStringView AUDIENCE_URL_PATH = u"audience_path";
    // The string leaves out the MEETING of the name. TOTAL_UNMUTED_CALLER_COUNT likewise loses its
    // "total" and is "unmutedCallerCount", so a string cannot be worked out from its constant's
    // name.
    static constexpr QStringView IS_ACCOUNT_FREE_MEETING = u"isAccountFree";
    static constexpr QStringView DEFAULT_TO_CONFERENCE_CALLING = u"defaultToConferenceCalling";
    static constexpr QStringView TOTAL_WEB_ATTENDEE_COUNT = u"totalWebAttendeeCount";
    static constexpr QStringView TOTAL_CALLER_COUNT = u"totalCallerCount";
    static constexpr QStringView TOTAL_UNMUTED_CALLER_COUNT = u"unmutedCallerCount";
    static constexpr QStringView MEETING_AUDIO_MUTING_STATE = u"meetingAudioMutingState";
    static constexpr QStringView ENTRY_CHIMES = u"entry_chimes";
    static constexpr QStringView SESSION_LOCKED = u"session_locked";
    static constexpr QStringView PRESENTER_PRIVACY = u"presenter_privacy";
    // The string begins with a capital and shares only its first two words with the name. With a
    // lower-case first letter it would be a different key.
    static constexpr QStringView CONFERENCE_CALLING_ASSIGNED_TO_ACCOUNT = u"ConferenceCallingEnabled";
    static constexpr QStringView MEETING_TITLE = u"meeting_title";
    static constexpr QStringView MEETING_HOST = u"meeting_host";
    static constexpr QStringView MEETING_DATE = u"meeting_date";
    static constexpr QStringView MEETING_TIME = u"meeting_time";
    static constexpr QStringView MEETING_WELCOME_MESSAGE = u"meeting_welcome_message";
    static constexpr QStringView IS_RECORDING = u"isRecording";
    static constexpr QStringView RECORDING_START_PENDING = u"recordingStartPending";
    // The connection's own outcome events carry these strings; they never travel the bus.
    static constexpr QStringView ON_CONNECT_SUCCESS = u"connectResult";
    static constexpr QStringView ON_CONNECT_FAIL = u"connectFail";
    static constexpr QStringView ON_DISCONNECTED = u"disconnectResult";

    // Participants, audio and roles
    static constexpr QStringView ATTENDANCE_LIST_INIT = u"ATTENDANCE_LIST_INIT";
    // This group mixes spellings: ATTENDANCE_LIST_INIT is upper case on the wire, this one lower
    // case. The bus looks types up in a hash of exact strings, so "ATTENDANCE_UPDATE" would find
    // no listener registered for "attendance_update".
    static constexpr QStringView ATTENDANCE_UPDATE = u"attendance_update";
    static constexpr QStringView ATTENDEE_ADDED = u"attendee_added";
    static constexpr QStringView ATTENDEE_REMOVED = u"attendee_removed";
    static constexpr QStringView ATTENDANCE_PRIVATE = u"attendance_private";
    static constexpr QStringView ON_PEOPLELIST_ALLOW_SHARING_CHANGE = u"onPeopleListAllowSharingChange";
    static constexpr QStringView CONFERENCE_CALL_MODE_CHANGED = u"ConferenceCallModeChanged";
    static constexpr QStringView ON_CONF_CALL_JOINED = u"onConfCallJoined";
    static constexpr QStringView ON_CONF_CALL_LEFT = u"onConfCallLeft";
    static constexpr QStringView SEND_BROADCAST_BUTTON_EVENT = u"sendBroadcastButtonEvent";
    static constexpr QStringView UPDATE_VIDEO_BROADCASTING_INDICATOR_IN_THE_ATTENDEE_LIST =
        u"UPDATE_VIDEO_BROADCASTING_INDICATOR_IN_THE_ATTENDEE_LIST";
    static constexpr QStringView ON_MIC_IS_TALKING = u"onMicIsTalking";
    static constexpr QStringView ON_NO_MIC_FOUND = u"onNoMicFound";
    static constexpr QStringView ON_NO_CAM_FOUND = u"onNoCamFound";
    static constexpr QStringView ON_JAVA_SYSTEM_TEST_STATUS = u"ON_JAVA_SYSTEM_TEST_STATUS";
    static constexpr QStringView ON_PRIVACY_ALLOW = u"onPrivacyAllow";
    static constexpr QStringView ON_PRIVACY_DENY = u"onPrivacyDeny";
    // Four types begin with "btnBroadcast": this one, ON_BUTTON_BROADCAST, ON_BUTTON_BROADCAST_MIC
    // and ON_BUTTON_BROADCAST_MIC_NO_STOP. The bus matches whole strings, so a listener on the
    // shortest hears none of the longer ones.
    static constexpr QStringView ON_BUTTON_BROADCAST_MIC_PHONE_ONLY = u"btnBroadcastMicPhoneOnly";
    static constexpr QStringView PREVIOUSLY_SELECTED_TELEPHONE = u"previouslySelectedTelephone";

    // Webcams and media devices
    static constexpr QStringView VID_CONF_START_PUBLISH = u"vidConfStartPublish";
    static constexpr QStringView VID_CONF_STOP_PUBLISH = u"vidConfStopPublish";
    // A key of its own beside the start and stop strings above: dispatching either of those does
    // not by itself reach a listener on "vidConfPublishing".
    static constexpr QStringView VID_CONF_LIVE_STATE = u"vidConfPublishing";
    // The dot is an ordinary character of the key. The bus does not split the string into an
    // object and a member, so a listener on "FCAVPresence" would hear neither this nor the audio
    // counterpart.
    static constexpr QStringView VID_CONF_VIDEO_PLAYING_CHANGE = u"FCAVPresence.SOVideoPlaying";
    static constexpr QStringView VID_CONF_AUDIO_PLAYING_CHANGE = u"FCAVPresence.SOAudioPlaying";
    static constexpr QStringView STREAM_RECORDING_START = u"startRecordingStream";
    static constexpr QStringView STREAM_RECORDING_STOP = u"stopRecordingStream";
    static constexpr QStringView ON_VIDEO_CONFERENCE_PUBLISH_START = u"onVideoConferencePublishStart";
    static constexpr QStringView ON_VIDEO_CONFERENCE_PUBLISH_STOP = u"onVideoConferencePublishStop";
    static constexpr QStringView ON_VIDEO_CONFERENCE_PUBLISH_FAILED = u"onVideoConferencePublishFailed";
    static constexpr QStringView ON_BROADCAST_VIDEO_PAUSE = u"onBroadcastVideoPause";
    // "UnPause" has a capital P here and in ON_RECEIVE_VIDEO_UNPAUSE, but
    // ON_LOCAL_VIDEO_UNPAUSE_PREVIEW is written "Unpause". Use the constants, since a literal with
    // the wrong case compiles and then matches nothing.
    static constexpr QStringView ON_BROADCAST_VIDEO_UNPAUSE = u"onBroadcastVideoUnPause";
    static constexpr QStringView ON_BROADCAST_AUDIO_VOL = u"onBroadcastAudioVol";
    static constexpr QStringView ON_BROADCAST_SETTINGS = u"onBroadcastSettings";
    static constexpr QStringView ON_RECEIVE_VIDEO_PAUSE = u"onReceiveVideoPause";
    static constexpr QStringView ON_RECEIVE_VIDEO_UNPAUSE = u"onReceiveVideoUnPause";
    static constexpr QStringView ON_LOCAL_VIDEO_PAUSE_PREVIEW = u"onLocalVideoPausePreview";
    static constexpr QStringView ON_LOCAL_VIDEO_UNPAUSE_PREVIEW = u"onLocalVideoUnpausePreview";
    static constexpr QStringView ON_VIDEO_PREVIEW_START_BROADCASTING = u"VideoPreviewer_btnStartBroadcasting_click";
    static constexpr QStringView ON_TALK_PREVIEW_START_BROADCASTING = u"TalkPreviewer_btnStartBroadcasting_click";
    // Differs from ON_VIDEO_PREVIEW_START_BROADCASTING only by the "ShowAccessSettings" before
    // "_click". It is a separate type, so a component that handles both clicks needs two
    // registrations.
    static constexpr QStringView ON_VIDEO_PREVIEW_SHOW_ACCESS_SETTINGS =
        u"VideoPreviewer_btnStartBroadcastingShowAccessSettings_click";
    static constexpr QStringView ON_VIDEO_PREVIEW_CANCEL = u"VideoPreviewer_btnCancel_click";
    static constexpr QStringView ON_TALK_PREVIEW_CANCEL = u"TalkPreviewer_btnCancel_click";
    static constexpr QStringView ON_BUTTON_BROADCAST = u"btnBroadcast";
    static constexpr QStringView ON_BUTTON_BROADCAST_MIC = u"btnBroadcastMic";
    static constexpr QStringView ON_BUTTON_BROADCAST_MIC_NO_STOP = u"btnBroadcastMicNoStop";
    static constexpr QStringView ON_MULTI_CAMERA_SELECT_SAVE = u"onMultiCameraSelectorSave";
    static constexpr QStringView ON_MULTI_CAMERA_SELECT_CLOSE = u"onMultiCameraSelectorClose";
    static constexpr QStringView ON_USER_SELECTED_CAMERA = u"onUserSelectedCamera";
    static constexpr QStringView ON_USER_SELECTED_MIC = u"onUserSelectedMicrophone";
    // The spelling "bandwith" is part of the wire string as well as of the name. Changing it in
    // the string would make another key, which no longer matches a side still using this one.
    static constexpr QStringView BANDWITH_SETTING = u"bandwithSetting";
    static constexpr QStringView TAB_FULLSCREEN_LOCAL = u"tabs_fullscreen_local";
    // The name speaks of "on" as a state, but the string is "onContentChange", in the form of a
    // notification.
    static constexpr QStringView CONTENT_ON = u"onContentChange";

    // Screen sharing, the shared web video and slides
    static constexpr QStringView SCREEN_SHARING_ON = u"PLScreenShare_on";
    static constexpr QStringView SCREEN_SHARING_SIZE = u"PLScreenShare_size";
    static constexpr QStringView SCREEN_SHARING_RECORDING_PLAYBACK_VERSION = u"PLScreenShare_RecordingPlaybackVersion";
    static constexpr QStringView SCREEN_SHARING_FILE_TYPE = u"PLScreenShare_FileType";
    static constexpr QStringView SCREEN_SHARING_SESSIONS_CONDUCTED = u"PLScreenShare_SessionsConducted";
    static constexpr QStringView SCREEN_SHARING_USERNAME = u"PLScreenShare_UserName";
    // Separate from SESSION_ID, whose string is "session_id". The prefix "PLScreenShare_" keeps
    // the two apart.
    static constexpr QStringView SCREEN_SHARING_SESSION_ID = u"PLScreenShare_ScreenSharingSessionID";
    static constexpr QStringView SCREEN_SHARE_START = u"client_PLScreenShare_Start";
    // The one constant here that NetConnectionEventHandler serves: dispatching it on the model's
    // bus also calls the server method of this name, with the event's data as the only argument.
    // The bridge has no such registration for SCREEN_SHARE_START, so dispatching that makes no
    // call through it.
    static constexpr QStringView SCREEN_SHARE_STOP = u"client_PLScreenShare_Stop";
    static constexpr QStringView ON_SCREEN_SHARE_SETTINGS = u"onScreenShareSettings";
    static constexpr QStringView ON_SCREEN_SHARE_CANCEL = u"onScreenShareSettingsCancel";
    static constexpr QStringView ON_SCREEN_SHARE_PUBLISH_STARTED = u"onScreenSharePublishStarted";
    static constexpr QStringView ON_SCREEN_SHARE_PUBLISH_STOPPED = u"onScreenSharePublishStopped";
    // Despite the similar name, this is not an extension of SCREEN_SHARE_START: that string is
    // "client_PLScreenShare_Start", while this one repeats its constant's name.
    static constexpr QStringView SCREEN_SHARE_START_LOCAL_PREVIEW = u"SCREEN_SHARE_START_LOCAL_PREVIEW";
    static constexpr QStringView ON_BUTTON_SCREENSHARE = u"btnScreenShare";
    static constexpr QStringView ON_BUTTON_SCREENSHARE_STOP = u"btnScreenShareStop";
    static constexpr QStringView YOU_TUBE_SHARING_ON = u"YouTubeSharingOn";
    static constexpr QStringView YOU_TUBE_VIDEO_ID = u"YouTubeVideoID";
    static constexpr QStringView YOU_TUBE_CURRENT_STATE = u"YouTubeCurrentState";
    static constexpr QStringView YOU_TUBE_TIME = u"YouTubeTime";
    static constexpr QStringView YOU_TUBE_CONTROLLER = u"YouTubeController";
    static constexpr QStringView YOU_TUBE_LAST_CONTROL_TIME = u"YouTubeLastControlTime";
    // YOUTUBE is one word here, in the name and in the string, while the constants above write
    // YOU_TUBE. A search for one form misses the other.
    static constexpr QStringView ON_YOUTUBE_LOAD = u"ON_YOUTUBE_LOAD";
    static constexpr QStringView FLEX_PAPER_SHARING_ON = u"FlexPaperSharingOn";
    // This string and "frameNum" below carry no FlexPaper prefix, unlike the rest of the group.
    // They are short, general words, so take care not to reuse them for another event on the same
    // bus.
    static constexpr QStringView FLEX_PAPER_URL = u"swfFile";
    static constexpr QStringView FLEX_PAPER_PAGE = u"frameNum";
    static constexpr QStringView FLEX_PAPER_SCROLL = u"FlexPaperScroll";
    static constexpr QStringView FLEX_PAPER_BUTTON_CLICK = u"FlexPaperClick";
    static constexpr QStringView FLEX_PAPER_RECORDING_START_LOAD = u"FLEX_PAPER_RECORDING_START_LOAD";
    static constexpr QStringView FLEX_PAPER_RECORDING_COMPLETE_LOAD = u"FLEX_PAPER_RECORDING_COMPLETE_LOAD";

    // Chat and polls
    static constexpr QStringView CHAT_VISIBLE_STATUS = u"chat_status";
    static constexpr QStringView CHAT_PRIVATE = u"chat_private";
    // Extends the string of CHAT_PRIVATE, yet is an independent key: a change to "chat_private"
    // does not notify listeners on "chat_private_participants", or the other way round.
    static constexpr QStringView CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS = u"chat_private_participants";
    static constexpr QStringView ADD_MESSAGE_TO_HISTORY = u"addMessageToHistory";
    static constexpr QStringView RECEIVE_HISTORY = u"receiveHistory";
    static constexpr QStringView CHAT_MESSAGE = u"chatMessage";
    static constexpr QStringView CHAT_CLEAR = u"chatClear";
    static constexpr QStringView CLEAR_PREVIOUS_HISTORY = u"clearPreviousHistory";
    static constexpr QStringView CLEAR_MY_HISTORY = u"clearMyHistory";
    // The name and the string are spelled differently: RECIEVE in the name, "receive" on the wire.
    // Code written against the constant has to keep the name's spelling.
    static constexpr QStringView RECIEVE_MESSAGE = u"receiveMessage";
    static constexpr QStringView SET_SHOW_ONLY_PVTMSG = u"setShowOnlyPrivateMessages";
    static constexpr QStringView SHOW_TCNOTIFICATION = u"showTCNotification";
    static constexpr QStringView POLL_STATUS = u"poll_status";
    static constexpr QStringView POLL_PRIVATE = u"poll_isPrivate";
    static constexpr QStringView POLL_ID = u"pollId";
    // The same word is also a payload member: NetConnectionEventHandler reads data["question"] for
    // SET_QUESTION_DISPLAYED. That is a key inside a record, not an event type, so the two uses do
    // not meet on the bus.
    static constexpr QStringView POLL_QUESTION = u"question";
    static constexpr QStringView POLL_ANSWER = u"answers";
    static constexpr QStringView POLL_STORED_COUNT = u"PollCount";
    // Not the server method NetConnectionEventHandler::POLLS_CLEAR, whose string has a longer path
    // before "clearPoll". Dispatching this type makes no server call through that bridge.
    static constexpr QStringView POLL_CLEAR = u"clearPoll";
    static constexpr QStringView POLL_CREATE = u"createPoll";
    static constexpr QStringView POLL_VOTE = u"pollVote";

    // Recording playback and the meeting screen
    static constexpr QStringView ON_RECORDING_SCRIPT_LOADED = u"onRecordingScriptLoad";
    static constexpr QStringView ON_RECORDING_INIT = u"onRecordingInit";
    static constexpr QStringView ON_RECORDING_TIME_CHANGE = u"onRecordingTimeChange";
    static constexpr QStringView ON_RECORDING_SEEK = u"onRecordingSeek";
    static constexpr QStringView ON_RECORDING_VOLUME = u"onRecordingVolume";
    // Distinct from SCREEN_SHARING_RECORDING_PLAYBACK_VERSION, which has the "PLScreenShare_"
    // prefix. Setting or dispatching one says nothing about the other.
    static constexpr QStringView RECORDING_PLAYBACK_VERSION = u"recordingPlaybackVersion";
    static constexpr QStringView END_RECORDING = u"endRecording";
    static constexpr QStringView MEETING_LINKS_STRING = u"meeting_links_string";
    static constexpr QStringView ON_CONFCALL_AUDIO = u"onConfCallAudio";
    static constexpr QStringView SHOW_SUB_NAV_WITH_INDEX = u"showSubNavWithIndex";
    static constexpr QStringView HIDE_SUB_NAV = u"hideSubNav";
    static constexpr QStringView ON_END_MEETING_PRESSED = u"onEndMeetingPressed";
};

} // namespace session
