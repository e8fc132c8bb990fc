// The playback bar's skin by touch at the window sizes the client runs in:
// the toggle pauses and plays the real player, a tap on the scrub bar seeks
// there, the mute button silences, and the cue points stand over the bar.

#include "PlaybackFixture.h"
#include "QtPrinters.h"
#include "QuickHarness.h"

#include "controls/Fonts.h"
#include "features/recording/RecordingPlaybackLogic.h"
#include "features/recording/Scrubber.h"
#include "platform/composition/Player.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RecordingPlugin)

using namespace Qt::StringLiterals;
using recording::Scrubber;
using testing_support::seat;

namespace {

class ScrubberSkin : public testing_support::PlaybackTest
{};

TEST_F(ScrubberSkin, PlayPauseSeekAndMuteByTouch)
{
    controls::loadFonts();
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        SetUp();
        auto *logic = new recording::RecordingPlaybackLogic(scheduler, recording::TrackBuild::registered());
        model().setORecLogic(logic);
        Scrubber bar(scheduler);
        bar.init();
        hear({session::MeetingEvent::ON_RECORDING_SEEK, session::MeetingEvent::ON_RECORDING_VOLUME});
        testing_support::QuickHarness harness(QSize(size.width(), 68));
        ASSERT_TRUE(harness.show(Scrubber::skin(), {{u"host"_s, QVariant::fromValue(&bar)}}));
        logic->onScriptLoaded(testing_support::scriptOf({{0, u"startRecording"_s},
                                                         {60, u"vidConfStartPublish"_s, seat(u"A"_s, u"Ann"_s)},
                                                         {150, u"editedCuePoint"_s, amf::Value(), u"Questions"_s},
                                                         {299, u"endRecording"_s}}));
        scheduler.advance(Scrubber::kFirstPlayDelayMs);
        auto *player = qobject_cast<composition::Player *>(model().trackPlayer());
        ASSERT_TRUE(player);
        EXPECT_TRUE(bar.isPlaying());
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"cuePoint"_s) != nullptr; }));

        ASSERT_TRUE(harness.tap(u"btnPlay"_s));
        EXPECT_FALSE(bar.isPlaying());
        EXPECT_EQ(player->playState(), composition::Player::PlayState::Paused);
        ASSERT_TRUE(harness.tap(u"btnPlay"_s));
        EXPECT_TRUE(bar.isPlaying());

        // A tap halfway along the bar seeks to the middle of the recording.
        QQuickItem *track = harness.find(u"objScrubber"_s);
        ASSERT_TRUE(track);
        ASSERT_TRUE(harness.tapAt(track->mapToScene(QPointF(track->width() / 2, track->height() / 2))));
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_TRUE(raised[0].startsWith(u"onRecordingSeek="_s));
        EXPECT_NEAR(raised[0].mid(16).toDouble(), 150, 10);
        EXPECT_NEAR(double(player->currentTime()) / 1000, 150, 10);

        ASSERT_TRUE(harness.tap(u"btnMute"_s));
        EXPECT_TRUE(player->isMuted());
        EXPECT_EQ(raised.back(), u"onRecordingVolume=0"_s);
        // The markers stand over the track, where their moments lie.
        const QQuickItem *marker = harness.find(u"cuePoint"_s);
        ASSERT_TRUE(marker);
        const QPointF centre = marker->mapToScene(QPointF(marker->width() / 2, marker->height() / 2));
        const QPointF start = track->mapToScene(QPointF(0, track->height() / 2));
        EXPECT_LT(centre.y(), start.y());
        EXPECT_NEAR(centre.x() - start.x(), 60.0 / 300 * (track->width() - 15) + 8, 1);
        harness.screenshot(u"playback-bar-"_s + QString::number(size.width()));
        TearDown();
    }
    SetUp();
}

} // namespace
