/*
 * Drives a connected client from a scripted peer: the peer injects remote calls, and the tests
 * look at the answer, the bus events, the model fields and the host commands that follow. A call
 * with a transaction id is answered under the same id, which also tells a test that the handler
 * has run. Calls with id 0 get no answer, so their effects are waited for or followed by a round
 * trip. The events and data lists fill up from what record() subscribes to, and tests that look at
 * several rounds clear them in between.
 */
#include "session/FunctionHandlers.h"
#include "ConnectionFixture.h"
#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "controls/SparkProgressBar.h"
#include "session/BandwidthDetect.h"
#include "session/Constants.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using amf::Value;
using session::EndOfMeetingEvent;
using session::MeetingEvent;
using session::PL_Constants;
using session::PL_NetConnection;
using testing_support::waitUntil;

namespace {

// Gives each test a client that is already connected to the peer, plus helpers to call it with or
// without an answer. It also notes each disconnectResult, so a test can show that a line ended
// without one.
class ClientObject : public testing_support::ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so the tests can take an open
        // connection for granted.
        ASSERT_TRUE(connectToPeer());
        QObject::connect(
            connection.get(), &PL_NetConnection::disconnectResult, &context, [this] { disconnects.push_back(true); });
    }

    // The server calls `method` and waits for the answer it asked for.
    Value serverCalls(const QString &method, std::vector<Value> args)
    {
        // The id is raised before use, so the first call goes out as 11 and an answer to an
        // earlier call cannot pass for this one.
        peer.injectCall(method, ++transaction, std::move(args));
        const auto answer = peer.expectCall(u"_result"_s);
        // This does not stop the function, so a missing answer still has to be handled below.
        EXPECT_TRUE(answer) << method.toStdString();
        // The text stands in for a result, so that the caller's own comparison fails too instead
        // of passing on an undefined value.
        if (!answer || answer->transactionId != transaction)
            return Value(u"no answer"_s);
        // An answer without arguments reads as a default Value, the same as a handler that returns
        // nothing.
        return answer->arguments.empty() ? Value() : answer->arguments.front();
    }

    // A call that wants no answer; what it sends comes first, then a
    // round trip of the do-nothing "close" shows it has been handled.
    void serverSends(const QString &method, std::vector<Value> args) { peer.injectCall(method, 0, std::move(args)); }
    void barrier() { serverCalls(u"close"_s, {}); }

    // Zero marks a call that wants no answer, so the counter starts above it and goes up.
    double transaction = 10;
    // One entry for each disconnectResult signal; empty means none has come since the test began.
    std::vector<bool> disconnects;
};

