/*
 * Answers the calls that the media server makes on this client. invoke() looks the name up in a
 * static table and runs the matching handler, which usually packs its positional arguments into a
 * named object and dispatches it on the model's message target. The bandwidth handlers form a
 * sequence: onBWDone() repeats a download test that measured zero, then starts the upload test
 * that ack() feeds. Handlers that remove the participant go through putOut(), which raises the
 * event before it closes the connection.
 */
#include "session/FunctionHandlers.h"

#include "controls/CustomAlert.h"
#include "controls/SparkProgressBar.h"
#include "session/BandwidthDetect.h"
#include "session/Constants.h"
#include "session/LocalSharedObjectManager.h"
#include "session/Logging.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// Fetched anew on each call and not kept, because the model can be replaced while this object
// lives on.
PL_ModelLocator &model() { return *PL_ModelLocator::getInstance(); }

// The server may send fewer arguments than a handler reads; an absent one becomes a
// default-constructed value instead of an access past the end.
amf::Value arg(const std::vector<amf::Value> &args, std::size_t index)
{
    return index < args.size() ? args[index] : amf::Value();
}

// The event is a temporary that ends when the dispatch returns, so a listener must copy what it
// wants to keep.
void raise(QStringView type, amf::Value data = amf::Value::null())
{
    model().messageTarget()->dispatchEvent(MeetingEvent(type, true, false, std::move(data)));
}

// Same path as raise(), but with the event class that end-of-meeting listeners expect to receive.
void raiseEnd(QStringView type, amf::Value data)
{
    model().messageTarget()->dispatchEvent(EndOfMeetingEvent(type, true, false, std::move(data)));
}

bool isRecorderInstance() { return model().rootVariableVO()->isRecordingApp(); }

} // namespace

// The names are the server's side of the contract and must match its calls exactly, including
// case. Two names may share a handler, as ncMakeSpeaker and ncMakePresenter do. A new handler
// can't be reached by name until it has a row here.
const FunctionHandlers::Entry FunctionHandlers::s_methods[] = {
    {u"serverFunctionDispatcher", &FunctionHandlers::serverFunctionDispatcher},
    {u"onBWCheck", &FunctionHandlers::onBWCheck},
    {u"onBWDone", &FunctionHandlers::onBWDone},
    {u"ack", &FunctionHandlers::ack},
    {u"ncChatMessageToFrom", &FunctionHandlers::ncChatMessageToFrom},
    {u"receiveHistory", &FunctionHandlers::receiveHistory},
    {u"ncAllowSharing", &FunctionHandlers::ncAllowSharing},
    {u"ncClientUniqueID", &FunctionHandlers::ncClientUniqueID},
    {u"ncMakeSpeaker", &FunctionHandlers::ncMakePresenter},
    {u"ncMakePresenter", &FunctionHandlers::ncMakePresenter},
    {u"ncMakeViewer", &FunctionHandlers::ncMakeViewer},
    {u"ncStopSpeaker", &FunctionHandlers::ncStopSpeaker},
    {u"ncEndPresentation", &FunctionHandlers::ncEndPresentation},
    {u"ncDisconnectUser", &FunctionHandlers::ncDisconnectUser},
    {u"ncIdleClose", &FunctionHandlers::ncIdleClose},
    {u"ncDuplicateClose", &FunctionHandlers::ncDuplicateClose},
    {u"close", &FunctionHandlers::close},
    {u"setUserID", &FunctionHandlers::setUserID},
    {u"update", &FunctionHandlers::update},
    {u"ncShowAFCStartRecordingError", &FunctionHandlers::ncShowAFCStartRecordingError},
    {u"onRecordingStart", &FunctionHandlers::onRecordingStart},
    {u"onRecordingStop", &FunctionHandlers::onRecordingStop},
};

FunctionHandlers::FunctionHandlers(PL_NetConnection &connection) : m_connection(connection) {}

// Defined here because the unique_ptr member needs the complete BandwidthDetect type, which the
// header only declares.
FunctionHandlers::~FunctionHandlers() = default;

std::optional<amf::Value> FunctionHandlers::invoke(const QString &method, const std::vector<amf::Value> &arguments)
{
    // A handler without a result still returns a value, so an empty optional means only that the
    // name is unknown.
    for (const Entry &entry : s_methods) {
        if (entry.name == method)
            return (this->*entry.method)(arguments);
    }
    // The connection logs it and answers a waiting server with a fault.
    return std::nullopt;
}

