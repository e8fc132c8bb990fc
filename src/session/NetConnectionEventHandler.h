#pragma once

// The bridge from the bus to the server: a component that wants the server
// to act dispatches a bus event named after the server method, and the
// bridge makes that call with the arguments taken from the event's data.
// It listens on the bus of the model it was made for and makes no calls
// while a recording is played back. It also holds the names of the methods
// that components call directly on the connection.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace session {

class BusEvent;
class PL_ModelLocator;

class NetConnectionEventHandler : public QObject
{
    Q_OBJECT
public:
    // Served from the bus.
    static constexpr QStringView ATTENDEES_STATUS = u"PLPeopleList.peoplelist_mc.setStatus";
    static constexpr QStringView ATTENDEES_PRESENTER = u"PLPeopleList.peoplelist_mc.makePresenter";
    static constexpr QStringView ATTENDEES_VIEWER = u"PLPeopleList.peoplelist_mc.makeViewer";
    static constexpr QStringView DISCONNECT_USER = u"PLPeopleList.peoplelist_mc.disconnectClient";
    static constexpr QStringView CLEAR_STATUS = u"PLPeopleList.peoplelist_mc.clearStatus";
    static constexpr QStringView ALLOW_SHARING = u"PLPeopleList.peoplelist_mc.allowSharing";
    static constexpr QStringView CLEAR_ALL_STATUS = u"PLPeopleList.peoplelist_mc.clearAllStatus";
    static constexpr QStringView SEND_MESSAGE = u"FCChat.chat_mc.sendMessage";
    static constexpr QStringView CLEAR_HISTORY = u"FCChat.chat_mc.clearHistory";
    static constexpr QStringView CHAT_CONNECT = u"FCChat.chat_mc.connect";
    static constexpr QStringView SET_QUESTION_DISPLAYED = u"SetQuestionDisplayed";
    static constexpr QStringView CLEAR_QUESTIONS_DISPLAYED = u"ClearQuestionDisplayed";
    static constexpr QStringView QA_MODULE_QUESTION = u"QAModuleQuestion";
    static constexpr QStringView POINTER_MOVE = u"PL_Cursor_moveTo";
    static constexpr QStringView POLLS_CONNECT = u"PL_Tallivex.m_PL_Tallivex.connect";
    static constexpr QStringView POLLS_SAVE = u"PL_Tallivex.m_PL_Tallivex.savePoll";
    static constexpr QStringView SEND_AUDIENCE_URL = u"sendRedirectURL";
    static constexpr QStringView STOP_AUTOROTATE = u"stopAutoRotate";
    static constexpr QStringView START_AUTOROTATE = u"startAutoRotate";
    static constexpr QStringView GET_RECORDING_STATUS = u"client_getRecordingStatus";
    static constexpr QStringView RECORD_SESSION = u"client_RecordSession";
    static constexpr QStringView STOP_RECORD_SESSION = u"client_StopRecordingSession";
    static constexpr QStringView CLIENT_SERVER_TIME = u"client_getServerTime";

    // Called directly on the connection by their components; not served here.
    static constexpr QStringView ATTENDEES_CONNECT = u"PLPeopleList.peoplelist_mc.connect";
    static constexpr QStringView POLLS_CLEAR = u"PL_Tallivex.m_PL_Tallivex.clearPoll";
    static constexpr QStringView POLLS_VOTE = u"PL_Tallivex.m_PL_Tallivex.vote";
    static constexpr QStringView SET_MEETING_AUDIO_STATE = u"client_SetMeetingAudioState";
    static constexpr QStringView RECORDING_APP_INIT = u"client_RecordingAppInitialized";
    static constexpr QStringView RECORDING_APP_STARTED = u"client_RecordingAppStarted";
    static constexpr QStringView RECORDING_APP_STOPPED = u"client_RecordingAppStopped";
    static constexpr QStringView RECORDING_APP_ERROR = u"client_RecordingAppError";

    // Registers the listeners on `model`'s bus.
    explicit NetConnectionEventHandler(PL_ModelLocator &model, QObject *parent = nullptr);

private:
    enum class Answer { None, Ignored, RecordingStatus, ServerClock };
    using Arguments = std::function<amf::Elements(const amf::Value &data)>;

    void serve(QStringView method, const Arguments &arguments, Answer answer = Answer::None);
    void onRecordingStatus(const amf::Value &result);
    void onServerTime(const amf::Value &result);

    QPointer<PL_ModelLocator> m_model;
};

} // namespace session
