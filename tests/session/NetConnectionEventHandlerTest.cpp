/*
 * Raises events on the model's message target and checks which server call the handler makes for
 * each, if it makes one. The fixture gives the model a fake server that records method, arguments
 * and result callback, then builds the handler on that model. A test raises an event, reads the
 * recorded call, and may answer or fail it by its index to see what reaches the model. Timed
 * behaviour runs on the fixture's scheduler, so the clock test advances time instead of waiting.
 */
#include "session/NetConnectionEventHandler.h"
#include "QtPrinters.h"
#include "SessionFixture.h"
#include "session/MeetingEvent.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Qt::StringLiterals;
using amf::Value;
using session::MeetingEvent;
using Bridge = session::NetConnectionEventHandler;

namespace {

class BridgeTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Set before the bridge is built, so that the calls made through the model land in
        // `server.calls`.
        model().setPlNetConnection(&server);
        bridge = std::make_unique<Bridge>(model());
    }
    void TearDown() override
    {
        // The bridge was built on the model, so it goes before the base fixture is torn down.
        bridge.reset();
        SessionTest::TearDown();
    }
    void raise(QStringView type, Value data = Value::null())
    {
        model().messageTarget()->dispatchEvent(MeetingEvent(type, true, false, std::move(data)));
    }

    testing_support::FakeServerCalls server;
    std::unique_ptr<Bridge> bridge;
};

