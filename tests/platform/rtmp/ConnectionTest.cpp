/*
 * Runs a client connection against a ServerPeer owned by the test and checks the status values,
 * call handlers and answers that result. Everything is asynchronous, so tests start an action,
 * wait on a condition and then compare. How the peer behaves is set before connecting; calls,
 * results and raw bytes are injected afterwards. Where nothing is supposed to happen there is no
 * condition to wait for, and a fixed delay stands in.
 */
#include "platform/rtmp/Connection.h"
#include "platform/device/QtScheduler.h"

#include "QtPrinters.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using testing_support::ServerPeer;
using testing_support::waitUntil;

namespace {

// Members are built in declaration order and destroyed in reverse, so the scheduler, which the
// connection is constructed with, exists before it and outlives it.
class ConnectionTest : public ::testing::Test
{
protected:
    ConnectionTest()
    {
        // Both limits are set before any connect. The call timeout is short because one test waits
        // it out with a call the peer never answers.
        connection.setConnectTimeout(2000);
        connection.setCallTimeout(500);
        connection.setProxyType(rtmp::Connection::ProxyType::None);
        // With the context object as receiver, this connection ends when the context is destroyed.
        // That happens before rtmp::Connection goes, so a status sent during its destruction can't
        // reach vectors that no longer exist.
        QObject::connect(&connection, &rtmp::Connection::status, &context, [this](const Value &info) {
            codes.push_back(info[u"code"].toString());
            statuses.push_back(info);
        });
    }

    // The wait ends with the first status of any kind, and connected() then tells success from
    // rejection. It relies on codes being empty: a test that connects again has to clear it first,
    // or the wait returns at once with the old entry.
    bool connectToPeer(std::vector<Value> arguments = {})
    {
        connection.connectTo(peer.url(), std::move(arguments));
        return waitUntil([this] { return !codes.empty(); }) && connection.connected();
    }

    device::QtScheduler scheduler;
    rtmp::Connection connection{scheduler};
    ServerPeer peer;
    QObject context;
    std::vector<QString> codes;
    std::vector<Value> statuses;
};

// Stands in for the application's client object and gives the three possible outcomes: a value, an
// empty Value for a method that exists but has nothing to return, and nullopt for an unknown
// method, which the caller is told of as an error.
struct Recorder final : rtmp::ClientObject
{
    std::optional<Value> invoke(const QString &method, const std::vector<Value> &arguments) override
    {
        // Recording comes before the name is looked at, so calls to unknown methods are counted
        // too.
        calls.emplace_back(method, arguments);
        if (method == u"whoAreYou")
            return Value(u"me"_s);
        // at() throws when fewer than two arguments arrive.
        if (method == u"sum")
            return Value(arguments.at(0).toNumber() + arguments.at(1).toNumber());
        if (method == u"notify")
            return Value();
        return std::nullopt;
    }
    std::vector<std::pair<QString, std::vector<Value>>> calls;
};

} // namespace

TEST_F(ConnectionTest, ConnectsWithObjectEncoding3AndTheExtraArguments)
{
    ASSERT_TRUE(connectToPeer({Value(u"Ann"_s), Value(u"ann@example.org"_s), Value(42), Value(true)}));
    EXPECT_EQ(codes, std::vector<QString>{u"NetConnection.Connect.Success"_s});
    // Success has been reported by now, so the peer must have received and answered the command
    // that is dereferenced here.
    const rtmp::Command &connect = *peer.connectCommand();
    EXPECT_EQ(connect.transactionId, 1);
    EXPECT_EQ(connect.object[u"objectEncoding"].toNumber(), 3);
    EXPECT_EQ(connect.object[u"app"].toString(), u"app/instance"_s);
    EXPECT_EQ(connect.object[u"tcUrl"].toString(), peer.url().toString());
    EXPECT_EQ(connect.arguments,
              (std::vector<Value>{Value(u"Ann"_s), Value(u"ann@example.org"_s), Value(42), Value(true)}));
    EXPECT_EQ(connection.uri(), peer.url().toString());
    EXPECT_EQ(connection.protocol(), u"rtmp"_s);

    // Closing takes effect within the call: the state and the Closed status are checked without
    // any wait. Only the peer needs time to notice.
    connection.close();
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(codes.back(), u"NetConnection.Connect.Closed"_s);
    EXPECT_TRUE(peer.waitForDisconnect());
}

