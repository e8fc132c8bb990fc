// Playback start-up and the playback bar over a manual clock and a real
// player on the recording's timeline: the screen-share stops that start-up
// adds, the choice of version, the first play at the viewer's beginning,
// bar time and player time, the end, drags, the volume and the cue points.

#include "PlaybackFixture.h"
#include "QtPrinters.h"

#include "features/recording/PlayStates.h"
#include "features/recording/RecordingCommandsDispatcher.h"
#include "features/recording/RecordingPlaybackLogic.h"
#include "features/recording/Scrubber.h"
#include "platform/composition/Player.h"

using namespace Qt::StringLiterals;
using recording::RecordingPlaybackLogic;
using recording::Scrubber;
using session::MeetingEvent;
using testing_support::Line;
using testing_support::scriptOf;
using testing_support::seat;

namespace {

// Writes each command as name@time in script order, unsorted, so that a wrongly placed insertion
// shows up.
QStringList names(const recording::RecordingScript &script)
{
    QStringList out;
    for (const auto &c : script)
        out << c->commandName.value_or(QString()) + u'@' + QString::number(c->commandTime);
    return out;
}

// A share still open when the next one starts, or when the recording ends, gets a stop and an on
// command half a second earlier: 50 gives 49.5 and 300 gives 299.5. Both go directly in front of
// the command that revealed the gap, even behind one at 299.8, so the list isn't strictly ordered
// by time. Shares that are properly closed gain nothing.
TEST(PlaybackStartUp, ClosesTheScreenSharesThatTheRecordingLeftOpen)
{
    const struct
    {
        std::vector<Line> script;
        QStringList expected;
    } cases[] = {
        {{{10, u"client_PLScreenShare_Start"_s},
          {50, u"client_PLScreenShare_Start"_s},
          {80, u"client_PLScreenShare_Stop"_s}},
         {u"client_PLScreenShare_Start@10"_s,
          u"client_PLScreenShare_Stop@49.5"_s,
          u"PLScreenShare_on@49.5"_s,
          u"client_PLScreenShare_Start@50"_s,
          u"client_PLScreenShare_Stop@80"_s}},
        {{{10, u"client_PLScreenShare_Start"_s}, {299.8, u"chatMessage"_s}, {300, u"endRecording"_s}},
         {u"client_PLScreenShare_Start@10"_s,
          u"chatMessage@299.8"_s,
          u"client_PLScreenShare_Stop@299.5"_s,
          u"PLScreenShare_on@299.5"_s,
          u"endRecording@300"_s}},
        {{{1, u"client_PLScreenShare_Start"_s},
          {2, u"client_PLScreenShare_Stop"_s},
          {3, u"client_PLScreenShare_Start"_s},
          {4, u"client_PLScreenShare_Stop"_s},
          {5, u"endRecording"_s}},
         {u"client_PLScreenShare_Start@1"_s,
          u"client_PLScreenShare_Stop@2"_s,
          u"client_PLScreenShare_Start@3"_s,
          u"client_PLScreenShare_Stop@4"_s,
          u"endRecording@5"_s}},
    };
    for (const auto &c : cases) {
        recording::RecordingScript script = scriptOf(c.script);
        RecordingPlaybackLogic::closeOpenScreenShares(script, 42);
        EXPECT_EQ(names(script), c.expected);
        // The inserted stop names the meeting's session, as a live stop would.
        for (const auto &command : script) {
            // The tables stop at whole seconds and inserted stops fall on a half, so the fraction
            // tells them apart. Only those carry the 42 passed in above.
            if (command->commandName == u"client_PLScreenShare_Stop"_s && std::fmod(command->commandTime, 1) != 0) {
                EXPECT_EQ(command->commandArguments.toNumber(), 42);
            }
        }
    }
}

// Adds the playback logic and the bar to the fixture. Scripts are handed straight to the logic,
// which sets up the player that the bar then controls on the manual clock.
class Playback : public testing_support::PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        auto *made = new RecordingPlaybackLogic(scheduler, recording::TrackBuild::registered());
        // The logic is handed to the model and watched through a QPointer, which turns null if the
        // object goes away. It is in place before the bar is initialised.
        model().setORecLogic(made);
        logic = made;
        bar.init();
        hear({MeetingEvent::ON_RECORDING_INIT,
              MeetingEvent::ON_RECORDING_SEEK,
              MeetingEvent::ON_RECORDING_VOLUME,
              recording::PLAY_STATE_CHANGE});
    }
    void load(const std::vector<Line> &lines) { logic->onScriptLoaded(scriptOf(lines)); }
    // Null until a script has been accepted, so load one before asking for the time or state.
    composition::Player *player() const { return qobject_cast<composition::Player *>(model().trackPlayer()); }
    double playerSeconds() const { return double(player()->currentTime()) / 1000; }
    // The recording of the edge cases: viewers see 30 s to 330 s of it.
    void loadEdited(std::vector<Line> more = {})
    {
        // Extra lines may come in any order, as all are sorted by time here. The sort isn't
        // stable, so give them times that no other line has if their order matters.
        std::vector<Line> lines = {{0, u"startRecording"_s},
                                   {10, u"vidConfStartPublish"_s, seat(u"A"_s, u"Ann"_s)},
                                   {30, u"editedBeginningPoint"_s},
                                   {45, u"vidConfStartPublish"_s, seat(u"B"_s, u"Bo"_s)},
                                   {330, u"editedEndPoint"_s},
                                   {400, u"endRecording"_s}};
        lines.insert(lines.end(), more.begin(), more.end());
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.time < b.time; });
        load(lines);
    }

    QPointer<RecordingPlaybackLogic> logic;
    Scrubber bar{scheduler};
};

