/*
 * Runs the session's connection against a server peer on the local machine and checks connecting,
 * rejection, reconnecting, the statistics poll and sending the log. The fixture collects the four
 * outcome signals in one list, while `codes` holds the raw status codes. Two clocks are at work:
 * delays and polls pass only when the scheduler is advanced, but network traffic needs real time.
 * Steps therefore advance the scheduler first and then wait for the peer or for an outcome.
 */
#include "ConnectionFixture.h"
#include "session/Constants.h"
#include "session/LogManager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using session::PL_NetConnection;
using testing_support::ServerPeer;
using testing_support::waitUntil;
using ProxyType = rtmp::Connection::ProxyType;

namespace {

class NetConnection : public testing_support::ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        const auto note = [this](const char *name) {
            return [this, name](const Value &) { outcomes.push_back(QString::fromLatin1(name)); };
        };
        // All four signals write to the same list, so a test can check their order as well as
        // their number.
        QObject::connect(connection.get(), &PL_NetConnection::connectResult, &context, note("connectResult"));
        QObject::connect(connection.get(), &PL_NetConnection::connectRejected, &context, note("connectRejected"));
        QObject::connect(connection.get(), &PL_NetConnection::connectFail, &context, note("connectFail"));
        QObject::connect(connection.get(), &PL_NetConnection::disconnectResult, &context, note("disconnectResult"));
    }

    // Whether a new client reaches the server within a short real wait.
    bool attemptArrives(int ms = 400)
    {
        // Returns as soon as a client is there, while a false answer costs the whole wait. Checks
        // that expect no client therefore pass a short time where they can.
        return waitUntil([this] { return peer.hasClient(); }, ms);
    }

    Value stats(double ping, double dropped, double out, double in)
    {
        return Value::object(
            {{u"ping_rtt"_s, ping}, {u"msg_dropped"_s, dropped}, {u"bw_out"_s, out}, {u"bw_in"_s, in}});
    }

    // One tick of the poll, answered with `record`.
    void poll(const Value &record)
    {
        // One full period makes the poll due, and the request then still has to travel to the
        // peer.
        scheduler.advance(PL_NetConnection::STATS_TIMER);
        const auto call = peer.expectCall(u"getStats"_s);
        ASSERT_TRUE(call);
        EXPECT_TRUE(call->arguments.empty());
        // Held here, the window is copied when the answer changes it.
        const Value before = model().clientStatsArray();
        peer.injectResult(call->transactionId, record);
        // A new identity shows that the answer was taken in. The size would not do, because it
        // stays at 13 once the window is full.
        ASSERT_TRUE(waitUntil([&] { return model().clientStatsArray().identity() != before.identity(); }, 2000));
    }

    std::vector<QString> outcomes;
};

TEST_F(NetConnection, ConnectsToTheMeetingsAddressWithTheParticipantsSevenArguments)
{
    ASSERT_TRUE(connectToPeer());
    const QString address = u"rtmp://127.0.0.1:%1/VelmoraV7.2/ek-1/42"_s.arg(peer.port());
    EXPECT_EQ(connection->uri(), address);
    const rtmp::Command &connect = *peer.connectCommand();
    EXPECT_EQ(connect.object[u"tcUrl"].toString(), address);
    EXPECT_EQ(connect.object[u"objectEncoding"].toNumber(), 3);
    EXPECT_EQ(connect.arguments,
              (std::vector<Value>{Value(u"Ann"_s),
                                  Value(u"ann@example.org"_s),
                                  Value(314),
                                  Value(3),
                                  Value(true),
                                  Value(u"web.example"_s),
                                  Value(u"android_tablet"_s)}));
    EXPECT_EQ(connection->currentState(), PL_NetConnection::Connected);
    // An attempt raises the counter by one and a success sets it back to 0.
    EXPECT_EQ(connection->numConnectionRetries(), 0);
    EXPECT_EQ(connection->protocol(), u"rtmp"_s);
    // The outcome comes before the raw status that the application object follows.
    EXPECT_EQ(outcomes, std::vector<QString>{u"connectResult"_s});
    EXPECT_EQ(codes, std::vector<QString>{u"NetConnection.Connect.Success"_s});
}

TEST_F(NetConnection, PicksTheProxySettingByAttempt)
{
    struct Step
    {
        int counterBefore;
        ProxyType expected;
    };
    // Attempts 1, 2 and 3, then 4 keeps the setting of 3; back to 1, and a
    // counter left at 3 by a rejection keeps the setting of the attempt before.
    const Step steps[] = {{0, ProxyType::Connect},
                          {1, ProxyType::Connect},
                          {2, ProxyType::Http},
                          {3, ProxyType::Http},
                          {0, ProxyType::Connect},
                          {3, ProxyType::Connect}};
    // Nothing listens on this port, so no attempt can succeed and reset the counter between steps.
    useParameters(ServerPeer::closedPort());
    for (const Step &step : steps) {
        SCOPED_TRACE(step.counterBefore);
        // The counter is set by hand and raised by the call itself: 2 becomes 3, and attempt 3 is
        // the one that switches to Http.
        connection->setNumConnectionRetries(step.counterBefore);
        connection->connectToServer();
        EXPECT_EQ(connection->numConnectionRetries(), step.counterBefore + 1);
        EXPECT_EQ(connection->rtmpConnection().proxyType(), step.expected);
        // Read before the event loop runs again, so the failure of the attempt cannot have been
        // reported yet.
        EXPECT_EQ(connection->currentState(), PL_NetConnection::Connecting);
    }
    connection->close();
}