TEST_F(ClientObject, EachServerCallBecomesItsBusEvent)
{
    struct Case
    {
        QString method;
        std::vector<Value> args;
        QString event; // none: no event at all
        // Compared with the event's whole payload, and not looked at when event is empty.
        Value data;
    };
    const Value message = Value::object({{u"text"_s, u"hello"_s}});
    const Value history = Value::array({message, message});
    // The rows fix how arguments map to payload fields. For ncChatMessageToFrom the second
    // argument, 5, becomes toUniqueID and the third, 9, becomes fromUniqueID. For
    // serverFunctionDispatcher the first argument names the event and the second is its payload.
    const std::vector<Case> cases = {
        {u"serverFunctionDispatcher"_s, {Value(u"frameNum"_s), Value(7)}, u"frameNum"_s, Value(7)},
        {u"ncChatMessageToFrom"_s,
         {message, Value(5), Value(9)},
         u"addMessageToHistory"_s,
         Value::object({{u"toUniqueID"_s, 5}, {u"fromUniqueID"_s, 9}, {u"msgData"_s, message}})},
        {u"receiveHistory"_s, {history}, u"receiveHistory"_s, Value::object({{u"hArray"_s, history}})},
        {u"ncAllowSharing"_s,
         {Value(true)},
         u"onPeopleListAllowSharingChange"_s,
         Value::object({{u"canShare"_s, true}})},
        {u"setUserID"_s,
         {Value(12), Value(u"77"_s)},
         u"setUserID"_s,
         Value::object({{u"newID"_s, 12}, {u"callPrefix"_s, u"77"_s}})},
        {u"update"_s,
         {Value(30), Value(400), Value(900)},
         u"updateDetails"_s,
         Value::object({{u"ping"_s, 30}, {u"up"_s, 400}, {u"down"_s, 900}})},
        {u"ncStopSpeaker"_s, {}, u"makePresenterScreen"_s, Value::null()},
        {u"ncEndPresentation"_s,
         {Value(u"https://web.example/thanks"_s)},
         u"disconnectedMeetingEnded"_s,
         Value::object({{u"endURL"_s, u"https://web.example/thanks"_s}})},
        {u"ncMakePresenter"_s, {}, {}, {}},
        {u"ncMakeSpeaker"_s, {}, {}, {}},
        {u"close"_s, {}, {}, {}},
    };
    // Listens for more than the table expects: the viewer screen and kicked events are in no row,
    // so a call that raised one of them would show up as an extra entry.
    record({u"frameNum",
            MeetingEvent::ADD_MESSAGE_TO_HISTORY,
            MeetingEvent::RECEIVE_HISTORY,
            MeetingEvent::ON_PEOPLELIST_ALLOW_SHARING_CHANGE,
            MeetingEvent::SET_USER_ID,
            MeetingEvent::PL_CL_UPDATEDETAILS,
            MeetingEvent::MAKE_PRESENTER_SCREEN,
            MeetingEvent::MAKE_VIEWER_SCREEN,
            EndOfMeetingEvent::END_OF_MEETING,
            EndOfMeetingEvent::KICKED_FROM_MEETING});
    // Set by hand, so that the check after the loop shows that no call in the table took the role
    // away.
    model().setIsPresenter(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        events.clear();
        data.clear();
        // The answer is sent once the handler has run, so events can be read right after this
        // without a wait.
        EXPECT_TRUE(serverCalls(c.method, c.args).isUndefined());
        if (c.event.isEmpty()) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // Has to be fatal, because data.front() below needs an entry.
        ASSERT_EQ(events, std::vector<QString>{c.event});
        EXPECT_EQ(data.front(), c.data) << data.front().debugString().toStdString();
    }
    EXPECT_TRUE(model().isPresenter()); // promotions are ignored on a device
    EXPECT_TRUE(disconnects.empty());
    EXPECT_TRUE(hostHook->commands.empty()); // not a recorder instance
}

TEST_F(ClientObject, TheServerSetsTheParticipantsIdAndMakesItAnAttendee)
{
    record({MeetingEvent::MAKE_VIEWER_SCREEN});
    // Role, priority and sharing right are raised first, so the checks after ncMakeViewer see them
    // taken away and do not pass on default values.
    model().setIsPresenter(true);
    model().currentUser()->setPriority(PL_Constants::PRIORITY_PRESENTER);
    model().currentUser()->setAllowSharing(true);

    // The id comes as text and has to arrive as the number 1234 in both the model and the
    // participant.
    serverCalls(u"ncClientUniqueID"_s, {Value(u"1234"_s)});
    EXPECT_EQ(model().uniqueUserId(), 1234);
    EXPECT_EQ(model().currentUser()->uniqueID(), 1234);
    serverCalls(u"ncMakeViewer"_s, {});
    EXPECT_FALSE(model().isPresenter());
    EXPECT_EQ(model().currentUser()->priority(), PL_Constants::PRIORITY_AUDIENCE);
    EXPECT_EQ(model().currentUser()->userType(), PL_Constants::USER_TYPE_AUDIENCE);
    EXPECT_FALSE(model().currentUser()->allowSharing());
    EXPECT_EQ(events, std::vector<QString>{u"makeViewerScreen"_s});
}

TEST_F(ClientObject, AMethodItLacksIsAnsweredWithAFault)
{
    // The id 99 lies apart from the fixture's counter and must come back in the answer, since the
    // id is what pairs an answer with its call.
    peer.injectCall(u"ncNoSuchThing"_s, 99, {Value(1)});
    const auto answer = peer.expectCall(u"_error"_s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->transactionId, 99);
    EXPECT_EQ(answer->arguments.at(0)[u"code"].toString(), u"NetConnection.Call.Failed"_s);
    // The fault belongs to the one call; the line stays up.
    EXPECT_TRUE(connection->connected());
}