TEST_F(ConnectionTest, EveryWayOfFailingEndsInAStatusWithinBoundedTime)
{
    struct Case
    {
        const char *name;
        std::function<void(ServerPeer &)> arrange;
        // The complete expected sequence of codes; one status too many fails the case just as one
        // too few does.
        std::vector<QString> codes;
        bool badPort = false;
        QByteArray rubbish = {}; // raw bytes the server sends after the handshake
    };
    // The chunk itself is whole: its header announces 1b, 27 bytes, and 27 follow. They are
    // "_result" (10 bytes), id 1 (9) and an object (8) that stops right after the string marker of
    // its "code" value. So the message gets through the chunk reader and breaks only when its body
    // is decoded, under the id that connect uses.
    const QByteArray cutAnswer = QByteArray::fromHex("08 000000 00001b 14 00000000"
                                                     "02 0007 5f726573756c74 00 3ff0000000000000 03 0004 636f6465 02");
    const QString failed = u"NetConnection.Connect.Failed"_s, closed = u"NetConnection.Connect.Closed"_s;
    const std::vector<Case> cases = {
        {"refused port", [](ServerPeer &) {}, {failed}, true},
        {"silent peer", [](ServerPeer &p) { p.setBehaviour(ServerPeer::Behaviour::Silent); }, {failed}},
        {"closed on accept", [](ServerPeer &p) { p.setBehaviour(ServerPeer::Behaviour::CloseOnAccept); }, {failed}},
        {"no answer to connect", [](ServerPeer &p) { p.setAnswerConnect(false); }, {failed}},
        {"bad chunk header",
         [](ServerPeer &p) { p.setAnswerConnect(false); },
         {failed},
         false,
         QByteArray::fromHex("c7 0000")}, // a continuation on a stream never opened
        {"absurd message length",
         [](ServerPeer &p) { p.setAnswerConnect(false); },
         {failed},
         false,
         QByteArray::fromHex("07 000000 fffffe 14 00000000") + QByteArray(100, 'x')},
        {"answer cut inside its body", [](ServerPeer &p) { p.setAnswerConnect(false); }, {failed}, false, cutAnswer},
        {"rejected",
         [](ServerPeer &p) {
             // The rejection object must reach the status handler with its nested application
             // part, and a Closed status follows it. The other cases end with a single Failed.
             p.setRejectConnect(Value::object({{u"level"_s, u"error"_s},
                                               {u"code"_s, u"NetConnection.Connect.Rejected"_s},
                                               {u"description"_s, u"locked"_s},
                                               {u"application"_s, Value::object({{u"reason"_s, u"locked"_s}})}}));
         },
         {u"NetConnection.Connect.Rejected"_s, closed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own peer, scheduler and connection, so nothing left from one failure
        // can influence the next.
        ServerPeer local;
        c.arrange(local);
        device::QtScheduler clock;
        rtmp::Connection conn(clock);
        // Cases in which the peer simply stays quiet end through this timeout, well within the
        // 2500 ms asserted below.
        conn.setConnectTimeout(600);
        conn.setProxyType(rtmp::Connection::ProxyType::None);
        std::vector<Value> got;
        QObject::connect(&conn, &rtmp::Connection::status, [&](const Value &info) { got.push_back(info); });
        QUrl url = local.url();
        if (c.badPort)
            url.setPort(ServerPeer::closedPort());
        QElapsedTimer elapsed;
        elapsed.start();
        conn.connectTo(url);
        // The bytes are meant as chunks, so they have to arrive after the handshake: the test
        // waits for the client to show up and gives the handshake another 50 ms.
        if (!c.rubbish.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return local.hasClient(); }));
            QTest::qWait(50);
            local.injectBytes(c.rubbish);
        }
        ASSERT_TRUE(waitUntil([&] { return got.size() >= c.codes.size(); }, 3000));
        // A short extra wait lets a surplus status arrive before the lists are compared.
        QTest::qWait(20);
        EXPECT_LT(elapsed.elapsed(), 2500);
        std::vector<QString> codes;
        codes.reserve(got.size());
        for (const Value &info : got)
            codes.push_back(info[u"code"].toString());
        EXPECT_EQ(codes, c.codes);
        EXPECT_FALSE(conn.connected());
        // Only the rejected case expects two codes, so the count picks it out.
        if (c.codes.size() == 2) {
            EXPECT_EQ(got[0][u"application"][u"reason"].toString(), u"locked"_s);
        }
    }
}