TEST_F(BridgeTest, EachServedEventMakesTheSameNamedCall)
{
    struct Case
    {
        QStringView event;
        Value data;
        std::vector<Value> args;
        bool answered = false; // a responder goes with the call
    };
    const Value none = Value::null();
    // The expected arguments show how the data is reshaped. Attendee ids given as text become
    // numbers ("18" gives 18.0), objects are taken apart into arguments in a fixed order (`mesg`,
    // then `toUniqueID`), and the audience address gains a second argument, "_blank". Only the
    // pointer's object is passed on whole. RECORD_SESSION turns the number 1 into true.
    const std::vector<Case> cases = {
        {Bridge::ATTENDEES_STATUS, Value(u"4"_s), {Value(4.0)}},
        {Bridge::ATTENDEES_PRESENTER, Value(17), {Value(17.0)}},
        {Bridge::ATTENDEES_VIEWER, Value(17), {Value(17.0)}},
        {Bridge::DISCONNECT_USER, Value(u"18"_s), {Value(18.0)}},
        {Bridge::CLEAR_STATUS, Value(19), {Value(19.0)}},
        {Bridge::ALLOW_SHARING, Value(20), {Value(20.0)}},
        {Bridge::CLEAR_ALL_STATUS, none, {}},
        {Bridge::SEND_MESSAGE,
         Value::object({{u"mesg"_s, u"hi all"_s}, {u"toUniqueID"_s, u"-1"_s}}),
         {Value(u"hi all"_s), Value(u"-1"_s)}},
        {Bridge::CLEAR_HISTORY, none, {}},
        {Bridge::CHAT_CONNECT, none, {}},
        {Bridge::SET_QUESTION_DISPLAYED,
         Value::object({{u"question"_s, u"why?"_s}, {u"id"_s, 3}}),
         {Value(u"why?"_s), Value(3)}},
        {Bridge::CLEAR_QUESTIONS_DISPLAYED, none, {}},
        {Bridge::QA_MODULE_QUESTION, Value(u"q"_s), {Value(u"q"_s)}},
        {Bridge::POINTER_MOVE, Value::object({{u"x"_s, 1}}), {Value::object({{u"x"_s, 1}})}},
        {Bridge::POLLS_CONNECT, none, {}, true},
        {Bridge::POLLS_SAVE, none, {}, true},
        {Bridge::SEND_AUDIENCE_URL,
         Value(u"https://web.example/next"_s),
         {Value(u"https://web.example/next"_s), Value(u"_blank"_s)}},
        {Bridge::STOP_AUTOROTATE, none, {}},
        {Bridge::START_AUTOROTATE,
         Value::object({{u"slideToRotate"_s, 2}, {u"duration"_s, 30}}),
         {Value(2), Value(30)}},
        {Bridge::GET_RECORDING_STATUS, none, {}, true},
        {Bridge::RECORD_SESSION, Value(false), {Value(false)}},
        {Bridge::RECORD_SESSION, Value(1), {Value(true)}},
        {Bridge::STOP_RECORD_SESSION, none, {}},
        {MeetingEvent::SCREEN_SHARE_STOP, Value(u"s1"_s), {Value(u"s1"_s)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event.toString().toStdString());
        // Each case starts with no calls, so index 0 below is the call of this case.
        server.calls.clear();
        raise(c.event, c.data);
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_EQ(server.calls[0].method, c.event.toString());
        EXPECT_EQ(server.calls[0].args, c.args);
        // A responder has to match in both directions: it must be absent where the table does not
        // ask for one.
        EXPECT_EQ(bool(server.calls[0].onResult), c.answered);
    }
}

TEST_F(BridgeTest, NamesCalledDirectlyAreNotServed)
{
    for (QStringView name : {Bridge::POLLS_CLEAR,
                             Bridge::POLLS_VOTE,
                             Bridge::ATTENDEES_CONNECT,
                             Bridge::SET_MEETING_AUDIO_STATE,
                             Bridge::RECORDING_APP_INIT})
        raise(name, Value(1));
    // Checked once after the loop, as a call made for any of the names would still be in the list.
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(BridgeTest, TheRecordingStatusSetsTheModelAndRefreshesTheWizard)
{
    int refreshes = 0;
    QObject context;
    model().messageTarget()->listen(
        MeetingEvent::INIT_RECORDING_WIZARD, &context, [&](const session::BusEvent &) { ++refreshes; });
    raise(Bridge::GET_RECORDING_STATUS);
    // A failed call must neither refresh the wizard nor stop a later request from working.
    server.fail(0, Value::object({{u"code"_s, u"NetConnection.Call.Failed"_s}}));
    EXPECT_EQ(refreshes, 0);

    raise(Bridge::GET_RECORDING_STATUS);
    // The failed call keeps index 0, so this answers the second. The first element is passed over,
    // the second sets `hasRecording` and the third `isRecording`.
    server.answer(1, Value::array({Value(u"ignored"_s), Value(true), Value(false)}));
    EXPECT_TRUE(model().hasRecording());
    EXPECT_FALSE(model().isRecording());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(BridgeTest, TheServerClockShowsTheServersWallTimeAndTicksOnOneTimer)
{
    // A device at UTC+1 (offset -60) and a server at UTC-5 (offset 300).
    const QByteArray zone = qgetenv("TZ");
    // POSIX counts zones west of Greenwich as positive, so "-1" is one hour ahead of UTC.
    qputenv("TZ", "XXX-1");
    tzset();

    raise(Bridge::CLIENT_SERVER_TIME);
    ASSERT_EQ(server.calls.size(), 1u);
    const Value now = Value::date(double(scheduler.currentDateTime().toMSecsSinceEpoch()));
    EXPECT_EQ(server.calls[0].args, (std::vector<Value>{now, now}));

    const QDateTime serverTime(QDate(2026, 3, 2), QTime(15, 0), Qt::UTC);
    const auto answer = [&](std::size_t index) {
        server.answer(index,
                      Value::object({{u"serverTime"_s, Value::date(double(serverTime.toMSecsSinceEpoch()))},
                                     {u"serverTimeZoneOffset"_s, 300}}));
    };
    answer(0);
    // Device offset minus server offset is -60 - 300 = -360 minutes. 15:00 UTC thus becomes 09:00
    // UTC, which a device at UTC+1 shows as 10:00, the wall time at UTC-5.
    EXPECT_EQ(model().currentServerTime(), serverTime.addSecs(-360 * 60));
    raise(Bridge::CLIENT_SERVER_TIME);
    answer(1);
    // The second answer must not leave a further timer running beside the first.
    EXPECT_EQ(scheduler.pending(), 1);
    scheduler.advance(3000);
    EXPECT_EQ(model().currentServerTime(), serverTime.addSecs(-360 * 60 + 3));

    // An unset variable reads as a null array, and writing that back would leave TZ set, so it is
    // removed instead.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST_F(BridgeTest, PlaybackMakesNoCallsWhileTheEventsStillReachOthers)
{
    // The bridge already exists here, so the flag has to be looked at when an event comes, not
    // when the bridge is built.
    model().rootVariableVO()->setIsRecordingPlayback(true);
    int heard = 0;
    QObject screenShare;
    model().messageTarget()->listen(
        MeetingEvent::SCREEN_SHARE_STOP, &screenShare, [&](const session::BusEvent &) { ++heard; });
    raise(MeetingEvent::SCREEN_SHARE_STOP, Value(u"s1"_s));
    raise(Bridge::SEND_MESSAGE, Value::object({{u"mesg"_s, u"x"_s}}));
    raise(Bridge::CLIENT_SERVER_TIME);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(heard, 1);
}

} // namespace
