/*
 * Tests the strip of option panels under the control bar without any QML: events and direct calls
 * go in, and the strip's state, the recorded messages and the fixture's peers are read back.
 * Requests by index choose among Share (0), Audio (1) and Mood (2), subject to whether the user
 * may share. The share panel does not exist until it is first shown, so tests that use it select
 * index 0 beforehand. One table test calls the screen-share button rule directly, with no strip at
 * all.
 */
#include "ControlBarFixture.h"
#include "meeting/controlbar/SessionControlSubNav.h"

using namespace Qt::StringLiterals;
using meeting::SessionControlSubNav;
using meeting::SharingOptionsSmall;
using session::MeetingEvent;

namespace {

class SubNav : public testing_support::BarTest
{
protected:
    // Kept apart from set-up so that a test can first put the role or the stored volume into the
    // model, which the strip reads when it is built.
    void make() { strip = std::make_unique<SessionControlSubNav>(peers); }
    std::unique_ptr<SessionControlSubNav> strip;
};

TEST_F(SubNav, SwitchesPanelsOnRequestAndIgnoresWhatIsNotAnIndex)
{
    model().setIsPresenter(true);
    make();
    EXPECT_EQ(strip->state(), SessionControlSubNav::Audio);
    EXPECT_TRUE(strip->audioOptionsSubnav());
    EXPECT_FALSE(strip->sharingOptionsSmall());

    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 2);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Mood);
    // The strip stands on index 2 here, so a bad value taken for 0, or 1.5 cut down to 1, would
    // show up as a change of panel.
    for (const amf::Value &bad :
         {amf::Value(3), amf::Value(-1), amf::Value(u"share"_s), amf::Value(1.5), amf::Value::object()}) {
        dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, bad);
        EXPECT_EQ(strip->state(), SessionControlSubNav::Mood) << bad.debugString().toStdString();
    }
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, u"1"_s);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Audio) << "replayed values are text";
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Share) << "no data counts as 0";
    EXPECT_TRUE(strip->sharingOptionsSmall());
    // Taken while the share panel is showing; getting the same address after the switch back
    // proves the audio panel was neither destroyed nor rebuilt.
    meeting::AudioOptionsSubnav *audio = strip->audioOptionsSubnav();
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 1);
    EXPECT_EQ(strip->audioOptionsSubnav(), audio) << "panels are kept";
}

TEST_F(SubNav, WhoMayNotShareIsNeverShownTheSharePanel)
{
    make();
    strip->setIndex(2);
    // The refused request leaves the strip where it was, on Mood, and does not even create the
    // share panel.
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 0); // as the stage does when sharing stops
    EXPECT_EQ(strip->state(), SessionControlSubNav::Mood);
    EXPECT_FALSE(strip->sharingOptionsSmall());
    model().setMyAllowSharing(true);
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 0);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Share);

    // A demotion leaves the share tools to an attendee who may still share, and takes them from one who may not.
    dispatch(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Share);
    // Only the permission differs from the demotion above. With it gone the strip falls back to
    // Audio, not to the panel that was open before Share.
    model().setMyAllowSharing(false);
    dispatch(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(strip->state(), SessionControlSubNav::Audio);
}

TEST_F(SubNav, TheSharePanelAnswersSlideRequestsOnceItExists)
{
    model().setIsPresenter(true);
    make();
    dispatch(MeetingEvent::FLEX_PAPER_BUTTON_CLICK);
    EXPECT_TRUE(peers.loaders.isEmpty());
    strip->setIndex(0);
    // Moving on to Mood shows that the share panel answers even while another panel is in front.
    // The single loader expected below also proves that the earlier request was dropped, not
    // queued.
    strip->setIndex(2);
    dispatch(MeetingEvent::FLEX_PAPER_BUTTON_CLICK);
    EXPECT_EQ(peers.loaders, QList<meeting::SubNavPeers::Loader>{meeting::SubNavPeers::Loader::Document});
}

TEST_F(SubNav, VolumeReachesTheOwnTileBeforeTheModel)
{
    model().setMIC_GAIN(70);
    make();
    meeting::AudioOptionsSubnav &audio = *strip->audioOptionsSubnav();
    EXPECT_EQ(audio.volume(), 70) << "the slider starts from the stored volume";
    // Starts at -1, a value the model never holds here, so a listener that was never called cannot
    // pass for one that saw 70.
    double gainSeenByTile = -1;
    QObject tile;
    model().messageTarget()->listen(MeetingEvent::ON_BROADCAST_AUDIO_VOL, &tile, [&](const session::BusEvent &) {
        gainSeenByTile = model().MIC_GAIN();
    });
    audio.setVolume(0);
    // The listener ran while the model still held the old 70; had the model been written first, it
    // would have seen 0.
    EXPECT_EQ(gainSeenByTile, 70);
    EXPECT_EQ(model().MIC_GAIN(), 0);
    EXPECT_EQ(heard.last(), u"onBroadcastAudioVol 0");
    EXPECT_EQ(peers.volumesApplied, QList<double>{0}) << "the microphone manager hears it after the model";
}

