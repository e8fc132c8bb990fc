// The command replay over a manual clock: which commands each tick and each
// seek runs, in which order they reach the bus, what the in-memory store
// holds afterwards, and how the player's stop rewinds the replay.

#include "PlaybackFixture.h"
#include "QtPrinters.h"

#include "features/recording/RecordingCommandsDispatcher.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/Player.h"

using namespace Qt::StringLiterals;
using recording::RecordingCommandsDispatcher;
using testing_support::Line;
using testing_support::scriptOf;
using testing_support::seat;
using Raised = std::vector<QString>;

namespace {

std::unique_ptr<composition::Player> playerOf(device::Scheduler &scheduler, qint64 ms)
{
    auto root = std::make_unique<composition::ParallelElement>();
    root->append(std::make_unique<composition::GapElement>(ms));
    return std::make_unique<composition::Player>(scheduler, std::move(root));
}

class Replay : public testing_support::PlaybackTest
{
protected:
    void start(const std::vector<Line> &lines)
    {
        script = scriptOf(lines);
        hearScript(script);
        player = playerOf(scheduler, 1000'000);
        replay = std::make_unique<RecordingCommandsDispatcher>(script, scheduler, player.get());
    }
    void tick(double t)
    {
        model().messageTarget()->dispatchEvent(
            session::MeetingEvent(session::MeetingEvent::ON_RECORDING_TIME_CHANGE, true, false, amf::Value(t)));
    }
    void seek(double t)
    {
        model().messageTarget()->dispatchEvent(
            session::MeetingEvent(session::MeetingEvent::ON_RECORDING_SEEK, true, false, amf::Value(t)));
    }

    recording::RecordingScript script;
    std::unique_ptr<composition::Player> player;
    std::unique_ptr<RecordingCommandsDispatcher> replay;
};

TEST_F(Replay, TicksRunWhatHasComeDueOnceAndRaiseItOnTheNextFrame)
{
    start({{1, u"a"_s, amf::Value(u"1"_s)}, {2, u"b"_s, amf::Value(u"2"_s)}, {3, u"c"_s, amf::Value(u"3"_s)}});
    const struct
    {
        double tick;
        Raised raised;
    } cases[] = {
        {0.5, {}},
        {1.2, {u"a=1"_s}},
        {2.0, {}},
        {2.3, {u"b=2"_s}},
        {9, {u"c=3"_s}},
        {10, {}},
        {11, {}},
    };
    for (const auto &c : cases) {
        tick(c.tick);
        EXPECT_EQ(raised, Raised()) << "nothing before the frame, at " << c.tick;
        EXPECT_EQ(takeRaised(), c.raised) << "tick " << c.tick;
    }
    // The store took each value at once.
    EXPECT_EQ(store.getProperty(u"c").toString(), u"3"_s);
}

TEST_F(Replay, ASeekRebuildsOnlyWhatIsStillOnAtTheTarget)
{
    const std::vector<Line> lines = {
        {5, u"openURL"_s, amf::Value(u"https://example.org/a,_blank"_s)},
        {10, u"vidConfStartPublish"_s, seat(u"X"_s)},
        {11, u"FCAVPresence.SOVideoPlaying"_s, seat(u"X"_s)},
        {15, u"vidConfStartPublish"_s, seat(u"Y"_s)},
        {20, u"vidConfStopPublish"_s, seat(u"X"_s)},
        {40, u"client_PLScreenShare_Start"_s, amf::Value(u"share"_s)},
        {60, u"client_PLScreenShare_Stop"_s, amf::Value(u"7"_s)},
        {100, u"poll_status"_s, amf::Value(u"3"_s)},
        {200, u"poll_status"_s, amf::Value(u"1"_s)},
    };
    const struct
    {
        double target;
        Raised raised;
    } cases[] = {
        {12, {u"vidConfStartPublish=X"_s, u"FCAVPresence.SOVideoPlaying=X"_s}},
        {30, {u"vidConfStartPublish=Y"_s}},
        {50, {u"vidConfStartPublish=Y"_s, u"client_PLScreenShare_Start=share"_s}},
        {70, {u"vidConfStartPublish=Y"_s}},
        {150, {u"vidConfStartPublish=Y"_s, u"poll_status=3"_s}},
        {250, {u"vidConfStartPublish=Y"_s}},
        {0, {}},
    };
    start(lines);
    for (const auto &c : cases) {
        seek(c.target);
        EXPECT_EQ(takeRaised(), c.raised) << "seek to " << c.target;
        EXPECT_EQ(player->currentTime(), qint64(c.target * 1000));
        EXPECT_FALSE(replay->isSeeking());
    }
    // Straight play opens the pushed link; no seek opened it again.
    tick(6);
    EXPECT_EQ(takeRaised(), Raised({u"openURL=https://example.org/a,_blank"_s}));
}

TEST_F(Replay, DocumentsWaitForTheEndOfThePassAndTheirPageFollows)
{
    start({{10, u"swfFile"_s, amf::Value(u"A"_s)},
           {12, u"frameNum"_s, amf::Value(u"3"_s)},
           {30, u"swfFile"_s, amf::Value(u"B"_s)},
           {30, u"frameNum"_s, amf::Value(u"1"_s)},
           {45, u"frameNum"_s, amf::Value(u"5"_s)},
           {50, u"swfFile"_s, amf::Value(u"C"_s)},
           {70, u"frameNum"_s, amf::Value(u"9"_s)}});
    seek(40);
    EXPECT_EQ(takeRaised(), Raised({u"frameNum=3"_s, u"frameNum=1"_s, u"swfFile=B"_s, u"frameNum=1"_s}));
    // A pass that holds a document but no page runs the page remembered from an earlier pass.
    tick(46);
    EXPECT_EQ(takeRaised(), Raised({u"frameNum=5"_s}));
    tick(55);
    EXPECT_EQ(takeRaised(), Raised({u"swfFile=C"_s, u"frameNum=5"_s}));
    // A page remembered at 70 s stays behind when the participant seeks back:
    // straight play up to 11 s shows document A on no page of a later document.
    tick(75);
    EXPECT_EQ(takeRaised(), Raised({u"frameNum=9"_s}));
    seek(11);
    EXPECT_EQ(takeRaised(), Raised({u"swfFile=A"_s}));
}

TEST_F(Replay, ASeekBackLeavesNothingOfLaterPlayInTheStoreOrOnTheBus)
{
    start({{10, u"FlexPaperSharingOn"_s, amf::Value(false)},
           {20, u"chatMessage"_s, amf::Value(u"early"_s)},
           {50, u"FlexPaperSharingOn"_s, amf::Value(true)},
           {60, u"YouTubeSharingOn"_s, amf::Value(true)},
           {90, u"chatMessage"_s, amf::Value(u"late"_s)}});
    tick(100);
    // The participant seeks before the frame has shown what the tick ran.
    seek(30);
    EXPECT_EQ(takeRaised(), Raised({u"FlexPaperSharingOn=false"_s, u"chatMessage=early"_s}));
    EXPECT_FALSE(store.getProperty(u"FlexPaperSharingOn").toBool());
    EXPECT_TRUE(store.getProperty(u"YouTubeSharingOn").isMissing()) << "first written after the target";
    EXPECT_EQ(store.getProperty(u"chatMessage").toString(), u"early"_s);
    // Ticks while a seek runs are the player's own answer to it, and are ignored.
    tick(35);
    EXPECT_EQ(takeRaised(), Raised());
}

TEST_F(Replay, ThePlayersStopRewindsTheReplayToTheFirstCommand)
{
    start({{1, u"a"_s, amf::Value(u"1"_s)}, {2, u"b"_s, amf::Value(u"2"_s)}});
    ASSERT_TRUE(player->play());
    tick(5);
    EXPECT_EQ(takeRaised(), Raised({u"a=1"_s, u"b=2"_s}));
    player->stop();
    EXPECT_EQ(replay->nextIndex(), 0);
    // Played again, the views clear as for a seek and show the first command once.
    hear({session::MeetingEvent::ON_RECORDING_SEEK});
    tick(1.5);
    EXPECT_EQ(raised, Raised({u"onRecordingSeek=1.5"_s}));
    raised.clear();
    EXPECT_EQ(takeRaised(), Raised({u"a=1"_s}));
    tick(2.5);
    EXPECT_EQ(takeRaised(), Raised({u"b=2"_s}));
}

TEST_F(Replay, AnEmptyScriptOnlyMovesThePlayer)
{
    start({});
    tick(3);
    seek(12.5);
    EXPECT_EQ(takeRaised(), Raised());
    EXPECT_EQ(player->currentTime(), 12500);
}

} // namespace
