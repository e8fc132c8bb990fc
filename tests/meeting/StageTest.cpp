/*
 * Drives the meeting stage through its own entry points and through the bus, and checks what it
 * shows, blurs, fades and announces. The fixture builds a RightPanel on the manual scheduler and
 * catches its backdrop callbacks in plain members. A test then puts values in the main object or
 * the model, calls addedToDisplay, and changes slots or raises events to see the stage follow.
 * Values set before addedToDisplay test what the stage picks up at the start, later ones what it
 * reacts to. A last test covers the pure geometry of the docked panels and needs no fixture.
 */
#include "MeetingFixture.h"
#include "features/recording/RecordingPlaybackLogic.h"
#include "meeting/ContentSharing.h"
#include "meeting/DockPlaces.h"
#include "meeting/RightPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using meeting::ContentSharing;
using meeting::RightPanel;
using session::MeetingEvent;

namespace {

// Each record carries the same seat, so lists built from several of them differ only in the v
// flags, which is what the layout tests vary.
amf::Value publisher(bool video)
{
    amf::Value record = amf::Value::object();
    record.set(u"seat"_s, amf::Value(u"seat1"_s));
    record.set(u"v"_s, amf::Value(video));
    return record;
}

// A webcam strip as the stage sees it: a count of tiles on show.
class FakeStrip : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the count in the meta-object, where it can be called by name on a plain
    // QObject. The Q_OBJECT class sits in a .cpp file, hence the include of StageTest.moc at the
    // end.
    Q_INVOKABLE int getNumberOfVideosShowing() const { return tiles; }
    int tiles = 0;
};

class StageTest : public testing_support::MeetingTest
{
protected:
    // Builds the stage but leaves addedToDisplay to the caller, so that a test can still prepare
    // the model or start recording events in between. The model gets only a raw pointer, and the
    // callbacks capture the fixture, so the caller must keep the returned stage alive while it is
    // in use and not beyond the fixture.
    std::unique_ptr<RightPanel> makeStage(bool withStrip = true)
    {
        RightPanel::Backdrop backdrop{[this](double b) { backgroundBlur = b; },
                                      [this](double b) { logoBlur = b; },
                                      [this](bool fade) { faded = fade; }};
        RightPanel::Strip strip;
        if (withStrip)
            strip.object = std::make_unique<QObject>();
        auto stage = std::make_unique<RightPanel>(scheduler, std::move(backdrop), std::move(strip));
        model().setRightPanel(stage.get());
        return stage;
    }

    // The value -1 means that the callback was never called. It differs from both values the stage
    // sends in these tests, 0 for a clear backdrop and 10 for a blurred one.
    double backgroundBlur = -1;
    double logoBlur = -1;
    bool faded = false;
};

TEST_F(StageTest, ChoosesItsLayoutFromVideoAndContent)
{
    struct Case
    {
        bool ownWebcam;
        std::vector<bool> publishers; // the v flag of each record of "vidConfPublishing"
        bool slides;
        RightPanel::State state;
        // Serves two checks: the exact blur, and through blur > 0 whether the model should say
        // that something is being shared.
        double blur;
    };
    const Case cases[] = {
        {false, {}, false, RightPanel::State::NothingShared, 0},
        {false, {false}, false, RightPanel::State::NothingShared, 0},
        {false, {false, true}, false, RightPanel::State::VideoOnly, 10},
        {true, {}, false, RightPanel::State::VideoOnly, 10},
        {false, {}, true, RightPanel::State::ContentOnly, 10},
        {false, {true}, true, RightPanel::State::BothVideoAndContent, 10},
    };
    for (const Case &c : cases) {
        // Every case gets a fresh session, so the slots of one cannot leak into the next. The blur
        // member is not reset by this class: in the first case it goes from -1 to 0, which proves
        // that the stage reports a clear backdrop too.
        SetUp();
        model().setIsBroadcastingVideo(c.ownWebcam);
        amf::Value list = amf::Value::array();
        for (bool v : c.publishers)
            list.append(publisher(v));
        // Both slots are filled before the stage exists, so no change event follows and the stage
        // has to read the values already there.
        mainObject->setProperty(MeetingEvent::VID_CONF_LIVE_STATE.toString(), list);
        mainObject->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(c.slides));
        auto stage = makeStage();
        stage->addedToDisplay();
        EXPECT_EQ(stage->state(), c.state) << c.ownWebcam << " " << c.publishers.size() << " " << c.slides;
        EXPECT_EQ(backgroundBlur, c.blur);
        EXPECT_EQ(model().rightPanelIsSharingSomething(), c.blur > 0);
        EXPECT_EQ(stage->contentShare()->state(),
                  c.slides ? ContentSharing::State::FlexPaperOn : ContentSharing::State::NothingOn);
        // The stage was built on the fixture's scheduler and calls back into the fixture, so it
        // has to go before TearDown.
        stage.reset();
        TearDown();
    }
}