TEST_F(ConnectionTest, LossesAfterConnectingAreReportedAsClosed)
{
    // The second round connects the same object again after its loss, so this also shows that a
    // closed connection can be reused.
    for (bool rubbish : {false, true}) {
        SCOPED_TRACE(rubbish);
        codes.clear();
        ASSERT_TRUE(connectToPeer());
        // A well-formed SetChunkSize message on chunk stream 2 whose value the chunk reader
        // refuses. A protocol error after connecting ends in Closed, like a dropped socket, and
        // not in Failed.
        if (rubbish)
            peer.injectBytes(QByteArray::fromHex("02 000000 000004 01 00000000 00000000")); // chunk size 0
        else
            peer.drop();
        ASSERT_TRUE(waitUntil([this] { return codes.size() == 2; }));
        EXPECT_EQ(codes.back(), u"NetConnection.Connect.Closed"_s);
        EXPECT_FALSE(connection.connected());
    }
}

TEST_F(ConnectionTest, CallsGetResultsFaultsAndTimeouts)
{
    ASSERT_TRUE(connectToPeer());
    std::vector<QString> events;
    const auto onResult = [&](const Value &v) { events.push_back(u"result "_s + v.toString()); };
    const auto onFault = [&](const Value &v) { events.push_back(u"fault "_s + v[u"description"].toString()); };

    connection.call(u"getStats"_s, &context, onResult, onFault, {Value(1)});
    const auto first = peer.expectCall(u"getStats"_s);
    ASSERT_TRUE(first);
    EXPECT_NE(first->transactionId, 0);
    EXPECT_EQ(first->arguments, std::vector<Value>{Value(1)});
    connection.call(u"broken"_s, &context, onResult, onFault);
    const auto second = peer.expectCall(u"broken"_s);
    connection.call(u"never"_s, &context, onResult, onFault);
    ASSERT_TRUE(peer.expectCall(u"never"_s));
    // Without handlers nobody waits for an answer, so the call goes out with id 0. Calls with
    // handlers get an id other than 0, by which the answer finds them.
    connection.call(u"fireAndForget"_s, &context, {}, {});
    const auto oneWay = peer.expectCall(u"fireAndForget"_s);
    ASSERT_TRUE(oneWay && second);
    EXPECT_EQ(oneWay->transactionId, 0);

    peer.injectResult(999, Value(u"stray"_s)); // an answer to nothing is dropped
    // The second call is answered before the first, and the events follow the order of the
    // answers: matching goes by id and not by age. The third entry is "never", which runs into the
    // 500 ms timeout.
    peer.injectError(second->transactionId, Value::object({{u"description"_s, u"no"_s}}));
    peer.injectResult(first->transactionId, Value(u"ok"_s));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<QString>{u"fault no"_s, u"result ok"_s, u"fault the call timed out"_s}));

    // A late answer after the timeout changes nothing.
    peer.injectResult(first->transactionId + 2, Value(u"late"_s));
    QTest::qWait(50);
    EXPECT_EQ(events.size(), 3u);

    // Pending calls meet the close with a fault; calls while closed fault too.
    connection.call(u"pending"_s, &context, onResult, onFault);
    // Waiting until the peer has seen the call makes sure it is really outstanding when the
    // connection closes.
    ASSERT_TRUE(peer.expectCall(u"pending"_s));
    connection.close();
    connection.call(u"afterClose"_s, &context, onResult, onFault);
    ASSERT_TRUE(waitUntil([&] { return events.size() == 5; }));
    // The two faults differ in text: a call cut off by close() gives the reason for closing, while
    // one made afterwards was never sent.
    EXPECT_EQ(events[3], u"fault closed by the client"_s);
    EXPECT_EQ(events[4], u"fault not connected"_s);
}

