// The shared web video panel's rules, with the main shared object in memory
// and the player's page played by the test: who writes the slots, how
// followers follow, and the 5-second hold on the player.

#include "features/webvideo/YouTubeManager.h"
#include "WebVideoFixture.h"
#include "session/User.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using testing_support::PageLog;
using webvideo::EmbeddedVideoPlayer;
using webvideo::YouTubeManager;

namespace {

// Drives one panel per test through the slots, messages and clock it would meet in a session, and
// checks what it writes back and what it asks of its player's page. These six slots carry the
// shared state. change() plays a slot update reaching the panel, echoes of its own writes
// included, while mainObject.setProperty() puts a value in place for the panel to read at a later
// step. PageLog records the page's side, and its cue() completes a load, so publishing, seeking
// and playing are checked after it.
const QString kSharingOn = MeetingEvent::YOU_TUBE_SHARING_ON.toString();
const QString kVideoId = MeetingEvent::YOU_TUBE_VIDEO_ID.toString();
const QString kState = MeetingEvent::YOU_TUBE_CURRENT_STATE.toString();
const QString kTime = MeetingEvent::YOU_TUBE_TIME.toString();
const QString kController = MeetingEvent::YOU_TUBE_CONTROLLER.toString();
const QString kControlTime = MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME.toString();

class ManagerTest : public testing_support::WebVideoTest
{
protected:
    // Role and id go into the model before the panel exists, because it has picked its view state
    // by the time init() returns. The id is what a click later writes into the controller slot.
    std::unique_ptr<YouTubeManager> make(bool presenter, double uniqueId = 7)
    {
        model().setIsPresenter(presenter);
        model().currentUser()->setUniqueID(uniqueId);
        auto panel = std::make_unique<YouTubeManager>(scheduler, links());
        panel->init();
        return panel;
    }
    // A video that another panel shares: on, then its id, as the server would send them.
    void shared(const QString &id, int state, double time)
    {
        // State and position are in place before the id arrives, since the panel turns to them
        // once the player has cued: with 1 and 120 it seeks to 120 and plays.
        mainObject.setProperty(kState, amf::Value(state));
        mainObject.setProperty(kTime, amf::Value(time));
        change(kSharingOn, amf::Value(true));
        change(kVideoId, amf::Value(id));
    }
    // Milliseconds since the epoch, the same scale as the control time slot, so a test can place
    // the clock exactly on either side of the hold.
    void serverClock(qint64 ms) { model().setCurrentServerTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); }
};

TEST_F(ManagerTest, APresenterLoadsPublishesOnceLoadedAndPushesEveryFiveSeconds)
{
    auto panel = make(true);
    EXPECT_EQ(panel->state(), YouTubeManager::ViewState::Presenter);
    ASSERT_NE(panel->presenterControl(), nullptr);
    PageLog page(*panel->player());

    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_YOUTUBE_LOAD, false, false, u"wideVideo01"_s));
    // The position is reset at once, while the id has to wait for the cue below.
    EXPECT_EQ(slot(kTime).toNumber(), 0);
    EXPECT_TRUE(panel->videoLoaded());
    EXPECT_TRUE(panel->presenterControl()->moveAnimated()); // the link entry glides while the video comes up
    EXPECT_TRUE(slot(kVideoId).isUndefined());              // not before the player has loaded
    EXPECT_EQ(panel->player()->playerAddress().path(), u"/v/wideVideo01");
    change(kSharingOn, amf::Value(true)); // the loader dialog's write, echoed

    ASSERT_TRUE(page.cue());
    EXPECT_EQ(slot(kVideoId).toString(), u"wideVideo01");
    EXPECT_TRUE(panel->playerShown());
    EXPECT_TRUE(panel->isPushing());
    change(kVideoId, amf::Value(u"wideVideo01"_s)); // the echo changes nothing
    // Still one load: a panel that took the echoed id for a new video would have loaded it again.
    EXPECT_EQ(page.count(webvideo::YouTubeEvent::ON_LOAD), 1u);

    // Cued at 0, it plays; the player's own events are pushed at once, and every 5 s.
    change(kState, amf::Value(5));
    EXPECT_TRUE(page.asked(u"\"playVideo\""_s));
    EXPECT_TRUE(panel->presenterControl()->moveAnimated());
    page.report(3, EmbeddedVideoPlayer::STATE_PLAYING);
    // The scheduler has not been advanced since the report, so these two values come from the
    // player's event and not from the push timer.
    EXPECT_EQ(slot(kState).toNumber(), 1);
    EXPECT_EQ(slot(kTime).toNumber(), 3);
    change(kState, amf::Value(1));                           // the push, echoed
    EXPECT_FALSE(panel->presenterControl()->moveAnimated()); // playing: it stands still again
    // A new position with no change of state; the slot is read after one full push interval.
    page.player.pageBridge()->position(8, 1);
    scheduler.advance(YouTubeManager::kPushIntervalMs);
    EXPECT_EQ(slot(kTime).toNumber(), 8);

    // A second video from the same panel: still exactly one push timer.
    const int timers = scheduler.pending();
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_YOUTUBE_LOAD, false, false, u"fourThree01"_s));
    ASSERT_TRUE(page.cue());
    // The count was taken while the first video was being pushed, so a timer added by the second
    // load would make it one higher.
    EXPECT_EQ(scheduler.pending(), timers);
    EXPECT_EQ(slot(kVideoId).toString(), u"fourThree01");
}