amf::Value FunctionHandlers::serverFunctionDispatcher(const Args &args)
{
    // The server names the event type itself, so an event sent this way needs no row in the table.
    // Only the second argument is passed on as data.
    raise(arg(args, 0).toString(), arg(args, 1));
    return {};
}

// Called for each step of the download test; the returned 0 is the reply to the server.
amf::Value FunctionHandlers::onBWCheck(const Args &)
{
    stepProgress("downloadBandwidthProgress");
    return amf::Value(0);
}

amf::Value FunctionHandlers::onBWDone(const Args &args)
{
    PL_ModelLocator &m = model();
    // A call without arguments stores NaN. NaN is not equal to 0, so it doesn't trigger a repeat
    // below.
    m.setDownloadBandwidth(args.empty() ? std::numeric_limits<double>::quiet_NaN() : args[0].toNumber());
    m.setAvgPing(arg(args, 3).toNumber());

    // The counter starts at 1 for the test already run. With a limit of 3, zero results raise it
    // to 2 and then 3, and a third zero is accepted as the result. The counter is not reset
    // afterwards.
    if (m.downloadBandwidth() == 0 && m_downloadTests < maxBandwidthDownloadTests) {
        ++m_downloadTests;
        m_connection.call(u"checkBandwidth"_s, nullptr, {}, {}, {});
        return {};
    }
    raise(MeetingEvent::BANDWIDTH_DOWNLOAD_TEST_COMPLETE, amf::Value(m.downloadBandwidth()));
    // The test is stored before it starts, so that ack() finds it for any reply. A later
    // onBWDone() replaces it and destroys the earlier one.
    m_uploadTest = std::make_unique<BandwidthDetect>(m_connection, m.scheduler());
    m_uploadTest->startUploadTest();
    return {};
}

amf::Value FunctionHandlers::ack(const Args &args)
{
    // Until the download test has finished there is no upload test, and an acknowledgement then
    // moves no progress bar.
    if (!m_uploadTest)
        return {};
    stepProgress("uploadBandwidthProgress");
    m_uploadTest->ack(arg(args, 0));
    return {};
}

amf::Value FunctionHandlers::ncChatMessageToFrom(const Args &args)
{
    // The server sends the message first, then the recipient, then the sender.
    raise(MeetingEvent::ADD_MESSAGE_TO_HISTORY,
          amf::Value::object(
              {{u"toUniqueID"_s, arg(args, 1)}, {u"fromUniqueID"_s, arg(args, 2)}, {u"msgData"_s, arg(args, 0)}}));
    return {};
}

amf::Value FunctionHandlers::receiveHistory(const Args &args)
{
    raise(MeetingEvent::RECEIVE_HISTORY, amf::Value::object({{u"hArray"_s, arg(args, 0)}}));
    return {};
}

amf::Value FunctionHandlers::ncAllowSharing(const Args &args)
{
    raise(MeetingEvent::ON_PEOPLELIST_ALLOW_SHARING_CHANGE,
          amf::Value::object({{u"canShare"_s, amf::Value(arg(args, 0).toBool())}}));
    return {};
}

amf::Value FunctionHandlers::ncClientUniqueID(const Args &args)
{
    const double id = arg(args, 0).toNumber();
    // The id is kept in two places, the model and the current user; both must be set together to
    // stay equal.
    model().setUniqueUserId(id);
    model().currentUser()->setUniqueID(id);
    return {};
}

amf::Value FunctionHandlers::ncMakePresenter(const Args &)
{
    // A mobile device ignores promotions: the launch parameters make a presenter.
    return {};
}

amf::Value FunctionHandlers::ncMakeViewer(const Args &)
{
    // The role is changed in the model and the store before the event goes out, so that listeners
    // building the viewer screen already find an audience member.
    PL_ModelLocator &m = model();
    m.setIsPresenter(false);
    m.currentUser()->setPriority(PL_Constants::PRIORITY_AUDIENCE);
    m.currentUser()->setUserType(PL_Constants::USER_TYPE_AUDIENCE);
    m.currentUser()->setAllowSharing(false);
    // Clears the remembered presenter flag of this meeting, so a later read of it does not bring
    // the old role back.
    if (LocalSharedObjectManager *store = m.localSharedObjectManager())
        store->setLocalIsPresenter(false);
    raise(MeetingEvent::MAKE_VIEWER_SCREEN);
    return {};
}