// A script without a version line plays, as do versions 1 and 2. A higher number or a text that
// isn't a number raises no init event, makes no dispatcher and shows an alert.
TEST_F(Playback, PlaysVersionsOneAndTwoAndSaysWhenItCannot)
{
    const struct
    {
        std::vector<Line> versions;
        bool plays;
    } cases[] = {
        {{}, true},
        {{{0, u"recordingPlaybackVersion"_s, amf::Value(u"1"_s)},
          {0, u"recordingPlaybackVersion"_s, amf::Value(u"2"_s)}},
         true},
        {{{0, u"recordingPlaybackVersion"_s, amf::Value(u"3"_s)}}, false},
        {{{0, u"recordingPlaybackVersion"_s, amf::Value(u"two"_s)}}, false},
    };
    for (const auto &c : cases) {
        // Each case gets a session of its own, so no alert, log entry or script state carries
        // over. The extra SetUp after the loop gives the framework's own TearDown something to
        // take down.
        SetUp();
        std::vector<Line> lines = c.versions;
        lines.push_back({1, u"chatMessage"_s});
        // The question is static and takes no object, so this also shows that the last case's
        // script is forgotten.
        EXPECT_FALSE(RecordingPlaybackLogic::hasRecordedChatCommands()) << "before the script";
        load(lines);
        EXPECT_EQ(raised == std::vector<QString>{u"onRecordingInit=null"_s}, c.plays);
        EXPECT_EQ(logic->oCommandDispatcher() != nullptr, c.plays);
        EXPECT_EQ(alertTitle().isEmpty(), c.plays);
        EXPECT_TRUE(RecordingPlaybackLogic::hasRecordedChatCommands()) << "the script is there all the same";
        EXPECT_FALSE(RecordingPlaybackLogic::hasMeetingTitle());
        TearDown();
    }
    SetUp();
}

TEST_F(Playback, FirstPlayStartsAtTheViewersBeginningAndTheBarEndsAtTheViewersEnd)
{
    loadEdited();
    ASSERT_TRUE(bar.isReady());
    // The bar covers the viewers' part only, 330 - 30 = 300 seconds, while the player keeps the
    // whole timeline: 400 plus the added second.
    EXPECT_EQ(bar.maximum(), 300);
    EXPECT_EQ(model().totalDuration(), 401) << "the end is advanced by a second";
    // One millisecond short of the delay nothing plays yet; the next one starts it. The player
    // then stands at 30 and the bar at 0, and this difference of 30 holds throughout: player 45 is
    // bar 15.
    scheduler.advance(Scrubber::kFirstPlayDelayMs - 1);
    EXPECT_FALSE(bar.isPlaying());
    scheduler.advance(1);
    EXPECT_TRUE(bar.isPlaying());
    EXPECT_EQ(playerSeconds(), 30);
    EXPECT_EQ(bar.value(), 0);

    scheduler.advance(15'000);
    EXPECT_EQ(playerSeconds(), 45);
    EXPECT_EQ(bar.value(), 15);
    EXPECT_EQ(bar.timeLabel(), u"0:15 / 5:00"_s);

    // The toggle shows what the player does, whoever paused it.
    bar.pressPlay();
    EXPECT_FALSE(bar.isPlaying());
    EXPECT_EQ(raised.back(), u"onRecordingPlayState=paused"_s);
    // A document that has finished loading resumes playback, and one that starts loading pauses
    // it. The bar has to follow the player's state and not just its own button.
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD));
    EXPECT_TRUE(bar.isPlaying());
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::FLEX_PAPER_RECORDING_START_LOAD));
    EXPECT_FALSE(bar.isPlaying());
    bar.pressPlay();
    EXPECT_TRUE(bar.isPlaying());

    // The player stands at 45, so 300 seconds more would carry it to 345, past the viewers' end at
    // 330. It stops there and doesn't run on to 401.
    scheduler.advance(300'000);
    EXPECT_FALSE(bar.isPlaying());
    EXPECT_EQ(recording::playStateName(player()->playState()), recording::STOPPED);
    EXPECT_EQ(logic->oCommandDispatcher()->nextIndex(), 0) << "the stop rewinds the replay";
}