TEST_F(ManagerTest, AViewerLoadsThePublishedVideoAndFollowsStateAndPosition)
{
    auto panel = make(false);
    EXPECT_EQ(panel->state(), YouTubeManager::ViewState::Viewer);
    EXPECT_EQ(panel->presenterControl(), nullptr);
    PageLog page(*panel->player());
    serverClock(1'000'000);

    shared(u"wideVideo01"_s, 1, 120);
    // A viewer's player starts from the bare player address without the id; a presenter's has the
    // id in its path.
    EXPECT_EQ(panel->player()->playerAddress().path(), u"/apiplayer");
    ASSERT_TRUE(page.cue());
    EXPECT_TRUE(page.asked(u"\"seekTo\", [120]"_s));
    EXPECT_TRUE(page.asked(u"\"playVideo\""_s));
    // Puts the viewer's player at 100 seconds, the position the pushed ones below are measured
    // against.
    page.report(100, EmbeddedVideoPlayer::STATE_PLAYING);

    struct Drift
    {
        double pushed;
        bool seeks;
    };
    // A drift of exactly 5 seconds either way is left alone, and more than that seeks: 105 is 5
    // away and stays, 105.5 is 5.5 away and seeks. The page reports no new position in between, so
    // 100 stays the reference.
    for (const Drift d : {Drift{105, false}, Drift{95, false}, Drift{105.5, true}, Drift{94.5, true}}) {
        page.scripts.clear();
        change(kTime, amf::Value(d.pushed));
        EXPECT_EQ(page.asked(u"\"seekTo\", ["_s + QString::number(d.pushed) + u"]"_s), d.seeks) << d.pushed;
    }

    page.scripts.clear();
    change(kState, amf::Value(2));
    EXPECT_TRUE(page.asked(u"\"pauseVideo\""_s));
    // A viewer's panel writes nothing, whatever its player does or is clicked.
    page.report(100, EmbeddedVideoPlayer::STATE_PAUSED);
    page.player.pageBridge()->click();
    EXPECT_EQ(slot(kState).toNumber(), 2);
    // Undefined, not null: the slot has never been written, not even with a reset value.
    EXPECT_TRUE(slot(kController).isUndefined());

    // Cued: plays only when the pushed position is 0.
    page.scripts.clear();
    // The position goes in first because the panel reads it when the state change arrives: with 12
    // it stays cued, with 0 it plays.
    mainObject.setProperty(kTime, amf::Value(12));
    change(kState, amf::Value(5));
    EXPECT_FALSE(page.asked(u"\"playVideo\""_s));
    mainObject.setProperty(kTime, amf::Value(0));
    change(kState, amf::Value(5));
    EXPECT_TRUE(page.asked(u"\"playVideo\""_s));

    // The controlling player ended: every follower closes its player.
    change(kState, amf::Value(0));
    EXPECT_FALSE(panel->player()->hasPlayer());
    EXPECT_FALSE(panel->videoLoaded());
}