amf::Value FunctionHandlers::ncStopSpeaker(const Args &)
{
    // Only asks for the screen change; unlike ncMakeViewer(), it leaves the user's role and the
    // stored flag as they are.
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    return {};
}

amf::Value FunctionHandlers::ncEndPresentation(const Args &args)
{
    // The recorder's host hears of the end before the listeners on the bus do.
    if (isRecorderInstance())
        model().hostCommand(u"onMeetingEnd"_s);
    // A missing address is sent on as null, so that listeners can tell it from one that is
    // present; any other value becomes text.
    const amf::Value endUrl = arg(args, 0);
    raiseEnd(
        EndOfMeetingEvent::END_OF_MEETING,
        amf::Value::object({{u"endURL"_s, endUrl.isMissing() ? amf::Value::null() : amf::Value(endUrl.toString())}}));
    return {};
}

amf::Value FunctionHandlers::ncDisconnectUser(const Args &)
{
    putOut(PL_Constants::TEXT_DISCONNECT_KICKED, false);
    return {};
}

amf::Value FunctionHandlers::ncIdleClose(const Args &)
{
    putOut(PL_Constants::TEXT_USER_IDLE, true);
    return {};
}

amf::Value FunctionHandlers::ncDuplicateClose(const Args &)
{
    putOut(PL_Constants::TEXT_DUPLICATE_USER, true);
    return {};
}

void FunctionHandlers::putOut(QStringView notice, bool hideShell)
{
    if (hideShell) {
        // The shell may be absent. One without a "visible" property reads as false and is left
        // alone.
        QObject *shell = model().myAppMain();
        if (shell && shell->property("visible").toBool())
            shell->setProperty("visible", false);
    }
    // The notice goes out while the connection is still open; closing comes last.
    raiseEnd(EndOfMeetingEvent::KICKED_FROM_MEETING, amf::Value(notice.toString()));
    // The server drops the participant next; without this close that drop
    // would count as unexpected and reconnect into the meeting just left.
    m_connection.close();
}

// Does nothing, but its row in the table makes the server's call a known method. It does not close
// the connection.
amf::Value FunctionHandlers::close(const Args &) { return {}; }

amf::Value FunctionHandlers::setUserID(const Args &args)
{
    raise(MeetingEvent::SET_USER_ID, amf::Value::object({{u"newID"_s, arg(args, 0)}, {u"callPrefix"_s, arg(args, 1)}}));
    return {};
}

amf::Value FunctionHandlers::update(const Args &args)
{
    raise(MeetingEvent::PL_CL_UPDATEDETAILS,
          amf::Value::object({{u"ping"_s, arg(args, 0)}, {u"up"_s, arg(args, 1)}, {u"down"_s, arg(args, 2)}}));
    return {};
}

// Shows the message box directly, without an event on the bus.
amf::Value FunctionHandlers::ncShowAFCStartRecordingError(const Args &)
{
    controls::CustomAlert::show(TEXT_RECORDING_ERROR.toString());
    return {};
}

amf::Value FunctionHandlers::onRecordingStart(const Args &args)
{
    // The recording feature decides who hears of it.
    Q_EMIT recordingStarted(arg(args, 0).toBool());
    return {};
}

amf::Value FunctionHandlers::onRecordingStop(const Args &)
{
    Q_EMIT recordingStopped();
    return {};
}

void FunctionHandlers::stepProgress(const char *property)
{
    // The application object may not exist, for instance when no screen is set up; the test then
    // goes on without a display.
    QObject *app = model().mainAppContainer();
    if (!app)
        return;
    // A missing property, a null pointer and an object of another class all end as a null bar, and
    // so in the debug line below.
    auto *bar = qobject_cast<controls::SparkProgressBar *>(app->property(property).value<QObject *>());
    // The bar holds the count itself: each call reads its value and adds one.
    if (bar)
        bar->setProgress(bar->value() + 1, 10);
    else
        qCDebug(lcSession) << "the application object shows no" << property;
}

} // namespace session