TEST_F(StageTest, FollowsWebcamsAndContentAsTheyComeAndGo)
{
    auto stage = makeStage();
    stage->addedToDisplay();
    // Recording starts after addedToDisplay, so the counts below hold only what later changes
    // announce.
    const auto announced = record(MeetingEvent::CONTENT_ON);

    amf::Value list = amf::Value::array();
    list.append(publisher(true));
    setSlot(MeetingEvent::VID_CONF_LIVE_STATE.toString(), list);
    EXPECT_EQ(stage->state(), RightPanel::State::VideoOnly);

    // A webcam is already on, so this moves the layout from video only to both. The content flag
    // turns true and is announced once; the webcam alone had announced nothing.
    setSlot(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(true));
    EXPECT_EQ(stage->state(), RightPanel::State::BothVideoAndContent);
    EXPECT_TRUE(model().contentIsBeingShared());
    ASSERT_EQ(announced->size(), 1u);
    EXPECT_TRUE(announced->back().toBool());

    // A record that is not a collection, or a flag of the wrong type, counts as no video.
    setSlot(MeetingEvent::VID_CONF_LIVE_STATE.toString(), amf::Value(u"rubbish"_s));
    EXPECT_EQ(stage->state(), RightPanel::State::ContentOnly);
    amf::Value wrong = amf::Value::array();
    amf::Value odd = amf::Value::object();
    // The text "true" is not a boolean, and the number 7 below is not a record at all. Neither may
    // be read as a running webcam, so the layout stays at content only.
    odd.set(u"v"_s, amf::Value(u"true"_s));
    wrong.append(odd);
    wrong.append(amf::Value(7));
    setSlot(MeetingEvent::VID_CONF_LIVE_STATE.toString(), wrong);
    EXPECT_EQ(stage->state(), RightPanel::State::ContentOnly);

    setSlot(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(false));
    EXPECT_EQ(stage->state(), RightPanel::State::NothingShared);
    EXPECT_EQ(backgroundBlur, 0);
    // One announcement for the start and one for the stop. The two broken webcam lists in between
    // changed the layout or left it, but not the content flag, so they add none.
    ASSERT_EQ(announced->size(), 2u);
    EXPECT_FALSE(announced->back().toBool());
}

TEST_F(StageTest, OwnScreenShareLeavesTheBlurAlone)
{
    // Set before the stage is made. The share still counts as sharing in the model, but the blur
    // callback is never called and the member keeps its -1.
    model().setIsScreenSharing(true);
    auto stage = makeStage();
    stage->addedToDisplay();
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    EXPECT_EQ(backgroundBlur, -1);
    EXPECT_TRUE(model().rightPanelIsSharingSomething());
}

TEST_F(StageTest, LogoBlursOnlyWhenGivenAsAnEmptyAddress)
{
    for (const auto &[keys, blurred] : std::vector<std::pair<session::PL_RootVariableVO::HostParameters, bool>>{
             {{}, false}, {{{u"logo"_s, u""_s}}, true}, {{{u"logo"_s, u"https://x.example/l.png"_s}}, false}}) {
        launch(keys);
        // The member lives through all three rounds. Without this reset the 10 of the second round
        // would still stand in the third, which expects -1. The launch above comes before
        // makeStage so that the stage is built under the new host parameters.
        logoBlur = -1;
        auto stage = makeStage();
        stage->addedToDisplay();
        setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
        EXPECT_EQ(logoBlur, blurred ? 10 : -1) << keys.value(u"logo"_s).toStdString();
    }
}