TEST_F(ManagerTest, AnotherPresentersClickHoldsThePlayerForFiveSeconds)
{
    auto panel = make(true, 7);
    PageLog page(*panel->player());
    serverClock(1'000'000);
    // The video comes from another panel, so this presenter is not the pushing one and the hold
    // applies to it.
    shared(u"wideVideo01"_s, 1, 10);
    ASSERT_TRUE(page.cue());
    EXPECT_TRUE(panel->canUpdateServer());

    // Presenter 9 clicked at T: until T + 5000 inclusive this panel neither writes nor may use its controls.
    const qint64 clickedAt = 1'000'000;
    change(kController, amf::Value(9));
    change(kControlTime, amf::Value(double(clickedAt)));
    EXPECT_FALSE(panel->player()->controlsEnabled());
    // The clock now reads 1'005'000, exactly 5000 ms after the click, the last moment at which the
    // hold still counts.
    serverClock(clickedAt + YouTubeManager::kControlHoldMs);
    page.report(30, EmbeddedVideoPlayer::STATE_PAUSED);
    // The pause would have written 2; the slot keeps the 1 it was shared with.
    EXPECT_EQ(slot(kState).toNumber(), 1);
    page.player.pageBridge()->click();
    EXPECT_EQ(slot(kController).toNumber(), 9);
    EXPECT_FALSE(panel->canUpdateServer());

    // From the first moment after, the hold has lapsed; the lock lifts by itself.
    serverClock(clickedAt + YouTubeManager::kControlHoldMs + 1);
    // Neither a slot change nor a player event announces that the hold is over, so scheduled work
    // has to run before the controls are checked.
    scheduler.advance(250);
    EXPECT_TRUE(panel->player()->controlsEnabled());
    page.player.pageBridge()->click();
    EXPECT_EQ(slot(kController).toNumber(), 7);
    // The claim is stamped with the server's clock, here 1'005'001, so that panels on different
    // machines measure the hold alike.
    EXPECT_EQ(slot(kControlTime).toNumber(), double(clickedAt + YouTubeManager::kControlHoldMs + 1));
}

TEST_F(ManagerTest, ThePushingPanelPassesWhoeverClickedLast)
{
    auto panel = make(true, 7);
    PageLog page(*panel->player());
    serverClock(2'000'000);
    // Loading the video itself makes this the pushing panel, unlike one that takes up a video
    // through shared().
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_YOUTUBE_LOAD, false, false, u"wideVideo01"_s));
    change(kSharingOn, amf::Value(true));
    ASSERT_TRUE(page.cue());
    change(kState, amf::Value(1));
    change(kController, amf::Value(9));
    // Presenter 9 clicked at this very moment, which would lock out another panel for the whole
    // hold; the pushing panel may write all the same.
    change(kControlTime, amf::Value(2'000'000.0));
    EXPECT_TRUE(panel->canUpdateServer());
    page.report(44, EmbeddedVideoPlayer::STATE_PAUSED);
    EXPECT_EQ(slot(kState).toNumber(), 2);
    EXPECT_EQ(slot(kTime).toNumber(), 44);

    // The controlling player ends: the id goes, and everybody sees the ended state.
    page.report(60, EmbeddedVideoPlayer::STATE_ENDED);
    // Null takes the id out, while sharing stays on: the end of a video does not close the shared
    // panel.
    EXPECT_TRUE(slot(kVideoId).isNull());
    EXPECT_EQ(slot(kState).toNumber(), 0);
    EXPECT_EQ(slot(kTime).toNumber(), 60);
    EXPECT_TRUE(slot(kSharingOn).toBool());
}

TEST_F(ManagerTest, CloseWritesTheSixResetValues)
{
    auto panel = make(true);
    PageLog page(*panel->player());
    shared(u"wideVideo01"_s, 1, 10);
    ASSERT_TRUE(page.cue());
    // Both slots get a value first, so that the nulls below show a reset and not slots that were
    // never filled.
    mainObject.setProperty(kController, amf::Value(3));
    mainObject.setProperty(kControlTime, amf::Value(5.0));

    panel->presenterControl()->close();
    EXPECT_FALSE(slot(kSharingOn).toBool());
    EXPECT_TRUE(slot(kVideoId).isNull());
    // A reset leaves -1, which differs from the 0 of a video that ended.
    EXPECT_EQ(slot(kState).toNumber(), -1);
    EXPECT_EQ(slot(kTime).toNumber(), 0);
    EXPECT_TRUE(slot(kController).isNull());
    EXPECT_TRUE(slot(kControlTime).isNull());
    EXPECT_FALSE(panel->player()->hasPlayer());
    EXPECT_FALSE(panel->isPushing());
}