TEST_F(SubNav, AudioSwitches)
{
    make();
    meeting::AudioOptionsSubnav &audio = *strip->audioOptionsSubnav();
    audio.switchToTelephone();
    EXPECT_EQ(peers.telephoneSwitches, 1);
    EXPECT_EQ(heard, QStringList{u"btnBroadcastMicPhoneOnly null"_s}) << "the set-up opens even on the phone";
    audio.switchToMicrophone();
    EXPECT_EQ(peers.microphoneSwitches, 1);
    audio.openAudioOptions();
    // One message came from the telephone switch and one from this call, so the switch to the
    // microphone in between added none.
    EXPECT_EQ(heard.size(), 2) << "only the set-up button and the telephone switch open the set-up";
}

TEST_F(SubNav, EveryMoodPressSendsItsStatus)
{
    make();
    strip->setIndex(2);
    // Status 1 is sent twice on purpose: the second press must go out again, neither swallowed as
    // a repeat nor turned into a reset to 0.
    for (int status : {1, 1, 0, 4, 5})
        strip->raiseHandSubnav()->setMood(status);
    EXPECT_EQ(heard,
              (QStringList{u"PLPeopleList.peoplelist_mc.setStatus 1"_s,
                           u"PLPeopleList.peoplelist_mc.setStatus 1"_s,
                           u"PLPeopleList.peoplelist_mc.setStatus 0"_s,
                           u"PLPeopleList.peoplelist_mc.setStatus 4"_s,
                           u"PLPeopleList.peoplelist_mc.setStatus 5"_s}));
}

// screenButtons is static and works from the facts alone, so no fixture is needed.
TEST(ScreenShareButtons, FollowTheCapturePathAndTheRuntimeTest)
{
    using Facts = SharingOptionsSmall::ScreenShareFacts;
    using Buttons = SharingOptionsSmall::ScreenButtons;
    struct Case
    {
        Facts facts;
        Buttons shown;
    };
    // No row shows more than one button, and both rows whose third fact is true show none. The
    // runtime test text matters only in rows whose first fact is true. There "notfound" gives the
    // third button when the fifth fact is false, but the second button when it is true.
    const Case cases[] = {
        {{false, false, false, false, false, {}}, {false, true, false}},
        {{false, false, false, true, false, {}}, {false, false, true}},
        {{false, true, false, true, false, {}}, {true, false, false}},
        {{false, true, true, true, false, {}}, {false, false, false}},
        {{true, false, false, false, false, u"nottested"_s}, {false, false, false}},
        {{true, false, false, false, false, u"notfound"_s}, {false, false, true}},
        {{true, false, false, false, true, u"notfound"_s}, {false, true, false}},
        {{true, false, false, false, true, u"outofdate"_s}, {false, true, false}},
        {{true, false, false, false, true, u"pass"_s}, {false, false, true}},
        {{true, false, false, false, false, u"notallowed"_s}, {false, false, true}},
        {{true, false, true, false, false, u"pass"_s}, {false, false, false}},
    };
    for (const Case &c : cases) {
        const Buttons b = SharingOptionsSmall::screenButtons(c.facts);
        EXPECT_EQ(b, c.shown) << c.facts.captureApplet << c.facts.loadingPlugin << c.facts.screenShareOn
                              << c.facts.pluginReady << c.facts.askedBefore << c.facts.runtimeTest.toStdString();
    }
}

TEST_F(SubNav, SharePanelRuleAndActions)
{
    model().setIsPresenter(true);
    make();
    // Share has to be selected before the next line, which dereferences a panel that is null until
    // then.
    strip->setIndex(0);
    SharingOptionsSmall &share = *strip->sharingOptionsSmall();
    EXPECT_TRUE(share.captureApplet());
    EXPECT_FALSE(share.shareShown()) << "no runtime test result yet";
    model().setSystemTestJavaStatus(u"pass"_s);
    EXPECT_FALSE(share.shareShown()) << "the rule runs on its events only";
    // Storing "pass" changed nothing on its own; this event makes the panel apply its rule again,
    // and only now does the new result count.
    dispatch(MeetingEvent::CONTENT_ON);
    EXPECT_TRUE(share.shareShown());

    share.shareScreen();
    EXPECT_EQ(heard.last(), u"btnScreenShare null");
    share.shareWebVideo();
    EXPECT_EQ(peers.loaders.last(), meeting::SubNavPeers::Loader::WebVideo);
    // Emptied so that the two poll toggles are counted from zero: showing adds one message and
    // hiding leaves the count at 1.
    heard.clear();
    share.togglePolls();
    EXPECT_TRUE(peers.pollShown);
    EXPECT_EQ(heard, QStringList{u"onContentChange null"_s});
    share.togglePolls();
    EXPECT_FALSE(peers.pollShown);
    EXPECT_EQ(heard.size(), 1) << "hiding the poll window says nothing";
}

} // namespace
