// The embedded player against a stand-in page and a loopback metadata feed:
// what it loads, when it cues, how it letter-boxes and what it asks the page.

#include "WebVideoFixture.h"
#include "platform/web/HttpClient.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::PageLog;
using webvideo::EmbeddedVideoPlayer;
using webvideo::YouTubeEvent;

namespace {

// Members are constructed in this order for a reason: the log keeps a reference to the player and
// connects to its signals, so it must follow the player. Each test drives the page's side by hand
// through the log, and the delays pass only when the scheduler is advanced.
class PlayerTest : public testing_support::WebVideoTest
{
protected:
    web::HttpClient http{scheduler};
    // links() reads the port of the loopback feed. That works this early because the feed belongs
    // to the base class and starts listening in its own constructor, before SetUp runs.
    EmbeddedVideoPlayer player{scheduler, http, links()};
    PageLog page{player};
};

TEST_F(PlayerTest, LoadsThePageCuesAfterTheMetadataAndFitsAtTheCue)
{
    EXPECT_EQ(player.getPlayerTime(), -1);
    EXPECT_EQ(player.getPlayerState(), -1);
    player.loadURL(u"wideVideo01"_s);
    EXPECT_EQ(player.playerAddress(), QUrl(u"https://www.video.example/apiplayer?version=3"_s));
    player.setAreaSize(800, 300);

    // The page's player is not there at first: the subscription is asked again 100 ms on.
    player.pageLoaded(player.loadNumber(), true);
    // Counted after pageLoaded, so that whatever the page was asked on loading is left out and
    // only the repeated subscription can raise the number.
    const size_t asks = page.scripts.size();
    player.subscribed(player.loadNumber(), false);
    // One millisecond short of the delay must ask nothing; the next step lands exactly on 100.
    scheduler.advance(99);
    EXPECT_EQ(page.scripts.size(), asks);
    scheduler.advance(1);
    EXPECT_EQ(page.scripts.size(), asks + 1);
    EXPECT_TRUE(page.scripts.back().contains(u"subscribe()"_s));

    ASSERT_TRUE(page.cue());
    EXPECT_EQ(page.events.back(), std::pair(u"onYouTubeLoad"_s, u"wideVideo01"_s));
    EXPECT_TRUE(page.asked(u"velmoraPlayerBridge.call(\"cueVideoById\", [\"wideVideo01\"])"_s));
    EXPECT_TRUE(player.isWidescreen());
    // The cue has been asked for, but the page has not reported a state yet. Until it does, the
    // player stays hidden and the state stays at -1.
    EXPECT_FALSE(player.playerVisible());
    EXPECT_EQ(player.getPlayerState(), -1);

    page.report(0, EmbeddedVideoPlayer::STATE_CUED);
    EXPECT_EQ(page.events.back().first, YouTubeEvent::ON_SEEK);
    EXPECT_TRUE(player.playerVisible());
    // The area was set to 800 by 300 before the cue. At 16:9 the height is the limit: 300 * 16 / 9
    // = 533.333 wide, which leaves (800 - 533.333) / 2 = 133.333 on the left.
    EXPECT_NEAR(player.playerRect().x(), 133.333, 1e-3);
    EXPECT_NEAR(player.playerRect().width(), 533.333, 1e-3);
    EXPECT_TRUE(page.asked(u"velmoraPlayerBridge.call(\"setSize\", [533.333333333, 300])"_s));

    // Resizes fit again from now on; states raise their events; time and state are the page's.
    player.setAreaSize(640, 480);
    // Now the width is the limit: 640 * 9 / 16 = 360 high, with (480 - 360) / 2 = 60 above.
    EXPECT_EQ(player.playerRect(), QRectF(0, 60, 640, 360));
    page.report(12.5, EmbeddedVideoPlayer::STATE_PLAYING);
    EXPECT_EQ(page.events.back().first, YouTubeEvent::ON_PLAY);
    EXPECT_EQ(player.getPlayerTime(), 12.5);
    EXPECT_EQ(player.getPlayerState(), 1);
    page.report(13, EmbeddedVideoPlayer::STATE_PAUSED);
    EXPECT_EQ(page.events.back().first, YouTubeEvent::ON_PAUSE);
    page.report(60, EmbeddedVideoPlayer::STATE_ENDED);
    EXPECT_EQ(page.events.back().first, YouTubeEvent::ON_STOP);
    // Buffering is a genuine state but raises no event, so the count has to hold across it as well
    // as across the two malformed reports.
    const size_t before = page.events.size();
    page.report(60, EmbeddedVideoPlayer::STATE_BUFFERING);
    player.pageBridge()->stateChange(4);         // there is no state 4
    player.pageBridge()->stateChange(u"1; x"_s); // nor anything but a number
    EXPECT_EQ(page.events.size(), before);

    player.close();
    EXPECT_EQ(player.getPlayerTime(), -1);
    EXPECT_EQ(player.getPlayerState(), -1);
    EXPECT_TRUE(player.playerAddress().isEmpty());
    EXPECT_FALSE(player.playerVisible());
}

TEST_F(PlayerTest, TheMetadataDecidesTheShape)
{
    struct Case
    {
        QByteArray body;
        bool wide;
    };
    // The match is exact, so a capital letter or a leading space already means not wide, as does a
    // missing element. In the last case two aspectRatio elements, one of them under a namespace
    // prefix, supply "wide" and "screen", which together read as widescreen.
    const Case cases[] = {
        {testing_support::MetadataFeed::entry("widescreen"), true},
        {testing_support::MetadataFeed::entry("Widescreen"), false},
        {testing_support::MetadataFeed::entry(" widescreen"), false},
        {"<?xml version=\"1.0\"?><entry/>", false},
        {"<a><b:aspectRatio xmlns:b=\"urn:x\">wide</b:aspectRatio><aspectRatio>screen</aspectRatio></a>", true},
    };
    for (const Case &c : cases) {
        // The same id is reused with a new body each time. As the expected shape changes between
        // cases, a shape kept from the previous load would show up here.
        feed.bodies[u"shapeVideo1"_s] = c.body;
        player.loadURL(u"shapeVideo1"_s);
        ASSERT_TRUE(page.cue()) << c.body.constData();
        EXPECT_EQ(player.isWidescreen(), c.wide) << c.body.constData();
    }
}

TEST_F(PlayerTest, OnlyTheNewestLoadIsCued)
{
    player.loadURL(u"wideVideo01"_s);
    // Kept so that the replies of the superseded page can be played back later under their old
    // number.
    const int first = player.loadNumber();
    QPointer<webvideo::PlayerPageBridge> firstBridge = player.pageBridge();
    player.loadURL(u"fourThree01"_s);
    EXPECT_TRUE(firstBridge.isNull()); // the old page reaches nothing
    player.pageLoaded(first, true);
    // A refused subscription normally leads to another ask after 100 ms. Advancing by 200 gives
    // such a retry from the old load time to fire before the new page is cued.
    player.subscribed(first, false);
    scheduler.advance(200);
    ASSERT_TRUE(page.cue());
    EXPECT_EQ(page.count(YouTubeEvent::ON_LOAD), 1u);
    EXPECT_EQ(page.events.back().second, u"fourThree01");
    // wideVideo01 is widescreen in the feed and fourThree01 is not, so the shape too must come
    // from the second load.
    EXPECT_FALSE(player.isWidescreen());
}

TEST_F(PlayerTest, AFailedLookupCuesNothingAndTheNextLoadLooksAgain)
{
    // The feed answers this normally, but the XML is cut short, so the failure lies in reading the
    // body and not in the request.
    feed.bodies[u"flakyVideo1"_s] = "<entry><unclosed>";
    player.loadURL(u"flakyVideo1"_s);
    page.pageReady();
    ASSERT_TRUE(testing_support::waitUntil([&] { return feed.requests == 1; }));
    // The request is counted before its answer has travelled back. The pause lets the answer
    // arrive, otherwise the two checks for absence could pass too early.
    QTest::qWait(50);
    EXPECT_EQ(page.count(YouTubeEvent::ON_LOAD), 0u);
    EXPECT_FALSE(page.asked(u"cueVideoById"_s));

    feed.bodies[u"flakyVideo1"_s] = testing_support::MetadataFeed::entry("widescreen");
    player.loadURL(u"flakyVideo1"_s);
    ASSERT_TRUE(page.cue());
    // The second request shows that the failed lookup was not remembered for this id.
    EXPECT_EQ(feed.requests, 2);
}

TEST_F(PlayerTest, AnIdThatIsNoneIsAFailedLoadThatFetchesNothing)
{
    player.loadURL(u"abc\"+x/../y"_s);
    EXPECT_TRUE(player.playerAddress().isEmpty());
    EXPECT_EQ(player.pageBridge(), nullptr);
    // Advancing by nothing runs the work that is already due, after which the failure must have
    // been announced exactly once.
    scheduler.advance(0);
    ASSERT_EQ(page.events.size(), 1u);
    EXPECT_EQ(page.events[0].first, YouTubeEvent::ON_FAILED);

    // No id at all loads nothing and fails nothing.
    player.loadURL(QString());
    scheduler.advance(0);
    EXPECT_EQ(page.events.size(), 1u);

    // A page that does not load, or whose player reports an error, fails the load too.
    player.loadURL(u"wideVideo01"_s);
    player.pageLoaded(player.loadNumber(), false);
    // The log covers the whole test: one failure from the malformed id, one from this page, none
    // from the empty id.
    EXPECT_EQ(page.count(YouTubeEvent::ON_FAILED), 2u);
    EXPECT_EQ(feed.requests, 0);
}

TEST_F(PlayerTest, CommandsReachThePageOnlyWithAPlayer)
{
    player.play();
    player.setVolume(0.5);
    EXPECT_TRUE(page.scripts.empty());

    player.loadURL(u"wideVideo01"_s);
    ASSERT_TRUE(page.cue());
    struct Case
    {
        double level;
        const char *volume;
        const char *mute;
    };
    // The level becomes a percentage, 0.5 giving 50. The mute command follows the volume, and 0.01
    // already counts as mute although its volume is 1 and not 0.
    for (const Case c : {Case{0.5, "[50]", "unMute"}, Case{0.01, "[1]", "mute"}, Case{0, "[0]", "mute"}}) {
        page.scripts.clear();
        player.setVolume(c.level);
        ASSERT_EQ(page.scripts.size(), 2u);
        EXPECT_TRUE(page.scripts[0].endsWith(u"\"setVolume\", "_s + QString::fromUtf8(c.volume) + u")"_s));
        EXPECT_TRUE(page.scripts[1].contains(u"\""_s + QString::fromUtf8(c.mute) + u"\""_s));
    }
    page.scripts.clear();
    player.seekTo(42.25);
    player.seekTo(std::numeric_limits<double>::quiet_NaN());
    // Two seeks but one script: the NaN position is dropped before it reaches the page.
    ASSERT_EQ(page.scripts.size(), 1u);
    EXPECT_TRUE(page.scripts[0].contains(u"\"seekTo\", [42.25]"_s));

    // Clicks count from the cue on.
    player.pageBridge()->click();
    EXPECT_EQ(page.clicks, 1);
}

TEST_F(PlayerTest, TheKindOfPlayerIsOneSwitchForEveryInstance)
{
    EmbeddedVideoPlayer other(scheduler, http, links());
    // The switch is static, so calling it through one instance changes what the other one loads
    // next.
    other.showControls(true);
    player.loadURL(u"wideVideo01"_s);
    EXPECT_EQ(player.playerAddress().path(), u"/v/wideVideo01");
    EXPECT_EQ(EmbeddedVideoPlayer::presenterPlayerUrl(), player.playerAddress());
    EmbeddedVideoPlayer::showControls(false);
    // The address is read after a fresh load, which picks up the switch. The fixture's TearDown
    // also resets it, so a test that stops early leaves nothing behind for the next.
    player.loadURL(u"wideVideo01"_s);
    EXPECT_EQ(player.playerAddress().path(), u"/apiplayer");
}

} // namespace