TEST_F(ManagerTest, StopSharingWhileThePlayerStillLoadsAbandonsTheLoad)
{
    auto panel = make(true);
    PageLog page(*panel->player());
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_YOUTUBE_LOAD, false, false, u"wideVideo01"_s));
    change(kSharingOn, amf::Value(true));
    // The late answers below carry this number, which is how they belong to the abandoned load.
    const int load = panel->player()->loadNumber();
    ASSERT_TRUE(panel->player()->hasPage());

    // Closing may destroy the bridge. QPointer turns null in that case, so ready() is called on a
    // bridge that still exists or not at all.
    QPointer<webvideo::PlayerPageBridge> bridge = panel->player()->pageBridge();

    panel->presenterControl()->close();
    EXPECT_FALSE(panel->player()->hasPage());
    // The page of the abandoned load, coming up late, is not heard: nothing is cued or published.
    const size_t asked = page.scripts.size();
    panel->player()->pageLoaded(load, true);
    panel->player()->subscribed(load, true);
    if (bridge)
        bridge->ready();
    // Gives a late load some time to show itself; running into the time limit is the expected
    // result.
    EXPECT_FALSE(testing_support::waitUntil([&] { return page.count(webvideo::YouTubeEvent::ON_LOAD) > 0; }, 300));
    EXPECT_EQ(page.scripts.size(), asked);
    // Null is the value written by closing. Before a first publication the slot is undefined, so
    // this also shows that the reset went out.
    EXPECT_TRUE(slot(kVideoId).isNull());
    EXPECT_FALSE(panel->isPushing());
    EXPECT_FALSE(panel->videoLoaded());
}

TEST_F(ManagerTest, AFailedLoadSaysSoOnceButNeverInTheRecorder)
{
    auto panel = make(false);
    // An id that anybody wrote into the slot and that is none: refused, with the message.
    shared(u"x\"/../../etc"_s, 1, 0);
    // The message box comes from scheduled work, so whatever is due now has to run before the
    // boxes are counted.
    scheduler.advance(0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], std::pair(u"Sorry, we couldn't load that YouTube Video."_s, u"Could not load video"_s));
    // The id is refused before anything is requested for it.
    EXPECT_EQ(feed.requests, 0);

    model().rootVariableVO()->setIsRecordingApp(true);
    change(kVideoId, amf::Value(u"wideVideo01"_s));
    panel->player()->pageLoaded(panel->player()->loadNumber(), false);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ManagerTest, AJoinerCatchesUpFromTheSlotsAtStart)
{
    // The slots are filled before the panel exists and no change() follows, so the panel has to
    // read them itself while starting.
    mainObject.setProperty(kSharingOn, amf::Value(true));
    mainObject.setProperty(kVideoId, amf::Value(u"wideVideo01"_s));
    mainObject.setProperty(kState, amf::Value(1));
    mainObject.setProperty(kTime, amf::Value(120));
    auto panel = make(false);
    PageLog page(*panel->player());
    ASSERT_EQ(panel->currentVideoID(), u"wideVideo01");
    ASSERT_TRUE(page.cue());
    EXPECT_TRUE(page.asked(u"\"seekTo\", [120]"_s));
    EXPECT_TRUE(page.asked(u"\"playVideo\""_s));
    EXPECT_EQ(model().youTubeManager(), panel.get());
}