TEST_F(ClientObject, ZeroDownloadSpeedsAreRetriedTwiceThenTheUploadTestStarts)
{
    record({MeetingEvent::BANDWIDTH_DOWNLOAD_TEST_COMPLETE});
    // The bars of the application object, which the probes and answers step.
    QObject app;
    controls::SparkProgressBar download, upload;
    // The client finds the bars through these property names, so the names must stay as they are.
    app.setProperty("downloadBandwidthProgress", QVariant::fromValue(&download));
    app.setProperty("uploadBandwidthProgress", QVariant::fromValue(&upload));
    model().setMainAppContainer(&app);

    // The probe is answered with 0, with or without arguments, and steps the bar by one: two
    // probes leave it at 2 of 10.
    EXPECT_EQ(serverCalls(u"onBWCheck"_s, {Value(1), Value(2)}), Value(0));
    EXPECT_EQ(serverCalls(u"onBWCheck"_s, {}), Value(0));
    EXPECT_EQ(download.value(), 2);
    EXPECT_EQ(download.maximum(), 10);

    // An answer before any upload test changes nothing.
    serverSends(u"ack"_s, {Value(1)});
    // The ack is not answered, so the round trip is needed before the bar can be read.
    barrier();
    EXPECT_EQ(upload.value(), 0);

    // A zero speed asks for another checkBandwidth twice and holds the completion event back.
    // After these two rounds the counter reads 3, and the third zero is taken as the result.
    for (int test = 1; test <= 2; ++test) {
        SCOPED_TRACE(test);
        serverSends(u"onBWDone"_s, {Value(0), Value(1), Value(2), Value(25)});
        ASSERT_TRUE(peer.expectCall(u"checkBandwidth"_s));
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(connection->client().numBandwidthDownloadTests(), 3);
    // The first argument is the speed and the fourth the latency, which is why avgPing reads 25
    // below.
    serverSends(u"onBWDone"_s, {Value(0), Value(1), Value(2), Value(25)});
    const auto block = peer.expectCall(u"recData"_s);
    ASSERT_TRUE(block);
    // The upload test starts by itself once the download is over, and its first block holds 16384
    // bytes.
    EXPECT_EQ(block->arguments.at(0).bytesValue().size(), 16 * 1024);
    ASSERT_EQ(events, std::vector<QString>{u"BANDWIDTH_DOWNLOAD_TEST_COMPLETE"_s});
    EXPECT_EQ(data.front(), Value(0.0));
    EXPECT_EQ(model().avgPing(), 25);
    ASSERT_TRUE(connection->client().uploadTest());

    // Each answer steps the upload bar and sends the next block.
    serverSends(u"ack"_s, {Value(1)});
    EXPECT_TRUE(peer.expectCall(u"recData"_s));
    EXPECT_EQ(upload.value(), 1);

    // The counter belongs to the connection: a later zero completes at once.
    events.clear();
    serverSends(u"onBWDone"_s, {Value(0)});
    // A finished download test starts the upload test again, so another block is due here.
    EXPECT_TRUE(peer.expectCall(u"recData"_s));
    EXPECT_EQ(events, std::vector<QString>{u"BANDWIDTH_DOWNLOAD_TEST_COMPLETE"_s});
    EXPECT_TRUE(std::isnan(model().avgPing())); // no latency given

    // Without arguments the speed is not a number, and the test is over too.
    events.clear();
    data.clear();
    serverSends(u"onBWDone"_s, {});
    EXPECT_TRUE(peer.expectCall(u"recData"_s));
    ASSERT_EQ(events.size(), 1u);
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(data.front().toNumber()));
}

