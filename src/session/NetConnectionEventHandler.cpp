/*
 * Turns bus events into server calls. The constructor registers one listener per served method,
 * pairing its name with a function that builds the argument list from the event's data and with a
 * way to treat the answer. On dispatch, serve()'s listener checks the model, playback and
 * connection in that order, then calls. Two answers come back into the program: the recording
 * status and the server's time.
 */
#include "session/NetConnectionEventHandler.h"

#include "platform/device/Scheduler.h"
#include "session/Logging.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

namespace {

amf::Elements none(const amf::Value &) { return {}; }
amf::Elements asIs(const amf::Value &data) { return {data}; }
amf::Elements asNumber(const amf::Value &data) { return {amf::Value(data.toNumber())}; }

// Two members of the data, in this order.
auto members(QStringView first, QStringView second)
{
    // Captures views, not copies, so both names must outlive the listener, as literals do. The
    // arguments are positional: {mesg: "hi", toUniqueID: 5} is sent as "hi", 5.
    return [first, second](const amf::Value &data) -> amf::Elements { return {data[first], data[second]}; };
}

} // namespace

NetConnectionEventHandler::NetConnectionEventHandler(PL_ModelLocator &model, QObject *parent)
    : QObject(parent), m_model(&model)
{
    serve(ATTENDEES_STATUS, asNumber);
    serve(ATTENDEES_PRESENTER, asNumber);
    serve(ATTENDEES_VIEWER, asNumber);
    serve(DISCONNECT_USER, asNumber);
    serve(CLEAR_STATUS, asNumber);
    serve(ALLOW_SHARING, asNumber);
    serve(CLEAR_ALL_STATUS, none);
    serve(SEND_MESSAGE, members(u"mesg", u"toUniqueID"));
    serve(CLEAR_HISTORY, none);
    serve(CHAT_CONNECT, none);
    serve(SET_QUESTION_DISPLAYED, members(u"question", u"id"));
    serve(CLEAR_QUESTIONS_DISPLAYED, none);
    serve(QA_MODULE_QUESTION, asIs);
    serve(POINTER_MOVE, asIs);
    serve(POLLS_CONNECT, none, Answer::Ignored);
    serve(POLLS_SAVE, none, Answer::Ignored);
    // Two arguments: the data unchanged, then the fixed text "_blank".
    serve(SEND_AUDIENCE_URL, [](const amf::Value &data) -> amf::Elements { return {data, amf::Value(u"_blank"_s)}; });
    serve(STOP_AUTOROTATE, none);
    serve(START_AUTOROTATE, members(u"slideToRotate", u"duration"));
    serve(GET_RECORDING_STATUS, none, Answer::RecordingStatus);
    serve(RECORD_SESSION, [](const amf::Value &data) -> amf::Elements { return {amf::Value(data.toBool())}; });
    serve(STOP_RECORD_SESSION, none);
    serve(CLIENT_SERVER_TIME, none, Answer::ServerClock);
    serve(MeetingEvent::SCREEN_SHARE_STOP, asIs);
}

// Serve a method only once: the bus keeps one registration per context and type, so a second would
// replace the first.
void NetConnectionEventHandler::serve(QStringView method, const Arguments &arguments, Answer answer)
{
    // An owned copy, because the listener outlives this call.
    const QString name = method.toString();
    m_model->messageTarget()->listen(name, this, [this, name, arguments, answer](const BusEvent &event) {
        if (!m_model)
            return;
        // A played-back recording replays these events; nothing may reach a server.
        if (m_model->rootVariableVO()->isRecordingPlayback())
            return;
        ServerCalls *calls = m_model->serverCalls();
        // The event is dropped with a warning, not queued for a later connection.
        if (!calls) {
            qCWarning(lcSession) << "no connection for" << name;
            return;
        }
        amf::Elements args = answer == Answer::ServerClock ? amf::Elements{} : arguments(event.eventData());
        switch (answer) {
        case Answer::None:
            calls->call(name, nullptr, {}, {}, std::move(args));
            return;
        case Answer::Ignored:
            calls->call(
                name, this, [](const amf::Value &) {}, [](const amf::Value &) {}, std::move(args));
            return;
        case Answer::RecordingStatus:
            calls->call(
                name,
                this,
                [this](const amf::Value &result) { onRecordingStatus(result); },
                [](const amf::Value &) {},
                std::move(args));
            return;
        case Answer::ServerClock: {
            // The device's date, twice, as the server expects it.
            const amf::Value now = amf::Value::date(double(m_model->scheduler().currentDateTime().toMSecsSinceEpoch()));
            calls->call(
                name,
                this,
                [this](const amf::Value &result) { onServerTime(result); },
                [](const amf::Value &) {},
                {now, now});
            return;
        }
        }
    });
}

void NetConnectionEventHandler::onRecordingStatus(const amf::Value &result)
{
    // The answer arrives later, so it goes to the model current by then, which need not be
    // m_model.
    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    // Positions 1 and 2 are read, 0 is not: [x, true, false] means a recording exists but none is
    // running. Both flags are set before the dispatch, so the event's listeners find them up to
    // date.
    model->setHasRecording(result.at(1).toBool());
    model->setIsRecording(result.at(2).toBool());
    model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::INIT_RECORDING_WIZARD, true));
}

void NetConnectionEventHandler::onServerTime(const amf::Value &result)
{
    const amf::Value time = result[u"serverTime"];
    const double offset = result[u"serverTimeZoneOffset"].toNumber();
    // A value that is not a date, or an offset that is NaN or infinite, leaves the clock as it
    // was.
    if (!time.isDate() || !std::isfinite(offset)) {
        qCWarning(lcSession) << "the server's time cannot be read:" << result.debugString();
        return;
    }
    // The model current now ticks the clock; starting it again replaces its timer.
    PL_ModelLocator::getInstance()->startServerClock(QDateTime::fromMSecsSinceEpoch(qint64(time.dateValue()), Qt::UTC),
                                                     offset);
}

} // namespace session
