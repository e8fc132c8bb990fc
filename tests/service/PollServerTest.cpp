// The polls' server side with real clients over loopback: presenters keep the
// stored polls and run one, attendees vote, and what is not theirs is refused.

#include "InProcessServer.h"

#include "service/MeetingRoom.h"
#include "service/PollServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;

namespace {

const QString kStored = QString::fromLatin1(service::PollServer::kStoredPolls);
const QString kRunning = QString::fromLatin1(service::PollServer::kRunningPoll);

class PollServerTest : public InProcessServerTest
{
protected:
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        return InProcessServerTest::join(name, userType, {kStored, kRunning});
    }

    service::PollServer polls{server};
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
    const auto count = awaitSlot(*ann, kStored, u"PollCount"_s);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->toNumber(), 1);

    // An edit leaves the count as it is and still reaches everybody.
    presenter->notify(u"client_UpdatePoll"_s,
                      {1.0, u"Lunch today?"_s, u"Pizza"_s, u"Noodles"_s, u"Soup"_s, u""_s, u""_s});
    const auto topic = awaitSlot(*ann, kStored, u"1_PollTopic"_s);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->toString(), u"Lunch today?"_s);
    // Loading the polls again, as every poll window does when it opens, sends no change that
    // the presenters' lists would be rebuilt for.
    ann->notify(u"client_GetEventPolls"_s, {});
    EXPECT_FALSE(awaitSlot(*ann, kStored, u"1_PollTopic"_s, 300));

    presenter->notify(u"PL_Tallivex.m_PL_Tallivex.createPoll"_s,
                      {u"Lunch today?"_s, amf::Value::array({amf::Value::null(), u"Pizza"_s, u"Noodles"_s}), 1.0});
    const auto question = awaitSlot(*ann, kRunning, u"question"_s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->toString(), u"Lunch today?"_s);
    ASSERT_TRUE(awaitSlot(*presenter, kRunning, u"question"_s)); // its own start, seen

    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {9.0}); // no such answer
    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {3.0}); // an answer this poll lacks
    ann->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {2.0});
    const auto votes = awaitSlot(*presenter, kRunning, u"2"_s);
    ASSERT_TRUE(votes);
    EXPECT_EQ(votes->toNumber(), 1);
    EXPECT_FALSE(awaitSlot(*presenter, kRunning, u"3"_s, 300));

    // The poll's status is the presenters' to write: an attendee's write is undone for the writer
    // and reaches nobody else.
    const QString main = QString::fromLatin1(service::MeetingRoom::kMainSharedObject);
    for (RtmpTestPeer *peer : {presenter.get(), ann.get()}) {
        peer->sendSharedObject(main, {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
        ASSERT_TRUE(peer->awaitSharedObject(main));
    }
    presenter->sendSharedObject(
        main, {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"poll_status"_s, 3.0)});
    const auto running = awaitSlot(*ann, main, u"poll_status"_s);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->toNumber(), 3);
    ann->sendSharedObject(main,
                          {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"poll_status"_s, 1.0)});
    const auto undone = awaitSlot(*ann, main, u"poll_status"_s);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->toNumber(), 3);
    EXPECT_FALSE(awaitSlot(*presenter, main, u"poll_status"_s, 300));
}

} // namespace