TEST_F(ClientObject, RemovalIdleAndDuplicateClosesEndTheMeetingWithoutAReconnect)
{
    struct Case
    {
        QString method;
        QStringView notice;
        // True where the client also sets the shell's visible property to false.
        bool hidesShell;
    };
    const Case cases[] = {
        {u"ncDisconnectUser"_s, PL_Constants::TEXT_DISCONNECT_KICKED, false},
        {u"ncIdleClose"_s, PL_Constants::TEXT_USER_IDLE, true},
        {u"ncDuplicateClose"_s, PL_Constants::TEXT_DUPLICATE_USER, true},
    };
    record({EndOfMeetingEvent::KICKED_FROM_MEETING});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        events.clear();
        data.clear();
        // The round before closed the line, so the second and third cases have to connect again.
        if (!connection->connected()) {
            ASSERT_TRUE(connectToPeer());
        }
        QObject shell;
        shell.setProperty("visible", true);
        model().setMyAppMain(&shell);

        // Sent without asking for an answer, since the client closes the line in response; the
        // test waits for the effects instead.
        peer.injectCall(c.method, 0, {});
        ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
        EXPECT_EQ(data.front().toString(), c.notice.toString());
        EXPECT_EQ(shell.property("visible").toBool(), !c.hidesShell);
        ASSERT_TRUE(waitUntil([&] { return !connection->connected(); }));
        ASSERT_TRUE(peer.waitForDisconnect());

        // Moves the fake clock on by ten seconds and then lets the real event loop run for 100 ms,
        // so that both a reconnect timer and a socket attempt would have had time to show.
        scheduler.advance(10000);
        QTest::qWait(100);
        EXPECT_FALSE(peer.hasClient());
        // The removal is reported through the kicked event, not through disconnectResult.
        EXPECT_TRUE(disconnects.empty());
    }
    // Idle with no shell at all still ends the meeting.
    ASSERT_TRUE(connectToPeer());
    // Idle is one of the cases that hide the shell, so its handler is the one to meet a null
    // shell.
    model().setMyAppMain(nullptr);
    events.clear();
    peer.injectCall(u"ncIdleClose"_s, 0, {});
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
}

TEST_F(ClientObject, RecordingNoticesGoToTheRecordingFeatureAndTheEndToARecordersHost)
{
    // Whether a host hears of the recording is the recorder bridge's business, not the client object's.
    QSignalSpy started(&connection->client(), &session::FunctionHandlers::recordingStarted);
    QSignalSpy stopped(&connection->client(), &session::FunctionHandlers::recordingStopped);
    // This turns the participant into a recorder instance. Without it ncEndPresentation gives the
    // host no command, as the table test above shows.
    model().rootVariableVO()->setIsRecordingApp(true);
    serverCalls(u"onRecordingStart"_s, {Value(true)});
    serverCalls(u"onRecordingStop"_s, {});
    serverCalls(u"ncEndPresentation"_s, {Value(u"x"_s)});
    // Fatal, because started.at(0) below needs an entry.
    ASSERT_EQ(started.count(), 1);
    EXPECT_TRUE(started.at(0).at(0).toBool());
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_EQ(hostHook->commands.size(), 1u);
    EXPECT_EQ(hostHook->commands[0].name, u"onMeetingEnd"_s);
}

TEST_F(ClientObject, TheRecordingErrorOpensTheMessageBox)
{
    controls::PopUpLayer layer;
    // The message box opens on the layer registered as main, so one has to be set before the call.
    controls::PopUpLayer::setMain(&layer);
    serverCalls(u"ncShowAFCStartRecordingError"_s, {Value(1030)});
    ASSERT_EQ(layer.rowCount(), 1);
    // The cast gives null if the row holds some other kind of object, which the next check
    // catches.
    auto *box = qobject_cast<controls::CustomAlert *>(
        layer.data(layer.index(0), controls::PopUpLayer::HostRole).value<QObject *>());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message(), u"An error has occured with code: 1030"_s);
    EXPECT_TRUE(box->title().isEmpty());
    // The layer is a local of this test, so the shared pointer to it is taken back before it goes
    // out of scope.
    controls::PopUpLayer::setMain(nullptr);
}

} // namespace