TEST_F(NetConnection, AFailedAttemptIsReportedOnceAndNeverRetried)
{
    useParameters(ServerPeer::closedPort());
    connection->connectToServer();
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<QString>{u"connectFail"_s});
    EXPECT_EQ(connection->currentState(), PL_NetConnection::NotConnected);
    // Half a minute is far beyond the reconnect delays, so a planned retry would have started by
    // now. The short real wait after it lets a late outcome arrive.
    scheduler.advance(30000);
    QTest::qWait(50);
    EXPECT_EQ(outcomes.size(), 1u);
    // Still 1: a second attempt would have raised it.
    EXPECT_EQ(connection->numConnectionRetries(), 1);
}

TEST_F(NetConnection, ARejectionLeavesTheCounterAtThreeAndTheCloseAfterItReconnectsAsAttemptFour)
{
    peer.setRejectConnect(Value::object({{u"level"_s, u"error"_s},
                                         {u"code"_s, u"NetConnection.Connect.Rejected"_s},
                                         {u"application"_s, Value::object({{u"reason"_s, u"locked"_s}})}}));
    Value rejection;
    QObject::connect(
        connection.get(), &PL_NetConnection::connectRejected, &context, [&](const Value &info) { rejection = info; });
    connection->connectToServer();
    // Two outcomes belong to one rejection: the rejection itself, then the close that follows it.
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<QString>{u"connectRejected"_s, u"disconnectResult"_s}));
    EXPECT_EQ(rejection[u"application"][u"reason"].toString(), u"locked"_s);
    // One attempt was made, yet the counter stands at the maximum. The next attempt therefore
    // counts as the fourth and does not begin the proxy sequence again.
    EXPECT_EQ(connection->numConnectionRetries(), PL_NetConnection::MAX_CONNECTION_RETRIES);

    // The close planned the reconnect, and this advance covers both of its delays.
    scheduler.advance(PL_NetConnection::RECONNECT_DELAY + PL_NetConnection::RECONNECT_ATTEMPT_DELAY);
    ASSERT_TRUE(waitUntil([&] { return connection->connected(); }));
    // Attempt 4 has no setting of its own and keeps the one in use, which attempt 1 had set to
    // Connect.
    EXPECT_EQ(connection->rtmpConnection().proxyType(), ProxyType::Connect);
    EXPECT_EQ(outcomes.back(), u"connectResult"_s);
}

TEST_F(NetConnection, AnUnexpectedCloseReconnectsAfterTwoSecondsThenTenMillisecondsAsBefore)
{
    ASSERT_TRUE(connectToPeer());
    // A copy, because after the reconnect the peer's command is that of the second connect, and
    // the two are compared at the end.
    const rtmp::Command firstConnect = *peer.connectCommand();
    // What the application object does: a fresh model that keeps the connection and the participant.
    QObject::connect(connection.get(), &PL_NetConnection::disconnectResult, &context, [] {
        session::PL_ModelLocator::resetModelAfterDisconnect();
    });
    // A mark in the old model: an empty window after the drop shows that the model was replaced,
    // although the connection in it is the same.
    model().clientStatsArrayInPlace().append(stats(1, 1, 1, 1));
    peer.drop();
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.back(), u"disconnectResult"_s);
    EXPECT_EQ(model().plNetConnection(), connection.get());
    EXPECT_EQ(model().clientStatsArray().size(), 0);
    EXPECT_EQ(codes.back(), u"NetConnection.Connect.Closed"_s);
    EXPECT_EQ(connection->currentState(), PL_NetConnection::NotConnected);
    // The old client has to be gone first, or `attemptArrives` would take it for a new attempt.
    ASSERT_TRUE(peer.waitForDisconnect());

    // The first delay alone starts nothing. It is followed by the attempt delay, which is tested
    // one millisecond short and then in full.
    scheduler.advance(PL_NetConnection::RECONNECT_DELAY);
    EXPECT_FALSE(attemptArrives(150));
    scheduler.advance(PL_NetConnection::RECONNECT_ATTEMPT_DELAY - 1);
    EXPECT_FALSE(attemptArrives(150));
    scheduler.advance(1);
    ASSERT_TRUE(attemptArrives(3000));
    ASSERT_TRUE(waitUntil([&] { return connection->connected(); }));
    EXPECT_EQ(connection->numConnectionRetries(), 0);
    EXPECT_EQ(connection->rtmpConnection().proxyType(), ProxyType::Connect);
    // The reconnect uses the address and arguments of the first connect, even though the model was
    // reset in between.
    EXPECT_EQ(peer.connectCommand()->object[u"tcUrl"], firstConnect.object[u"tcUrl"]);
    EXPECT_EQ(peer.connectCommand()->arguments, firstConnect.arguments);
}