TEST_F(ManagerTest, InPlaybackItFollowsTheReplayAndWritesNothing)
{
    model().rootVariableVO()->setIsRecordingPlayback(true);
    auto panel = make(true);
    // Playback outranks the role: the model says presenter, yet the panel takes the viewer's
    // state.
    EXPECT_EQ(panel->state(), YouTubeManager::ViewState::Viewer);
    PageLog page(*panel->player());
    shared(u"wideVideo01"_s, 1, 0);
    ASSERT_TRUE(page.cue());
    const int load = panel->player()->loadNumber();

    // A replayed "on" loads the video afresh, even with the same id.
    change(kSharingOn, amf::Value(true));
    // A higher load number shows a fresh load, which needs a cue of its own.
    EXPECT_GT(panel->player()->loadNumber(), load);
    ASSERT_TRUE(page.cue());

    page.scripts.clear();
    model().messageTarget()->dispatchEvent(
        MeetingEvent(YouTubeManager::PLAYBACK_PLAY_STATE, false, false, u"paused"_s));
    EXPECT_TRUE(page.asked(u"\"pauseVideo\""_s));
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_RECORDING_VOLUME, false, false, 0.25));
    // The recording's volume runs from 0 to 1 and the player's to 100, so 0.25 becomes 25.
    EXPECT_TRUE(page.asked(u"\"setVolume\", [25]"_s));
    EXPECT_TRUE(page.asked(u"\"unMute\""_s));

    // Closing in playback resets no slot.
    change(kSharingOn, amf::Value(false));
    EXPECT_FALSE(panel->player()->hasPlayer());
    // A presenter's close would have left null here and -1 in the state.
    EXPECT_EQ(slot(kVideoId).toString(), u"wideVideo01");
    EXPECT_EQ(slot(kState).toNumber(), 1);
}

TEST_F(ManagerTest, APresenterMadeAViewerStopsDrivingTheVideoItStarted)
{
    auto panel = make(true);
    PageLog page(*panel->player());
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_YOUTUBE_LOAD, false, false, u"wideVideo01"_s));
    change(kSharingOn, amf::Value(true));
    ASSERT_TRUE(page.cue());
    change(kState, amf::Value(1));
    ASSERT_TRUE(panel->isPushing());

    // The model's role changes before the message that has the panel switch its view.
    model().setIsPresenter(false);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::MAKE_VIEWER_SCREEN));
    EXPECT_EQ(panel->state(), YouTubeManager::ViewState::Viewer);
    EXPECT_FALSE(panel->isPushing());
    ASSERT_TRUE(page.cue()); // the viewer's player
    // 40 differs from the 12 reported next, and two intervals give a push timer that survived the
    // change time to overwrite it.
    mainObject.setProperty(kTime, amf::Value(40));
    page.report(12, EmbeddedVideoPlayer::STATE_PAUSED);
    scheduler.advance(YouTubeManager::kPushIntervalMs * 2);
    EXPECT_EQ(slot(kTime).toNumber(), 40) << "a viewer wrote the shared position";
    EXPECT_EQ(slot(kState).toNumber(), 1);
}

TEST_F(ManagerTest, AfterAChangeOfRoleItWritesOnlyByItsOwnOrAnOldClaimUntilReloaded)
{
    auto panel = make(false, 7);
    PageLog page(*panel->player());
    serverClock(3'000'000);
    shared(u"wideVideo01"_s, 1, 10);
    ASSERT_TRUE(page.cue());

    model().setIsPresenter(true);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::MAKE_PRESENTER_SCREEN));
    EXPECT_EQ(panel->state(), YouTubeManager::ViewState::Presenter);
    EXPECT_EQ(panel->player()->playerAddress().path(), u"/v/wideVideo01");
    EXPECT_FALSE(panel->canUpdateServer()); // nobody holds the player, but it is reloading
    // The panel's own id in the controller slot is enough, even with no control time written.
    mainObject.setProperty(kController, amf::Value(7));
    EXPECT_TRUE(panel->canUpdateServer());
    mainObject.setProperty(kController, amf::Value(9));
    // Another's claim binds up to and including 5000 ms; at 5001 ms it is old, and the panel may
    // write although its player is still reloading.
    mainObject.setProperty(kControlTime, amf::Value(3'000'000.0 - 5000));
    EXPECT_FALSE(panel->canUpdateServer());
    mainObject.setProperty(kControlTime, amf::Value(3'000'000.0 - 5001));
    EXPECT_TRUE(panel->canUpdateServer());

    // Once the new player has loaded, a free player may be written again.
    mainObject.setProperty(kController, amf::Value::null());
    mainObject.setProperty(kControlTime, amf::Value::null());
    ASSERT_TRUE(page.cue());
    EXPECT_TRUE(panel->canUpdateServer());
}

} // namespace
