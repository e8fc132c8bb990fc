#pragma once

// Named constants that several parts of the client share. They cross the wire
// or are shown to the participant, so every value stays exactly as it is.

#include <QStringView>

namespace session {

struct PL_Constants
{
    // Server-method prefixes: a server component's method or shared object is
    // its prefix immediately followed by a suffix.
    static constexpr QStringView ATTENDEE_LIST_PREFIX = u"PLPeopleList.peoplelist_mc.";
    static constexpr QStringView CHAT_MESSAGE_PREFIX = u"FCChat.chat_mc.";
    static constexpr QStringView POLLS_PREFIX = u"PL_Tallivex.m_PL_Tallivex.";

    // Participant types: a participant record's userType and the connect call's user type.
    static constexpr int USER_TYPE_PRESENTER = 1;
    static constexpr int USER_TYPE_COPRESENTER = 2;
    static constexpr int USER_TYPE_AUDIENCE = 3;
    static constexpr int USER_TYPE_OWNER = 4;
    static constexpr int USER_TYPE_RECORDING_APP = 5;

    // Priorities; 1 and 2 count as presenters.
    static constexpr int PRIORITY_SPEAKER = 1;
    static constexpr int PRIORITY_PRESENTER = 2;
    static constexpr int PRIORITY_CAN_SHARE = 10;
    static constexpr int PRIORITY_AUDIENCE = 20;
    static constexpr bool isPresenterPriority(double priority) { return priority == 1 || priority == 2; }

    // Moods (a participant's status). There is no 6.
    static constexpr int USER_STATUS_FINE = 0;
    static constexpr int USER_STATUS_QUESTION = 1;
    static constexpr int USER_STATUS_SLOW_DOWN = 2;
    static constexpr int USER_STATUS_SPEED_UP = 3;
    static constexpr int USER_STATUS_YES = 4;
    static constexpr int USER_STATUS_NO = 5;
    static constexpr int USER_STATUS_TALKING = 7;
    static constexpr int USER_STATUS_LOADING = 8;

    // The notices of "disconnectedKicked"; two blanks after each inner full stop.
    static constexpr QStringView TEXT_DISCONNECT_KICKED = u"You have been disconnected by the meeting hosts.";
    static constexpr QStringView TEXT_USER_IDLE =
        u"The meeting has been ended because you have been in the meeting room alone and idle for too long (60 "
        u"minutes).";
    static constexpr QStringView TEXT_DUPLICATE_USER =
        u"We're sorry, there seems to already be someone logged in with your Name and Email.  This could happen if "
        u"you are sharing your account.  Please try logging in as an attendee.";

    // Microphone rates in kHz of the quality presets.
    static constexpr int MIC_RATE_MED = 11;
    static constexpr int MIC_RATE_HIGH = 22;

    static constexpr QStringView INVITE_MODAL_COPY_TITLE = u"Great Success!";
    static constexpr QStringView INVITE_MODAL_COPY_SUCCESS =
        u"The meeting URL has been copied to your clipboard.  Paste it somewhere worthy!";
    // Milliseconds of the animation that moves a closed panel into its button.
    static constexpr int MOVE_TO_DOCK_DURATION = 2000;

    // Priorities that seek hearers ask for; the bus ignores them.
    static constexpr int ON_SEEK_FIRST_PRIORITY = 10000;
    static constexpr int ON_SEEK_COMMANDS_PRIORITY = 100;
};

// The remote shared objects on the main connection, none of them persistent.
struct SharedObjectNames
{
    static constexpr QStringView MAIN_SO = u"pelorin_presentation";
    static constexpr QStringView CHAT_SO = u"FCChat.chat_mc.message";
    static constexpr QStringView CONFERENCE_CALL_SO = u"PL_ConferenceCall";
    static constexpr QStringView POLLS_SO = u"polls_so";
    static constexpr QStringView RUNNING_POLL_SO = u"PL_Tallivex.m_PL_Tallivex.votes";
    static constexpr QStringView ATTENDEE_LIST_SO = u"PLPeopleList.peoplelist_mc.users";
};

// The meeting's status codes (slot "session_status_id").
struct SessionStatus
{
    static constexpr int ACTIVE = 2;
    static constexpr int COMPLETED = 3;
};

// The meeting's audio modes (slot "meetingAudioMutingState").
struct MeetingAudioMutingStatesConstants
{
    static constexpr unsigned FREESWITCH_MUTE_MODE__UNMUTED = 1;
    static constexpr unsigned FREESWITCH_MUTE_MODE__QA = 2;
    static constexpr unsigned FREESWITCH_MUTE_MODE__PRESENTATION = 3;
};

// The device types a participant record carries; this client sends the tablet one.
struct UserDeviceType
{
    static constexpr QStringView DEVICE_DESKTOP = u"desktop";
    static constexpr QStringView DEVICE_IPAD = u"ipad";
    static constexpr QStringView DEVICE_ANDROID_TABLET = u"android_tablet";
    static constexpr QStringView DEVICE_PHONE = u"phone";
};

// The connection status codes that the client tests.
struct NetConnectionCodes
{
    static constexpr QStringView CALL_BAD_VERSION = u"NetConnection.Call.BadVersion";
    static constexpr QStringView CALL_FAILED = u"NetConnection.Call.Failed";
    static constexpr QStringView CALL_PROHIBITED = u"NetConnection.Call.Prohibited";
    static constexpr QStringView CONNECT_APP_SHUTDOWN = u"NetConnection.Connect.AppShutdown";
    static constexpr QStringView CONNECT_CLOSED = u"NetConnection.Connect.Closed";
    static constexpr QStringView CONNECT_FAILED = u"NetConnection.Connect.Failed";
    static constexpr QStringView CONNECT_IDLE_TIME_OUT = u"NetConnection.Connect.IdleTimeOut";
    static constexpr QStringView CONNECT_INVALID_APP = u"NetConnection.Connect.InvalidApp";
    static constexpr QStringView CONNECT_NETWORK_CHANGE = u"NetConnection.Connect.NetworkChange";
    static constexpr QStringView CONNECT_REJECTED = u"NetConnection.Connect.Rejected";
    static constexpr QStringView CONNECT_SUCCESS = u"NetConnection.Connect.Success";
};

} // namespace session