TEST_F(StageTest, ContentPrecedenceAndReannouncements)
{
    auto stage = makeStage();
    stage->addedToDisplay();
    ContentSharing &content = *stage->contentShare();
    const auto announced = record(MeetingEvent::CONTENT_ON);

    // The three sources are switched on from the weakest to the strongest: slides, web video,
    // screen. The strongest wins, and the sources beneath stay on, so the state can fall back to
    // them when the upper ones stop.
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    setSlot(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(true));
    setSlot(MeetingEvent::SCREEN_SHARING_ON.toString(), amf::Value(true));
    EXPECT_EQ(content.state(), ContentSharing::State::ScreenSharingOn);
    EXPECT_EQ(announced->size(), 1u); // only the first made the flag change

    setSlot(MeetingEvent::SCREEN_SHARING_ON.toString(), amf::Value(false));
    EXPECT_EQ(content.state(), ContentSharing::State::YouTubeOn);
    setSlot(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(false));
    EXPECT_EQ(content.state(), ContentSharing::State::FlexPaperOn);
    EXPECT_EQ(announced->size(), 1u);

    // Another document while slides show, and every new video id, are announced again.
    setSlot(MeetingEvent::FLEX_PAPER_URL.toString(), amf::Value(u"deck2"_s));
    // The web video is off by now, yet a new id is still announced. With the new document that
    // makes two more: 1 + 2 = 3.
    setSlot(MeetingEvent::YOU_TUBE_VIDEO_ID.toString(), amf::Value(u"abc"_s));
    EXPECT_EQ(announced->size(), 3u);
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(false));
    setSlot(MeetingEvent::FLEX_PAPER_URL.toString(), amf::Value(u"deck3"_s));
    EXPECT_EQ(announced->size(), 4u); // the stop, but not the document while slides are off
}

TEST_F(StageTest, OwnScreenShareFadesTheBackgroundWhileShown)
{
    auto stage = makeStage();
    stage->addedToDisplay();
    // Here the flag is set while the stage is already up. It has to come before the slot change,
    // which is the moment the stage is checked for the fade.
    model().setIsScreenSharing(true);
    setSlot(MeetingEvent::SCREEN_SHARING_ON.toString(), amf::Value(true));
    EXPECT_TRUE(faded);
    setSlot(MeetingEvent::SCREEN_SHARING_ON.toString(), amf::Value(false));
    EXPECT_FALSE(faded);
}

TEST_F(StageTest, PresenterStripShowsThenHidesAfterFiveSeconds)
{
    model().setIsPresenter(true);
    mainObject->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    // The request is raised from within addedToDisplay, so the recording has to start before the
    // stage is shown or the first entry would be missed.
    const auto asked = record(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX);
    auto stage = makeStage();
    stage->addedToDisplay();
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ(asked->front().toInt32(), RightPanel::kSubNavShare);
    EXPECT_TRUE(stage->subNavShown());
    // Checks both sides of the limit: at 4999 ms the strip still stands, and one more millisecond
    // makes 5000 and hides it.
    scheduler.advance(4999);
    EXPECT_TRUE(stage->subNavShown());
    scheduler.advance(1);
    EXPECT_FALSE(stage->subNavShown());

    // A later request cancels the pending first hide.
    launch({});
    model().setIsPresenter(true);
    mainObject->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    auto second = makeStage();
    second->addedToDisplay();
    // The request comes 1000 ms into the five seconds. The next 10000 ms run well past the first
    // deadline, so a hide that was still pending would show.
    scheduler.advance(1000);
    raise(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, amf::Value(2));
    scheduler.advance(10000);
    EXPECT_TRUE(second->subNavShown());
}

TEST_F(StageTest, StripCannotHideWhileNothingShows)
{
    model().setIsPresenter(true);
    // Declared before the stage, so it is destroyed after it. With no content and zero tiles the
    // stage would be bare, and the strip then refuses to hide.
    FakeStrip webcams;
    model().setVideoConference(&webcams);
    auto stage = makeStage();
    stage->addedToDisplay();
    stage->hideSubNav();
    EXPECT_TRUE(stage->subNavShown());
    // One tile is enough to allow hiding. The first attempt was a direct call and this one goes
    // over the bus, so both ways in are covered.
    webcams.tiles = 1;
    raise(MeetingEvent::HIDE_SUB_NAV);
    EXPECT_FALSE(stage->subNavShown());
}

