// The media server calling its clients: one-way calls, calls that await the
// client's answer, and the ones the client never answers. A server method
// registered here plays the part of a feature's server side.

#include "InProcessServer.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using service::ClientSession;
using service::IncomingCall;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;

namespace {

class ServerCallTest : public InProcessServerTest
{
protected:
    ServerCallTest() : InProcessServerTest(300) {}

    void SetUp() override
    {
        InProcessServerTest::SetUp();
        // Asks the caller who it is, then answers the original call with what it said.
        server.registry().add(u"askBack"_s, [](ClientSession &session, const IncomingCall &call) {
            session.call(u"ncAllowSharing"_s, {7.0});
            session.call(u"whoAreYou"_s, {u"please"_s}, &session, [&session, call](bool ok, const amf::Value &value) {
                if (ok)
                    session.reply(call, value);
                else
                    session.fail(call, value[u"description"].toString());
            });
        });
    }
};

TEST_F(ServerCallTest, OneWayCallsAndAwaitedResultsReachTheClient)
{
    RtmpTestPeer peer;
    ASSERT_TRUE(peer.join(port, u"Ann"_s));
    const double asked = peer.call(u"askBack"_s);

    const auto oneWay = peer.awaitCall(u"ncAllowSharing"_s);
    ASSERT_TRUE(oneWay);
    EXPECT_EQ(oneWay->transactionId, 0);
    ASSERT_EQ(oneWay->arguments.size(), 1u);
    EXPECT_EQ(oneWay->arguments[0].toNumber(), 7);

    const auto question = peer.awaitCall(u"whoAreYou"_s);
    ASSERT_TRUE(question);
    EXPECT_NE(question->transactionId, 0);
    EXPECT_EQ(question->arguments.at(0).toString(), u"please"_s);
    // An answer to a call that was never made is dropped.
    peer.answer(question->transactionId + 100, u"stray"_s);
    peer.answer(question->transactionId, u"Ann"_s);

    const auto result = peer.awaitResult(asked);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, u"_result"_s);
    EXPECT_EQ(result->arguments.at(0).toString(), u"Ann"_s);
}

TEST_F(ServerCallTest, AnUnansweredCallFailsAfterItsTimeout)
{
    RtmpTestPeer peer;
    ASSERT_TRUE(peer.join(port, u"Ann"_s));
    const double asked = peer.call(u"askBack"_s);
    const auto question = peer.awaitCall(u"whoAreYou"_s);
    ASSERT_TRUE(question);

    const auto result = peer.awaitResult(asked);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, u"_error"_s);
    EXPECT_EQ(result->arguments.at(0)[u"description"].toString(), u"no answer"_s);
    // Too late now: the answer is dropped and the session goes on.
    peer.answer(question->transactionId, u"Ann"_s);
    EXPECT_GT(peer.createStream(), 0u);
}

TEST_F(ServerCallTest, SessionsLeaveTheirRoomWhenTheyClose)
{
    {
        RtmpTestPeer peer;
        ASSERT_TRUE(peer.join(port, u"Ann"_s));
        EXPECT_EQ(server.sessionCount(), 1);
    }
    EXPECT_TRUE(testing_support::waitFor([&] { return server.sessionCount() == 0; }));
}

} // namespace