TEST_F(Playback, DragsSeekInPlayerTimeOrSayWhyNot)
{
    loadEdited();
    scheduler.advance(Scrubber::kFirstPlayDelayMs);
    // Drops the events of loading and the first play, so the comparison below also proves that
    // moving the thumb sends no seek; only letting go does.
    raised.clear();
    bar.dragStarted();
    bar.dragMoved(100);
    scheduler.advance(1000);
    EXPECT_EQ(bar.value(), 100) << "the player does not move the thumb under a finger";
    bar.dragEnded(100);
    // Bar time 100 plus the viewers' beginning at 30 gives player time 130, and that is what the
    // event carries.
    EXPECT_EQ(raised, std::vector<QString>{u"onRecordingSeek=130"_s});
    EXPECT_EQ(playerSeconds(), 130);

    // Holding the thumb at the end ends playback at the next time report.
    bar.dragStarted();
    bar.dragMoved(300);
    scheduler.advance(100);
    EXPECT_FALSE(bar.isPlaying());
    bar.dragEnded(300);

    // Makes the bar longer than the recording. Bar time 999.5 then lies far past the player's 401
    // seconds, so the seek can't be done and an alert names the time as the viewer sees it, in bar
    // seconds.
    model().setTotalScrubberDuration(1000);
    bar.dragMoved(999.5);
    bar.dragEnded(999.5);
    EXPECT_EQ(alertTitle(), Scrubber::SEEK_TITLE);
    QObject *box = layer.index(layer.rowCount() - 1).data(controls::PopUpLayer::HostRole).value<QObject *>();
    EXPECT_TRUE(box->property("message").toString().contains(u"(999.5 seconds)."_s));
}

// Muting sends volume 0 and keeps the chosen value aside, so unmuting sends 0.25 again and not
// full volume. The init event leads the list because the log isn't cleared after loading.
TEST_F(Playback, TheVolumeReachesTheViewsAndMutingSendsNothingAudible)
{
    loadEdited();
    bar.setVolume(0.25);
    bar.setMuted(true);
    bar.setMuted(false);
    EXPECT_EQ(raised,
              (std::vector<QString>{u"onRecordingInit=null"_s,
                                    u"onRecordingVolume=0.25"_s,
                                    u"onRecordingVolume=0"_s,
                                    u"onRecordingVolume=0.25"_s}));
}