TEST_F(StageTest, AttendeeStripComesWhenAskedForAudioOrMoodButNeverOffersSharing)
{
    mainObject->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    const auto asked = record(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX);
    auto stage = makeStage();
    stage->addedToDisplay();
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ(asked->front().toInt32(), RightPanel::kSubNavAudio);
    // The first hide applies to an attendee's strip as well. From here on it is hidden, so what
    // the next checks see comes from the requests alone.
    scheduler.advance(RightPanel::kFirstHideMs);
    EXPECT_FALSE(stage->subNavShown());

    raise(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, amf::Value(RightPanel::kSubNavMood));
    EXPECT_TRUE(stage->subNavShown());
    stage->pointerLeftStrip();
    EXPECT_FALSE(stage->subNavShown());
    // The same event that just opened the mood panel is refused for the share panel, since this
    // attendee may not share.
    raise(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, amf::Value(RightPanel::kSubNavShare));
    EXPECT_FALSE(stage->subNavShown());

    // When sharing stops, one who may not share is not offered the share panel.
    asked->clear();
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(false));
    EXPECT_TRUE(asked->empty());

    // One who may share is.
    model().setAllowAllAttendeesToShare(true);
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
    // Going on and off again gives exactly one request, for the share panel, and the strip comes
    // back with it.
    setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(false));
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ(asked->front().toInt32(), RightPanel::kSubNavShare);
    EXPECT_TRUE(stage->subNavShown());
}

TEST_F(StageTest, RecorderHidesTheStripAndPlaybackFollowsTheTiles)
{
    // A presenter would normally be offered the share panel at the start. The role is set here so
    // that the silence below can only come from the recorder setting.
    launch({{u"isRecordingApp"_s, u"true"_s}});
    model().setIsPresenter(true);
    const auto asked = record(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX);
    auto recorder = makeStage();
    recorder->addedToDisplay();
    EXPECT_FALSE(recorder->subNavShown());
    EXPECT_TRUE(asked->empty());

    launch({{u"pb"_s, u"1"_s}});
    auto playback = makeStage();
    playback->addedToDisplay();
    EXPECT_EQ(playback->state(), RightPanel::State::NothingShared);
    // Without a "meeting_title" command the nothing-shared screen stays hidden.
    raise(MeetingEvent::VID_CONF_START_PUBLISH);
    EXPECT_FALSE(playback->nothingSharedScreen()->isVisible());
    auto *logic = new recording::RecordingPlaybackLogic(scheduler, recording::TrackBuild::registered());
    model().setORecLogic(logic);
    // The script holds a single command at time 0. The screen is checked only after another tile
    // event, which gives the stage a reason to look again now that the title command is there.
    recording::RecordingScript script;
    script.push_back(
        std::make_shared<recording::RecordingCommand>(0, u"meeting_title"_s, amf::Value(u"Review"_s), QString()));
    logic->onScriptLoaded(std::move(script));
    raise(MeetingEvent::VID_CONF_STOP_PUBLISH);
    EXPECT_TRUE(playback->nothingSharedScreen()->isVisible());
}

// The docked list and chat meet in the middle, so that no sliver of the stage
// (a webcam tile, the slides) shows between two open panels, and keep off the
// screen's edges.
TEST(DockPlaces, ThePanelsTouchInTheMiddleAndKeepOffTheEdges)
{
    struct Case
    {
        double dock;
        double width;
    };
    // Worked example: a dock of 500 has its middle at 250, and a width of 238 puts the list at 12
    // and the end of the chat at 488, so 12 stay free on either side. From 800 upwards the width
    // rests at 264. At 20 no width is left.
    const Case cases[] = {{1280, 264}, {1024, 264}, {800, 264}, {500, 238}, {20, 0}, {0, 0}, {-5, 0}};
    for (const Case &c : cases) {
        const meeting::DockPlaces at = meeting::dockPlaces(c.dock);
        // A negative dock counts as zero, so for -5 both panels are expected at 0.
        const double dock = std::max(0.0, c.dock);
        EXPECT_DOUBLE_EQ(at.width, c.width) << c.dock;
        EXPECT_DOUBLE_EQ(at.listX + at.width, at.chatX) << "a gap between the panels at " << c.dock;
        EXPECT_DOUBLE_EQ(at.chatX, dock / 2) << c.dock;
        // Panels without width still meet in the middle, which for a dock of 0 is 0 and can't keep
        // a margin, so the edge checks apply only to panels that have a width.
        if (at.width > 0) {
            EXPECT_GE(at.listX, meeting::kDockEdgeMargin) << c.dock;
            EXPECT_LE(at.chatX + at.width, dock - meeting::kDockEdgeMargin) << c.dock;
        }
    }
    // Every ordered comparison with NaN is false, so a clamp stops it or lets it through depending
    // on the order of its arguments. The result has to be zeros and not NaN.
    const meeting::DockPlaces none = meeting::dockPlaces(std::nan(""));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.listX, 0);
}

} // namespace

#include "StageTest.moc"
