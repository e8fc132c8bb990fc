// Who gets into a meeting's application, what the server answers, and how
// it keeps the line alive.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include <QTcpSocket>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

// Checks the service from a client's side of the line: the answer to a connect request, the
// refusals, the pings and the faults it can be told to show. Each test starts its own service with
// a ping interval of 200 ms, which keeps the waits for silent clients short. The refusal table
// reuses that fixture with one row per run. The last test switches the running service between
// modes through control(), and a mode holds until the next one is set.
class ConnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start({u"--ping-interval"_s, u"200"_s})) << service.error().toStdString();
    }
    ServiceProcess service;
};

TEST_F(ConnectTest, AcceptsAParticipantOfAKnownMeetingSession)
{
    RtmpTestPeer peer;
    ASSERT_TRUE(peer.connectTcp(service.rtmpPort()));
    const auto reply = peer.connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(u"Ann"_s));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->name, u"_result"_s);
    ASSERT_EQ(reply->arguments.size(), 1u);
    EXPECT_EQ(reply->arguments[0][u"code"].toString(), u"NetConnection.Connect.Success"_s);
    EXPECT_EQ(reply->arguments[0][u"objectEncoding"].toNumber(), 3);

    // A method nobody serves fails; the connection stays.
    const auto unknown = peer.awaitResult(peer.call(u"noSuchMethod"_s, {1.0}));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->name, u"_error"_s);
    EXPECT_EQ(unknown->arguments.at(0)[u"code"].toString(), u"NetConnection.Call.Failed"_s);
    // A stream can still be created after the failed call, which shows that the error did not cost
    // the connection.
    EXPECT_TRUE(peer.createStream() > 0);
}

struct Refusal
{
    const char *name;
    QString app;
    // How many identity arguments to send. Rows that should fail for their application name use 7,
    // while 6 and 0 test the count itself.
    int arguments;
};

// GoogleTest finds this by the argument's type and prints the row's name in its messages in place
// of raw bytes.
void PrintTo(const Refusal &r, std::ostream *os) { *os << r.name; }

class Refusals : public ConnectTest, public ::testing::WithParamInterface<Refusal>
{};

TEST_P(Refusals, AreRejectedAndHungUp)
{
    RtmpTestPeer peer;
    ASSERT_TRUE(peer.connectTcp(service.rtmpPort()));
    auto arguments = RtmpTestPeer::identity(u"Ann"_s);
    // Cuts the identity to the row's length, so 6 drops everything after the sixth value.
    arguments.resize(size_t(GetParam().arguments));
    const auto reply = peer.connectApp(GetParam().app, arguments);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->name, u"_error"_s);
    EXPECT_EQ(reply->arguments.at(0)[u"code"].toString(), u"NetConnection.Connect.Rejected"_s);
    EXPECT_FALSE(reply->arguments.at(0)[u"description"].toString().isEmpty());
    // The refusal arrives as a proper reply first, and only then does the server close the line.
    EXPECT_TRUE(peer.waitClosed());
}

// Each row departs from an accepted request in one respect, so a failure points to the check
// concerned.
INSTANTIATE_TEST_SUITE_P(Table, Refusals,
                         ::testing::Values(Refusal{"other version", u"VelmoraV2/demo/1"_s, 7},
                                           Refusal{"unknown meeting", u"VelmoraV1/nope/1"_s, 7},
                                           Refusal{"other session", u"VelmoraV1/demo/9"_s, 7},
                                           Refusal{"other application", u"live"_s, 7},
                                           Refusal{"no identity", u"VelmoraV1/demo/1"_s, 0},
                                           Refusal{"six arguments", u"VelmoraV1/demo/1"_s, 6}));

TEST_F(ConnectTest, PingsClientsAndDropsTheSilentOnes)
{
    RtmpTestPeer live;
    ASSERT_TRUE(live.join(service.rtmpPort(), u"Ann"_s));
    const auto ping = live.await([](const rtmp::Message &m) {
        const auto event = rtmp::UserControl::decode(m.payload);
        return m.type == rtmp::MessageType::UserControl && event && event->event == rtmp::UserControl::PingRequest;
    });
    EXPECT_TRUE(ping);

    // A socket that never says anything: no handshake, no pong.
    QTcpSocket silent;
    silent.connectToHost(u"127.0.0.1"_s, service.rtmpPort());
    // The socket leaves the unconnected state as soon as it starts connecting, so this wait ends
    // only when the line is down again.
    EXPECT_TRUE(waitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 5'000));
    // The live one answers its pings (its endpoint does) and stays.
    EXPECT_FALSE(live.isClosed());
    EXPECT_TRUE(live.awaitResult(live.call(u"createStream"_s)));
}

TEST_F(ConnectTest, AServiceThatWasHeldUpDropsNobodyForItsOwnSilence)
{
    RtmpTestPeer live;
    ASSERT_TRUE(live.join(service.rtmpPort(), u"Ann"_s));
    // Stopped for five ping intervals, as a busy machine may hold it: it pinged nobody
    // meanwhile, so when it runs again nobody has been silent.
    const auto pid = pid_t(service.processId());
    // SIGSTOP freezes the process but leaves its sockets open, so the client sees silence and not
    // a closed line.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    QThread::msleep(1'000);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // A full round trip shows the service is running again before the watch for a late disconnect
    // begins.
    EXPECT_TRUE(live.awaitResult(live.call(u"createStream"_s)));
    // The predicate never holds, so this lasts the full 600 ms: three ping intervals in which a
    // wrong verdict of silence could still drop the client.
    waitFor([] { return false; }, 3 * 200);
    EXPECT_FALSE(live.isClosed());
}

TEST_F(ConnectTest, MisbehavesOnRequest)
{
    RtmpTestPeer before;
    ASSERT_TRUE(before.join(service.rtmpPort(), u"Ann"_s));

    ASSERT_TRUE(service.control(u"stall"_s));
    // The id is kept because the same call is awaited twice: in vain while stalled, and again
    // after the return to normal.
    const double id = before.call(u"createStream"_s);
    EXPECT_FALSE(before.awaitResult(id, 300));
    ASSERT_TRUE(service.control(u"normal"_s));
    EXPECT_TRUE(before.awaitResult(id)); // what waited is answered after all

    ASSERT_TRUE(service.control(u"refuse"_s));
    RtmpTestPeer refused;
    // The result is ignored, since the line may come up briefly before it is refused. What counts
    // is that it closes.
    refused.connectTcp(service.rtmpPort());
    EXPECT_TRUE(refused.waitClosed());

    ASSERT_TRUE(service.control(u"rubbish"_s));
    EXPECT_TRUE(waitFor([&] { return before.hasFailed(); }));

    // Normal service has to return before a new client can join and be dropped.
    ASSERT_TRUE(service.control(u"normal"_s));
    RtmpTestPeer after;
    ASSERT_TRUE(after.join(service.rtmpPort(), u"Bea"_s));
    ASSERT_TRUE(service.control(u"drop"_s));
    EXPECT_TRUE(after.waitClosed());
}

} // namespace