TEST_F(ConnectionTest, HandlersOfAGoneContextAreSkipped)
{
    ASSERT_TRUE(connectToPeer());
    int calls = 0;
    auto shortLived = std::make_unique<QObject>();
    connection.call(
        u"x"_s, shortLived.get(), [&](const Value &) { ++calls; }, [&](const Value &) { ++calls; });
    const auto x = peer.expectCall(u"x"_s);
    ASSERT_TRUE(x);
    // The context goes after the call has reached the peer but before the answer does. The answer
    // still matches an outstanding id, yet neither handler may run.
    shortLived.reset();
    peer.injectResult(x->transactionId, Value(1));
    QTest::qWait(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(ConnectionTest, ServerCallsLandOnTheClientObjectAndAreAnswered)
{
    Recorder client;
    // The client object is set before connecting, so it is in place for the first call the server
    // makes.
    connection.setClient(&context, &client);
    ASSERT_TRUE(connectToPeer());

    peer.inject({0x30, 0, 0, 0, QByteArray::fromHex("abcd")}); // a type nobody knows is ignored
    // An id other than 0 asks for an answer, and 0 or a one-way message does not. So of these six
    // calls only ids 2, 3 and 4 are answered, the last with an error; an unknown method called
    // with id 0 is passed over in silence.
    peer.injectCall(u"whoAreYou"_s, 2, {});
    // Arguments sent in plain AMF0 must reach the client object as the same values as AMF3 ones.
    peer.injectCall(u"sum"_s, 3, {Value(2), Value(3.5)}, rtmp::ValueEncoding::Amf0);
    peer.injectCall(u"notify"_s, 0, {Value(u"one-way"_s)});
    peer.injectCall(u"noSuchMethod"_s, 4, {});
    peer.injectCall(u"noSuchMethodEither"_s, 0, {});
    peer.injectOneWay(u"notify"_s, {Value(u"type 18"_s)});

    // Both successful answers carry the name "_result", so they are taken in the order of the
    // calls: id 2 first, then id 3.
    const auto who = peer.expectCall(u"_result"_s);
    ASSERT_TRUE(who);
    EXPECT_EQ(who->transactionId, 2);
    EXPECT_EQ(who->arguments, std::vector<Value>{Value(u"me"_s)});
    const auto sum = peer.expectCall(u"_result"_s);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->transactionId, 3);
    EXPECT_EQ(sum->arguments.at(0).toNumber(), 5.5);
    const auto unknown = peer.expectCall(u"_error"_s);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->transactionId, 4);
    EXPECT_EQ(unknown->arguments.at(0)[u"code"].toString(), u"NetConnection.Call.Failed"_s);
    EXPECT_EQ(unknown->arguments.at(0)[u"level"].toString(), u"error"_s);
    EXPECT_TRUE(unknown->arguments.at(0)[u"description"].toString().contains(u"noSuchMethod"));
    EXPECT_TRUE(peer.expectNothing(150));

    // All six calls reach the client object, answered or not; the message of unknown type 0x30
    // does not. Index 2 is the one-way command and index 5 the call sent as a one-way message.
    ASSERT_EQ(client.calls.size(), 6u);
    EXPECT_EQ(client.calls[2].second, std::vector<Value>{Value(u"one-way"_s)});
    EXPECT_EQ(client.calls[5].first, u"notify"_s);
    EXPECT_EQ(client.calls[5].second, std::vector<Value>{Value(u"type 18"_s)});
}

TEST_F(ConnectionTest, StatusFromTheServerOnStreamZeroIsPassedOn)
{
    ASSERT_TRUE(connectToPeer());
    // This status answers no request. It comes second after the Success from connecting, with its
    // code unchanged.
    peer.injectStatus(0, u"NetConnection.Connect.AppShutdown"_s, u"error"_s);
    ASSERT_TRUE(waitUntil([this] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), u"NetConnection.Connect.AppShutdown"_s);
}
