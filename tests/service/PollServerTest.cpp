// The polls' server side with real clients over loopback: presenters keep the
// stored polls and run one, attendees vote, and what is not theirs is refused.

#include "RtmpTestPeer.h"

#include "service/Attendance.h"
#include "service/MediaServer.h"
#include "service/MeetingDirectory.h"
#include "service/MeetingRoom.h"
#include "service/Misbehaviour.h"
#include "service/PollServer.h"

#include "platform/device/QtScheduler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;

namespace {

class PollServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meetings.add({u"demo"_s, u"Demo"_s, {}, {}});
        port = server.listen(0);
        ASSERT_NE(port, 0);
    }
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        auto peer = std::make_unique<RtmpTestPeer>();
        if (!peer->connectTcp(port))
            return nullptr;
        const auto answer = peer->connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(name, userType));
        if (!answer || answer->name != u"_result")
            return nullptr;
        for (const char *object : {service::PollServer::kStoredPolls, service::PollServer::kRunningPoll}) {
            peer->sendSharedObject(QString::fromLatin1(object),
                                   {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
            if (!peer->awaitSharedObject(QString::fromLatin1(object)))
                return nullptr;
        }
        return peer;
    }
    // Waits for a change of `key` in `object` and returns its value.
    static std::optional<amf::Value> awaitSlot(RtmpTestPeer &peer, const char *object, const QString &key,
                                               int timeoutMs = 3'000)
    {
        for (int i = 0; i < 20; ++i) {
            const auto message = peer.awaitSharedObject(QString::fromLatin1(object), nullptr, timeoutMs);
            if (!message)
                return std::nullopt;
            for (const rtmp::SharedObjectEvent &event : message->events) {
                for (const auto &[name, value] : event.changes) {
                    if (name == key)
                        return value;
                }
            }
        }
        return std::nullopt;
    }

    device::QtScheduler scheduler;
    service::MeetingDirectory meetings;
    service::Attendance attendance;
    service::Misbehaviour misbehaviour;
    service::MediaServer server{meetings, attendance, scheduler, misbehaviour, {u"1"_s, 10'000, 2'000}};
    service::PollServer polls{server};
    quint16 port = 0;
};

TEST_F(PollServerTest, PresentersKeepAndRunPollsAndAttendeesVote)
{
    auto presenter = join(u"Pat"_s, 1);
    auto ann = join(u"Ann"_s, 3);
    ASSERT_TRUE(presenter && ann);

    const double refused = ann->call(u"client_CreatePoll"_s, {u"Mine?"_s, u"a"_s, u""_s, u""_s, u""_s, u""_s});
    const auto refusal = ann->awaitResult(refused);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->name, u"_error"_s);

    presenter->notify(u"client_CreatePoll"_s, {u"Lunch?"_s, u"Pizza"_s, u"Noodles"_s, u""_s, u""_s, u""_s});
    const auto count = awaitSlot(*ann, service::PollServer::kStoredPolls, u"PollCount"_s);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->toNumber(), 1);

    // An edit leaves the count as it is and still reaches everybody.
    presenter->notify(u"client_UpdatePoll"_s,
                      {1.0, u"Lunch today?"_s, u"Pizza"_s, u"Noodles"_s, u"Soup"_s, u""_s, u""_s});
    const auto topic = awaitSlot(*ann, service::PollServer::kStoredPolls, u"1_PollTopic"_s);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->toString(), u"Lunch today?"_s);

    presenter->notify(u"PL_Tallivex.m_PL_Tallivex.createPoll"_s,
                      {u"Lunch today?"_s, amf::Value::array({amf::Value::null(), u"Pizza"_s, u"Noodles"_s}), 1.0});
    const auto question = awaitSlot(*ann, service::PollServer::kRunningPoll, u"question"_s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->toString(), u"Lunch today?"_s);
    ASSERT_TRUE(awaitSlot(*presenter, service::PollServer::kRunningPoll, u"question"_s)); // its own start, seen

    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {9.0}); // no such answer
    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {3.0}); // an answer this poll lacks
    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {2.0});
    const auto votes = awaitSlot(*presenter, service::PollServer::kRunningPoll, u"2"_s);
    ASSERT_TRUE(votes);
    EXPECT_EQ(votes->toNumber(), 1);
    EXPECT_FALSE(awaitSlot(*presenter, service::PollServer::kRunningPoll, u"3"_s, 300));

    // The poll's status is the presenters' to write: an attendee's write is undone for the writer
    // and reaches nobody else.
    const char *main = service::MeetingRoom::kMainSharedObject;
    for (RtmpTestPeer *peer : {presenter.get(), ann.get()}) {
        peer->sendSharedObject(QString::fromLatin1(main), {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
        ASSERT_TRUE(peer->awaitSharedObject(QString::fromLatin1(main)));
    }
    presenter->sendSharedObject(
        QString::fromLatin1(main),
        {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"poll_status"_s, 3.0)});
    const auto running = awaitSlot(*ann, main, u"poll_status"_s);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->toNumber(), 3);
    ann->sendSharedObject(QString::fromLatin1(main),
                          {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"poll_status"_s, 1.0)});
    const auto undone = awaitSlot(*ann, main, u"poll_status"_s);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->toNumber(), 3);
    EXPECT_FALSE(awaitSlot(*presenter, main, u"poll_status"_s, 300));
}

} // namespace