// Whatever the server passes, in whatever number: every method answers, or
// ends the meeting as it does with good values, and the session goes on.
TEST_F(ClientObject, EveryMethodTakesValuesOfEveryWrongType)
{
    const QString answering[] = {u"serverFunctionDispatcher"_s,
                                 u"onBWCheck"_s,
                                 u"onBWDone"_s,
                                 u"ack"_s,
                                 u"ncChatMessageToFrom"_s,
                                 u"receiveHistory"_s,
                                 u"ncAllowSharing"_s,
                                 u"ncClientUniqueID"_s,
                                 u"ncMakeSpeaker"_s,
                                 u"ncMakePresenter"_s,
                                 u"ncMakeViewer"_s,
                                 u"ncStopSpeaker"_s,
                                 u"setUserID"_s,
                                 u"update"_s,
                                 u"ncShowAFCStartRecordingError"_s,
                                 u"onRecordingStart"_s,
                                 u"onRecordingStop"_s,
                                 u"close"_s};
    // Kept apart from the others because some of these close the line, and then there is no answer
    // to wait for.
    const QString ending[] = {u"ncEndPresentation"_s, u"ncDisconnectUser"_s, u"ncIdleClose"_s, u"ncDuplicateClose"_s};
    // The numbers cover negative, NaN, infinite and very large input, which an unchecked
    // conversion to an integer would trip over. The string of 100,000 nines looks like a number
    // but lies far beyond the range of a double, which ends near 1.8e308.
    const Value wrong[] = {Value(-1.0),
                           Value(std::numeric_limits<double>::quiet_NaN()),
                           Value(std::numeric_limits<double>::infinity()),
                           Value(1e308),
                           Value(u"<b>x</b>"_s),
                           Value(QString(100'000, u'9')),
                           Value::null(),
                           Value(),
                           Value(true),
                           Value::array({Value(1.0), Value::null(), Value::array({})}),
                           Value::object({{u"0"_s, Value(u"ncEndPresentation"_s)}, {u"a"_s, Value::object({})}})};
    QObject shell;
    model().setMyAppMain(&shell);
    // Runs one method with eleven values, once as a single argument and once as four, so 22 calls.
    // Methods without parameters thereby get too many arguments and those with several get too
    // few.
    const auto each = [&](const QString &method, const auto &run) {
        for (const Value &value : wrong) {
            for (const std::size_t count : {std::size_t(1), std::size_t(4)}) {
                SCOPED_TRACE(method.toStdString() + " with " + std::to_string(count) + " of " +
                             value.toString().left(20).toStdString());
                if (!connection->connected()) {
                    // Lets timers left over from the round before run out, so they do not fire
                    // into the new connection.
                    scheduler.advance(10000);
                    // A fatal failure in a lambda leaves the lambda alone, so the outer loop still
                    // goes on to the next method.
                    ASSERT_TRUE(connectToPeer());
                }
                run(std::vector<Value>(count, value));
            }
        }
    };
    // The answer to the call, past whatever calls of its own the client makes first.
    const auto answered = [&](const QString &method, std::vector<Value> args) {
        peer.injectCall(method, ++transaction, std::move(args));
        // The limit of eight messages keeps a client that goes on calling from holding the test
        // up.
        for (int message = 0; message < 8; ++message) {
            const auto next = peer.expectMessage(rtmp::MessageType::CommandAmf3);
            const auto command = next ? rtmp::decodeCommand(*next) : std::nullopt;
            if (!next)
                return false;
            // Both name and id have to match; an answer to an earlier call is read past.
            if (command && command->name == u"_result" && command->transactionId == transaction)
                return true;
        }
        return false;
    };
    for (const QString &method : answering)
        each(method, [&](std::vector<Value> args) { EXPECT_TRUE(answered(method, std::move(args))); });
    for (const QString &method : ending) {
        each(method, [&](std::vector<Value> args) {
            serverSends(method, std::move(args));
            // Those that send the participant away close the line at once; the others answer on.
            if (!waitUntil([&] { return !connection->connected(); }, 300)) {
                // The line is still up after 300 ms, so the client has to answer an ordinary call.
                EXPECT_TRUE(answered(u"close"_s, {}));
            }
        });
    }
    // The session still calls and answers.
    scheduler.advance(10000);
    // The last ending method may have closed the line, so either the old connection or a new one
    // will do.
    ASSERT_TRUE(connection->connected() || connectToPeer());
    EXPECT_TRUE(answered(u"close"_s, {}));
}