TEST_F(NetConnection, ACloseByTheClientOrByADisconnectListenerCancelsTheReconnect)
{
    for (bool fromListener : {false, true}) {
        SCOPED_TRACE(fromListener);
        // Both passes share one connection, so the outcomes of the first must not count in the
        // second.
        outcomes.clear();
        ASSERT_TRUE(connectToPeer());
        // Lives for one pass only. Its end also removes the slot that closes the connection.
        QObject listener;
        if (fromListener) {
            // What the application object does when the meeting is completed.
            QObject::connect(
                connection.get(), &PL_NetConnection::disconnectResult, &listener, [this] { connection->close(); });
            peer.drop();
        } else {
            connection->close();
        }
        ASSERT_TRUE(peer.waitForDisconnect());
        ASSERT_TRUE(waitUntil([&] { return codes.back() == u"NetConnection.Connect.Closed"; }));
        // A close asked for by the client raises no `disconnectResult`, so the last outcome is
        // still that of the connect. A drop by the server does raise it, and the listener's close
        // inside that signal must still cancel the reconnect.
        EXPECT_EQ(outcomes.back(), fromListener ? u"disconnectResult"_s : u"connectResult"_s);
        // Long enough for both reconnect delays to run out if the reconnect were still planned.
        scheduler.advance(10000);
        EXPECT_FALSE(attemptArrives());
        EXPECT_EQ(connection->currentState(), PL_NetConnection::NotConnected);
    }
}

TEST_F(NetConnection, AReconnectWhileConnectedDoesNothing)
{
    ASSERT_TRUE(connectToPeer());
    peer.setAnswerConnect(false); // a second connect would show up queued
    connection->reconnect();
    scheduler.advance(100);
    EXPECT_TRUE(peer.expectNothing(150));
    EXPECT_TRUE(connection->connected());
    // Only the status of the first connect: neither a close nor a second success was reported.
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(NetConnection, TwoSuccessesInARowLeaveOnePollTimer)
{
    ASSERT_TRUE(connectToPeer());
    // Connects again without closing first, so the poll is started twice.
    ASSERT_TRUE(connectToPeer());
    scheduler.advance(PL_NetConnection::STATS_TIMER);
    ASSERT_TRUE(peer.expectCall(u"getStats"_s));
    // The line above took one request. A second timer would have sent another in the same period.
    EXPECT_TRUE(peer.expectNothing(150));
}

TEST_F(NetConnection, StatisticsAreMeanedOverTheLastThirteenAnswersRoundingHalvesUp)
{
    ASSERT_TRUE(connectToPeer());
    poll(stats(10, 0, 101, 50));
    EXPECT_EQ(model().avgPing(), 10);
    EXPECT_EQ(model().avgBWOut(), 101);
    // The means of two answers land on halves, (10 + 11) / 2 = 10.5 for the ping, and are rounded
    // up. The incoming bandwidth is 50 in both and stays 50.
    poll(stats(11, 1, 100, 50));
    EXPECT_EQ(model().avgPing(), 11);      // 10.5
    EXPECT_EQ(model().avgMsgDropped(), 1); // 0.5
    EXPECT_EQ(model().avgBWOut(), 101);    // 100.5
    EXPECT_EQ(model().avgBWIn(), 50);

    // Twelve more answers make fourteen, one more than the window holds, so the very first has to
    // drop out.
    for (int i = 3; i <= 14; ++i)
        poll(stats(40, 0, 100, 50));
    // Answers 2 to 14: (11 + 12 × 40) / 13 = 37.8; keeping the first would give 35.8.
    EXPECT_EQ(model().clientStatsArray().size(), 13);
    EXPECT_EQ(model().avgPing(), 38);

    // A poll stops with the close.
    connection->close();
    // Two full periods without a request show that the timer stopped with the connection.
    scheduler.advance(PL_NetConnection::STATS_TIMER * 2);
    EXPECT_TRUE(peer.expectNothing(100));
}

TEST_F(NetConnection, TheApplicationLogGoesToTheServer)
{
    ASSERT_TRUE(connectToPeer());
    session::LogManager::createLog();
    // The line holds a password on purpose: the text around it must reach the server, its value
    // must not.
    session::LogManager::infoLog(u"a line to send, password=hunter2"_s, u"Test"_s);
    std::vector<QString> reports;
    session::LogManager::sendApplicationLog(
        &context, [&](const QString &title, const QString &text) { reports.push_back(title + u": "_s + text); });
    const auto call = peer.expectCall(u"client_storeLog"_s);
    ASSERT_TRUE(call);
    ASSERT_EQ(call->arguments.size(), 1u);
    EXPECT_TRUE(call->arguments[0].toString().contains(u"a line to send"));
    EXPECT_FALSE(call->arguments[0].toString().contains(u"hunter2"));
    // The success report depends on this answer, so nothing is expected in `reports` before it.
    peer.injectResult(call->transactionId, Value(true));
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports.front(), u"Success: Log was sent!"_s);
}

} // namespace