TEST_F(Playback, CuePointsMarkWhatHappenedWithinTheViewersPart)
{
    // Half of the duration lands halfway along 400 usable units of the 415 wide bar, plus the left
    // edge: 150 / 300 * 400 + 10 = 210.
    EXPECT_EQ(Scrubber::cuePointX(150, 300, 415, 10), 210);
    // Of the two video events, the one with v set to false gives a marker for stopping, and the
    // one without v gives none.
    loadEdited({{100, u"client_PLScreenShare_Start"_s, amf::Value::object({{u"UserName"_s, amf::Value(u"Cy"_s)}})},
                {120,
                 u"FCAVPresence.SOVideoPlaying"_s,
                 amf::Value::object({{u"speaker"_s, amf::Value(u"Bo"_s)}, {u"v"_s, amf::Value(false)}})},
                {130, u"FCAVPresence.SOVideoPlaying"_s, amf::Value::object({{u"speaker"_s, amf::Value(u"Bo"_s)}})},
                {140, u"editedCuePoint"_s, amf::Value(), u"Questions"_s}});
    bar.setBarGeometry(10, 415);
    const auto markers = [this] {
        QStringList out;
        for (QObject *o : bar.cuePoints()) {
            auto *m = qobject_cast<recording::CuePointItem *>(o);
            out << m->label() + u'@' + QString::number(m->x()) + u' ' + m->color().name();
        }
        return out;
    };
    // Before the viewer's beginning nothing is marked; edit points only in editor view.
    EXPECT_EQ(markers(),
              (QStringList{u"Bo starts broadcasting@30 #c2c2c2"_s,
                           u"Cy starts screen sharing@103.333 #c2c2c2"_s,
                           u"Bo stops video@130 #c2c2c2"_s,
                           u"Questions@156.667 #c2c2c2"_s}));
    auto *first = qobject_cast<recording::CuePointItem *>(bar.cuePoints().front());
    // Rolling over keeps the arrow's direction, so the same gesture leads to a different state
    // once the arrow points up.
    first->rollOver(true);
    EXPECT_EQ(first->state(), u"downArrowOver"_s);
    first->setToUpArrow();
    first->rollOver(true);
    EXPECT_EQ(first->state(), u"upArrowOver"_s);

    // In editor view the bar covers the whole recording, so times count from 0 and Ann's start at
    // 10 gets its marker. The markers are made again by hand, since the new positions need the new
    // duration.
    model().rootVariableVO()->setShowAgenda(true);
    model().setTotalScrubberDuration(401);
    bar.populateScrubBarWithCuePoints();
    const QStringList editor = markers();
    EXPECT_TRUE(
        editor.contains(u"Ann starts broadcasting@"_s + QString::number(10.0 / 401 * 400 + 10) + u" #c2c2c2"_s));
    EXPECT_TRUE(editor.contains(u"Viewer Beginning@"_s + QString::number(30.0 / 401 * 400 + 10) + u" #7ec018"_s));
    EXPECT_TRUE(editor.contains(u"Viewer End@"_s + QString::number(330.0 / 401 * 400 + 10) + u" #c20000"_s));
}

TEST_F(Playback, CuePointsThatWouldOverlapBecomeOneArrowNamingEach)
{
    using Placed = Scrubber::PlacedMarker;
    // Labels of a merged arrow are parted by line breaks; they are shown here with a plus sign to
    // keep the expected texts on one line.
    const auto drawn = [](std::vector<Placed> in) {
        QStringList out;
        for (const Placed &p : Scrubber::mergeCloseMarkers(std::move(in)))
            out << QString::number(p.x) + u' ' + p.marker.label.split(u'\n').join(u'+');
        return out;
    };
    const auto gray = [](double x, const char *label) { return Placed{x, {QString::fromUtf8(label), u"gray"}}; };
    // Closer than an arrow's width: one arrow at the first; a full width apart: two.
    EXPECT_EQ(drawn({gray(10, "a"), gray(25.9, "b"), gray(26, "c")}), (QStringList{u"10 a+b"_s, u"26 c"_s}));
    // An edit marker stays apart from an event marker on the same spot.
    EXPECT_EQ(drawn({gray(10, "a"), Placed{12, {u"Viewer Beginning"_s, u"green", true}}, gray(14, "b")}),
              (QStringList{u"10 a+b"_s, u"12 Viewer Beginning"_s}));

    // On the bar: two webcams starting a second apart make one marker listing both.
    loadEdited({{40.5,
                 u"vidConfStartPublish"_s,
                 amf::Value::object({{u"seat"_s, amf::Value(u"b"_s)}, {u"speaker"_s, amf::Value(u"Bo"_s)}})}});
    // The starts at 40.5 and 45 lie at 10.5 / 300 * 400 + 10 = 24 and at 30. Six units apart is
    // less than an arrow's width of 16, so one marker remains, with the earlier start named first.
    bar.setBarGeometry(10, 415);
    QStringList labels;
    for (QObject *o : bar.cuePoints())
        labels << qobject_cast<recording::CuePointItem *>(o)->label();
    EXPECT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.value(0).contains(u"starts broadcasting\nBo starts broadcasting"_s))
        << labels.join(u'|').toStdString();
}

} // namespace
