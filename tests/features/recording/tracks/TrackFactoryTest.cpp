// The two track factories over hand-made scripts: the recording's timeline in
// the model, the tracks they build with their gaps, streams and clip starts,
// the commands they correct, and the registry the views read.

#include "../../../session/SessionFixture.h"
#include "TrackScript.h"

#include "features/recording/tracks/TrackCommands.h"
#include "features/recording/tracks/factories/TrackFactories.h"
#include "features/recording/tracks/factories/TrackFactoryVersion2.h"
#include "platform/composition/MediaContainer.h"
#include "platform/composition/Player.h"
#include "session/TrackUtilities.h"

using namespace Qt::StringLiterals;
using recording::RecordingScript;
using session::TrackUtilities;
using testing_support::command;
using testing_support::describe;

namespace {

// Keeps the tables short: a braced list of keys and values becomes one AMF object.
amf::Value record(amf::Members members) { return amf::Value::object(std::move(members)); }

// Arguments of a screen share start. In the tables below, version and conducted settle the stream
// name: version 2 with conducted 1 gives Sharing77_1, the file type mp4 turns that into
// mp4:Sharing77_1.mp4, and version 1 gives an empty name. UserName is the same in each share, as
// no test here looks at it.
amf::Value share(double version, double conducted, const QString &fileType)
{
    return record({{u"Version"_s, version},
                   {u"ScreenSharingSessionsConducted"_s, conducted},
                   {u"FileType"_s, fileType},
                   {u"UserName"_s, u"Ann"_s}});
}

// Arguments of a webcam or recording stream start for one seat. count is text which ends up as a
// number in the stream name: "01" gives X.1 and "1e400" gives X.Infinity. A flag passed as {} is
// missing from the object, which is not the same as false: a version 1 start with false flags can
// move to the seat's first picture or sound, while one without flags leaves the seat an empty
// track.
amf::Value seat(const QString &name, const QString &count, const amf::Value &a, const amf::Value &v,
                const QString &prefix = {})
{
    amf::Value r = record({{u"seat"_s, name}, {u"count"_s, count}, {u"speaker"_s, u"Bo"_s}});
    if (!a.isUndefined())
        r.set(u"a"_s, a);
    if (!v.isUndefined())
        r.set(u"v"_s, v);
    // The null default leaves the key out; an empty string is not null, so it is still written.
    if (!prefix.isNull())
        r.set(u"publishCodecPrefix"_s, prefix);
    return r;
}

// Arguments of the matching stop. seat and count are written each time, even when count is a null
// string as in the version 2 rows; duration and prefix only when given. duration is text in
// seconds and settles where a version 2 segment ends: a start at 10 with duration "20" ends at 30,
// though its stop command comes at 35.
amf::Value stop(const QString &name, const QString &count, const QString &duration = {}, const QString &prefix = {})
{
    amf::Value r = record({{u"seat"_s, name}, {u"count"_s, count}});
    if (!duration.isNull())
        r.set(u"duration"_s, duration);
    if (!prefix.isNull())
        r.set(u"publishCodecPrefix"_s, prefix);
    return r;
}

// Sets up the model, runs a factory over a script and reads the result back as text. The registry
// outlives a single build, so a test that builds twice or needs another host calls launch() again
// before build().
class TrackFactoryTest : public testing_support::SessionTest
{
protected:
    void SetUp() override { launch(u"127.0.0.1:1"_s); }

    void launch(const QString &host, bool showAgenda = false)
    {
        // Session 77 is the folder in the expected addresses, as in 77/X.1. With ed at "1" the
        // scrubber covers the whole recording instead of only the part between the edit points.
        configure(session::PL_RootVariableVO::HostParameters{
            {u"srv"_s, host}, {u"c_ek"_s, u"KEY"_s}, {u"s"_s, u"77"_s}, {u"ed"_s, showAgenda ? u"1"_s : u"0"_s}});
        // The registry is shared by all tests in the process, so names left by an earlier build
        // would turn up in keys().
        TrackUtilities::mediaElementsArray().clear();
    }

    // Builds the playback of `script` as start-up does, and describes each track after the main one.
    QStringList build(double version, const RecordingScript &script)
    {
        // Only the pointers are copied, so a time or flag which the factory corrects changes in
        // the caller's script too.
        RecordingScript relevant;
        for (const auto &c : script) {
            if (recording::isTrackCommand(*c, version))
                relevant.push_back(c);
        }
        // createTrackFactory() gives null for an unsupported version such as 3, and the result is
        // used at once, so build() is for versions 1 and 2 only.
        factory = recording::createTrackFactory(version);
        factory->processTrackArray(relevant);
        // Index 0 holds the main track, a single gap as long as the recording. Call audio follows
        // at 1, the screen share at 2, and the seats' webcam tracks from 3 on.
        QStringList tracks;
        const auto &root = static_cast<composition::ParallelElement &>(player()->root());
        for (const auto &track : root.children())
            tracks.append(describe(*track));
        return tracks;
    }
    composition::Player *player() const { return qobject_cast<composition::Player *>(model().trackPlayer()); }
    static QStringList keys()
    {
        // Sorted by character code, so the result does not depend on the registry's own order: the
        // empty name comes first, then capitals, then small letters, as in "", Sharing77_2,
        // conferenceCall.
        QStringList keys = TrackUtilities::mediaElementsArray().keys();
        keys.sort();
        return keys;
    }

    // Kept after build() so that a test can still ask it for its root container.
    std::unique_ptr<recording::ITrackFactory> factory;
};

// One script and the timeline the model must hold after it, all in seconds.
struct Timeline
{
    const char *name;
    bool showAgenda;
    // In script order, which need not be time order: one row lists its edited end at 80 after the
    // end at 100.
    std::vector<std::pair<double, QString>> commands;
    // endRecordingTime is the command's time after the build, one second later than in the script:
    // 100 becomes 101. It is 0 in the row that has no endRecording, where nothing is compared with
    // it.
    double totalDuration, beginning, end, offset, scrubber, endRecordingTime;
};

class MainTrack : public TrackFactoryTest, public ::testing::WithParamInterface<Timeline>
{};

TEST_P(MainTrack, SetsTheRecordingsTimelineAndAdvancesItsEnd)
{
    const Timeline &c = GetParam();
    // Replaces the model from SetUp(), which was configured without the editor's view.
    launch(u"127.0.0.1:1"_s, c.showAgenda);
    RecordingScript script;
    for (const auto &[time, name] : c.commands)
        script.push_back(command(time, name));
    const QStringList tracks = build(1, script);
    // The main track counts in milliseconds, so 101 seconds read as gap 101000.
    EXPECT_EQ(tracks.value(0), u"gap %1"_s.arg(qint64(c.totalDuration * 1000)));
    EXPECT_EQ(model().totalDuration(), c.totalDuration);
    EXPECT_EQ(model().recordingBeginningPointTime(), c.beginning);
    EXPECT_EQ(model().recordingEndPointTime(), c.end);
    EXPECT_EQ(model().editedBeginningPoint_recording_command_offset(), c.offset);
    EXPECT_EQ(model().totalScrubberDuration(), c.scrubber);
    // The later end shows in the test's own script because build() handed the factory the same
    // command objects.
    for (const auto &entry : script) {
        if (entry->commandName == u"endRecording") {
            EXPECT_EQ(entry->commandTime, c.endRecordingTime);
        }
    }
}

// The end moves from 100 to 101, so a plain recording lasts 101 seconds. Edit points at 10 and 80
// leave that total alone and shorten only the scrubber, to 80 - 10 = 70. Without any markers the
// first and last commands at 5 and 60 give 60 - 5 = 55, and the last one is not moved. An edited
// beginning at 10 ahead of a start at 20 becomes the beginning of everything, so the total is 101
// - 10 = 91 as well.
INSTANTIATE_TEST_SUITE_P(
    Table, MainTrack,
    ::testing::Values(
        Timeline{"plain", false, {{0, u"startRecording"_s}, {100, u"endRecording"_s}}, 101, 0, 101, 0, 101, 101},
        Timeline{"edited",
                 false,
                 {{0, u"startRecording"_s},
                  {10, u"editedBeginningPoint"_s},
                  {80, u"editedEndPoint"_s},
                  {100, u"endRecording"_s}},
                 101,
                 10,
                 80,
                 10,
                 70,
                 101},
        Timeline{"edited in the editor's view",
                 true,
                 {{0, u"startRecording"_s},
                  {10, u"editedBeginningPoint"_s},
                  {80, u"editedEndPoint"_s},
                  {100, u"endRecording"_s}},
                 101,
                 10,
                 80,
                 10,
                 101,
                 101},
        Timeline{"edited end after the end",
                 false,
                 {{0, u"startRecording"_s}, {100, u"endRecording"_s}, {80, u"editedEndPoint"_s}},
                 101,
                 0,
                 80,
                 0,
                 80,
                 101},
        Timeline{"two starts",
                 false,
                 {{0, u"startRecording"_s}, {50, u"startRecording"_s}, {100, u"endRecording"_s}},
                 101,
                 0,
                 101,
                 0,
                 101,
                 101},
        Timeline{"no markers: first and last stand in",
                 false,
                 {{5, u"client_PLScreenShare_Start"_s}, {60, u"client_PLScreenShare_Stop"_s}},
                 55,
                 5,
                 60,
                 0,
                 55,
                 0},
        Timeline{"edited beginning before every start",
                 false,
                 {{10, u"editedBeginningPoint"_s}, {20, u"startRecording"_s}, {100, u"endRecording"_s}},
                 91,
                 10,
                 101,
                 10,
                 91,
                 101}),
    [](const auto &info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in these names, so "edited in the
        // editor's view" becomes edited_in_the_editor_s_view.
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// One script with the host it plays from, and the tracks and registry names it must give.
struct Tracks
{
    const char *name;
    double version;
    QString host;
    RecordingScript script;
    // An empty string is a track without elements. Call audio and screen share keep their places
    // even when empty, so the first seat is the third entry.
    QStringList tracks; // after the main track
    // Named by seat or stream without the session folder: X for the stream 77/X.1, audio_chat for
    // 77/audio_chat.
    QStringList keys;   // the registry's, sorted
};

// A track runs from time 0, and a gap fills the time from the end of one segment to the start of
// the next. A call from 5 to 20 and again from 30 to 40 reads gap 5000, stream, gap 10000, stream.
// The extra start at 8 and the extra stop at 45 change nothing, as the call is already open at 8
// and already closed at 45.
class TrackShapes : public TrackFactoryTest, public ::testing::WithParamInterface<Tracks>
{};

// For webcams the gap depends on the corrected start. In version 1 seat X starts silent at 12 and
// shows its first picture at 15, hence gap 15000, while seat Y moves from 13 to its first sound at
// 14. In version 2 a start at 10 with duration 20 ends at 30, so the next start at 50 comes after
// gap 20000.
TEST_P(TrackShapes, GapsAndStreamsKeepTheRecordedTimes)
{
    const Tracks &c = GetParam();
    launch(c.host);
    // Each case gets fresh commands, since the factories change them.
    RecordingScript script;
    // Copying the list alone would share the command objects with the table row, and a moved start
    // would stay in it.
    for (const auto &entry : c.script)
        script.push_back(std::make_shared<recording::RecordingCommand>(*entry));
    QStringList tracks = build(c.version, script);
    // Drops the main track, whose length the MainTrack table checks.
    tracks.removeFirst();
    EXPECT_EQ(tracks, c.tracks);
    EXPECT_EQ(keys(), c.keys);
}

// The host matters for where a version 2 clip starts. In this table a webcam plays from 0 ms on
// recorder and from 10 on cdn, and call audio from 0 and from 1500. In version 1 both play from 10
// ms on either host.
const QString recorder = u"127.0.0.1:1"_s;
const QString cdn = u"streams.example:1"_s;
// Registered even for a script with neither call nor share, and listed here in the order keys()
// returns.
const QStringList bothContainers{u"conferenceCall"_s, u"screenSharing"_s};

// A share started at 20 over one open since 10 drops the first stream but keeps its place, giving
// gap 10000 twice; one started at 25 but listed after a stop at 30 gets no gap. Starts at NaN or
// -20 get no gap either. A version 2 seat has a track only if one of its starts carried a picture:
// X.2 without picture is kept because X.1 had one, while a seat with nothing but such a segment is
// left out.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackShapes,
    ::testing::Values(
        Tracks{"call audio with a resume and a start while open",
               1,
               recorder,
               {command(5, u"startPremiereCallRecording"_s),
                command(8, u"startPremiereCallRecording"_s),
                command(20, u"stopPremiereCallRecording"_s),
                command(30, u"resumePremiereCallRecording"_s),
                command(40, u"stopPremiereCallRecording"_s),
                command(45, u"stopPremiereCallRecording"_s)},
               {u"gap 5000, 77/audio_chat from 10, gap 10000, 77/audio_chat from 10"_s, u""_s},
               {u"audio_chat"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"an mp4 share",
               1,
               recorder,
               {command(10, u"client_PLScreenShare_Start"_s, share(2, 1, u"mp4"_s)),
                command(30, u"client_PLScreenShare_Stop"_s)},
               {u""_s, u"gap 10000, mp4:77/Sharing77_1.mp4 from 0"_s},
               {u"conferenceCall"_s, u"mp4:Sharing77_1.mp4"_s, u"screenSharing"_s}},
        Tracks{"a share of a version that names no stream, and one still open at the end",
               1,
               recorder,
               {command(10, u"client_PLScreenShare_Start"_s, share(1, 0, u""_s)),
                command(30, u"client_PLScreenShare_Stop"_s),
                command(40, u"client_PLScreenShare_Start"_s, share(3, 2, u""_s)),
                command(50, u"endRecording"_s)},
               {u""_s, u"gap 10000, 77/ from 0, gap 10000, 77/Sharing77_2 from 0"_s},
               {u""_s, u"Sharing77_2"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"a start that replaces an open share is measured from where the track has got to",
               1,
               recorder,
               {command(10, u"client_PLScreenShare_Start"_s, share(2, 0, u""_s)),
                command(20, u"client_PLScreenShare_Start"_s, share(2, 1, u""_s)),
                command(30, u"client_PLScreenShare_Stop"_s)},
               {u""_s, u"gap 10000, gap 10000, 77/Sharing77_1 from 0"_s},
               {u"Sharing77_1"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"a share listed after but timed before the last one's end follows it directly",
               1,
               recorder,
               {command(10, u"client_PLScreenShare_Start"_s, share(2, 0, u""_s)),
                command(30, u"client_PLScreenShare_Stop"_s),
                command(25, u"client_PLScreenShare_Start"_s, share(2, 1, u""_s)),
                command(35, u"client_PLScreenShare_Stop"_s)},
               {u""_s, u"gap 10000, 77/Sharing77_0 from 0, 77/Sharing77_1 from 0"_s},
               {u"Sharing77_0"_s, u"Sharing77_1"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"version 1: a silent start moves to its seat's first picture; two seats apart",
               1,
               recorder,
               {command(12, u"vidConfStartPublish"_s, seat(u"X"_s, u"01"_s, false, false)),
                command(13, u"vidConfStartPublish"_s, seat(u"Y"_s, u"1"_s, false, false)),
                command(14, u"FCAVPresence.SOAudioPlaying"_s, record({{u"seat"_s, u"Y"_s}, {u"a"_s, true}})),
                command(15, u"FCAVPresence.SOVideoPlaying"_s, record({{u"seat"_s, u"X"_s}, {u"v"_s, true}})),
                command(40, u"vidConfStopPublish"_s, stop(u"X"_s, u"01"_s)),
                command(41, u"vidConfStopPublish"_s, stop(u"Y"_s, u"1"_s))},
               {u""_s, u""_s, u"gap 15000, 77/X.1 from 10"_s, u"gap 14000, 77/Y.1 from 10"_s},
               {u"X"_s, u"Y"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"version 1: a silent start with nothing before its stop gives no segment",
               1,
               recorder,
               {command(10, u"vidConfStartPublish"_s, seat(u"X"_s, u"1"_s, false, false)),
                command(20, u"vidConfStopPublish"_s, stop(u"X"_s, u"1"_s)),
                command(25, u"FCAVPresence.SOVideoPlaying"_s, record({{u"seat"_s, u"X"_s}, {u"v"_s, true}})),
                command(30, u"vidConfStartPublish"_s, seat(u"X"_s, u"2"_s, true, true)),
                command(50, u"vidConfStopPublish"_s, stop(u"X"_s, u"2"_s))},
               {u""_s, u""_s, u"gap 30000, 77/X.2 from 10"_s},
               {u"X"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"version 1: a start without flags gives a seat an empty track",
               1,
               recorder,
               {command(10, u"vidConfStartPublish"_s, seat(u"X"_s, u"1"_s, {}, {})),
                command(15, u"FCAVPresence.SOVideoPlaying"_s, record({{u"seat"_s, u"X"_s}, {u"v"_s, true}})),
                command(20, u"vidConfStopPublish"_s, stop(u"X"_s, u"1"_s))},
               {u""_s, u""_s, u""_s},
               {u"X"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"version 1 on a content host: the webcam still plays from 10 ms",
               1,
               cdn,
               {command(10, u"vidConfStartPublish"_s, seat(u"X"_s, u"3"_s, true, false)),
                command(20, u"vidConfStopPublish"_s, stop(u"X"_s, u"3"_s)),
                command(30, u"startPremiereCallRecording"_s)},
               {u"gap 30000, 77/audio_chat from 10"_s, u""_s, u"gap 10000, 77/X.3 from 10"_s},
               {u"X"_s, u"audio_chat"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{
            "version 2: codec prefixes, a later segment without picture, one still open",
            2,
            recorder,
            {command(10, u"startRecordingStream"_s, seat(u"X"_s, u"1"_s, true, true, u"mp4:"_s)),
             command(35, u"stopRecordingStream"_s, stop(u"X"_s, {}, u"20"_s, u"mp4:"_s)),
             command(50, u"startRecordingStream"_s, seat(u"X"_s, u"2"_s, true, false)),
             command(60, u"stopRecordingStream"_s, stop(u"X"_s, {}, u"10"_s)),
             command(70, u"startRecordingStream"_s, seat(u"X"_s, u"3"_s, true, false, u"mp4:"_s)),
             command(80, u"vidConfStartPublish"_s, seat(u"Z"_s, u"1"_s, true, true))},
            {u""_s, u""_s, u"gap 10000, mp4:77/X.1 from 0, gap 20000, 77/X.2 from 0, gap 10000, mp4:77/X.3 from 0"_s},
            {u"X"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"version 2: a seat with no picture has no track",
               2,
               recorder,
               {command(10, u"startRecordingStream"_s, seat(u"X"_s, u"1"_s, true, false)),
                command(20, u"stopRecordingStream"_s, stop(u"X"_s, {}, u"10"_s)),
                command(30, u"vidConfStartPublish"_s, seat(u"Y"_s, u"1"_s, true, true)),
                command(40, u"vidConfStopPublish"_s, stop(u"Y"_s, u"1"_s))},
               {u""_s, u""_s},
               bothContainers},
        Tracks{"version 2 on a content host",
               2,
               cdn,
               {command(5, u"startPremiereCallRecording"_s),
                command(10, u"startRecordingStream"_s, seat(u"X"_s, u"1"_s, {}, true, u""_s))},
               {u"gap 5000, 77/audio_chat from 1500"_s, u""_s, u"gap 10000, 77/X.1 from 10"_s},
               {u"X"_s, u"audio_chat"_s, u"conferenceCall"_s, u"screenSharing"_s}},
        Tracks{"times that are not numbers or beyond any recording",
               2,
               recorder,
               {command(qQNaN(), u"startRecordingStream"_s, seat(u"X"_s, u"1e400"_s, {}, true)),
                command(1e300, u"stopRecordingStream"_s, stop(u"X"_s, {}, u"-5"_s)),
                command(-20, u"startPremiereCallRecording"_s),
                command(1e300, u"stopPremiereCallRecording"_s)},
               {u"77/audio_chat from 0"_s, u""_s, u"77/X.Infinity from 0"_s},
               {u"X"_s, u"audio_chat"_s, u"conferenceCall"_s, u"screenSharing"_s}}),
    [](const auto &info) {
        std::string name = info.param.name;
        // Names that differ only in punctuation would become equal here, and GoogleTest needs each
        // name to be unique within the suite.
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// The correction is written into the command objects, so whoever reads the script after the build
// sees the moved start as well.
TEST_F(TrackFactoryTest, MovesASilentStartInTheScriptItself)
{
    RecordingScript script{command(12, u"vidConfStartPublish"_s, seat(u"X"_s, u"1"_s, false, false)),
                           command(15, u"FCAVPresence.SOVideoPlaying"_s, record({{u"seat"_s, u"X"_s}, {u"v"_s, true}})),
                           command(40, u"vidConfStopPublish"_s, stop(u"X"_s, u"1"_s))};
    build(1, script);
    // The start takes the time of the seat's first picture, 12 becoming 15, and its picture flag.
    EXPECT_EQ(script[0]->commandTime, 15);
    EXPECT_EQ(script[0]->commandArguments[u"v"], amf::Value(true));
    // No sound command came for the seat, so the sound flag keeps its recorded value.
    EXPECT_EQ(script[0]->commandArguments[u"a"], amf::Value(false));

    // Version 2 writes nothing into webcam commands.
    launch(u"127.0.0.1:1"_s);
    // The same silent start and first picture as above, so only the version can make the
    // difference.
    RecordingScript second{
        command(12, u"vidConfStartPublish"_s, seat(u"X"_s, u"1"_s, false, false)),
        command(15, u"FCAVPresence.SOVideoPlaying"_s, record({{u"seat"_s, u"X"_s}, {u"v"_s, true}}))};
    build(2, second);
    EXPECT_EQ(second[0]->commandTime, 12);
    EXPECT_EQ(second[0]->commandArguments[u"v"], amf::Value(false));
}

TEST_F(TrackFactoryTest, MakesAPlayerThatWaitsAndTheContainersTheViewsShow)
{
    build(2,
          {command(0, u"startRecording"_s),
           command(10, u"startRecordingStream"_s, seat(u"X"_s, u"1"_s, true, true)),
           command(20, u"endRecording"_s)});
    // Stops here if the build left no player, since the checks below go through the pointer.
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->autoPlay());
    EXPECT_EQ(player()->bufferTime(), 0u);
    EXPECT_EQ(player()->playState(), composition::Player::PlayState::Loading); // its streams preload first
    ASSERT_NE(factory->getRootContainer(), nullptr);
    // The container wraps the very element the player runs, not a copy of the tree.
    EXPECT_EQ(factory->getRootContainer()->element(), &player()->root());
    // Looked up by the seat's name, not by the stream name 77/X.1.
    const composition::MediaContainer *webcam = TrackUtilities::mediaElement<composition::MediaContainer>(u"X"_s);
    ASSERT_NE(webcam, nullptr);
    EXPECT_EQ(webcam->size(), QSizeF(320, 240));
    EXPECT_TRUE(webcam->fillsParent());
    EXPECT_TRUE(TrackUtilities::mediaElement<composition::MediaContainer>(u"screenSharing"_s)->fillsParent());
    EXPECT_FALSE(TrackUtilities::mediaElement<composition::MediaContainer>(u"conferenceCall"_s)->fillsParent());
    // A name nobody registered gives null rather than a new container.
    EXPECT_EQ(TrackUtilities::mediaElement<composition::MediaContainer>(u"nobody"_s), nullptr);

    // Asks for the exact type: a version 1 factory must not pass for a version 2 one.
    auto first = recording::createTrackFactory(1);
    EXPECT_EQ(qobject_cast<recording::TrackFactoryVersion2 *>(first.get()), nullptr);
    EXPECT_NE(qobject_cast<recording::TrackFactoryVersion1 *>(first.get()), nullptr);
    // There is no root container until processTrackArray() has run.
    EXPECT_EQ(first->getRootContainer(), nullptr);
}

// A script can hold any number of segments, but each stream in a track costs a connection.
// Segments past kMaxStreams become gaps of the same length, so what follows them keeps its time.
TEST_F(TrackFactoryTest, AScriptOfVeryManySegmentsOpensNoMoreThanItsShareOfConnections)
{
    RecordingScript script;
    // Segment i runs from 2i to 2i + 1 seconds: 0-1, 2-3, and so on up to 598-599.
    for (int i = 0; i < 300; ++i) {
        script.push_back(command(2 * i, u"startPremiereCallRecording"_s));
        script.push_back(command(2 * i + 1, u"stopPremiereCallRecording"_s));
    }
    // Entry 1 is the call audio, after the main track at 0.
    const QStringList call = build(1, script).at(1).split(u", "_s);
    // The first segment starts at 0 and has no gap before it, so the track has 300 segments and
    // 299 gaps between them, 599 parts in all. The last part is segment 598-599, which reads gap
    // 1000 because it lies past the limit.
    EXPECT_EQ(call.count(u"77/audio_chat from 10"_s), recording::TrackFactoryVersion1::kMaxStreams);
    // The rest keep their times: a second of call, a second without, to the end.
    EXPECT_EQ(call.size(), 300 * 2 - 1);
    EXPECT_EQ(call.back(), u"gap 1000"_s);
}

// Needs no model, as the choice rests on the command's name and the version alone.
TEST(TrackCommands, TellsTheMediaCommandsOfEachVersion)
{
    const auto relevant = [](const QString &name, double version) {
        return recording::isTrackCommand(*command(0, name), version);
    };
    // These belong to versions 1 and 2 alike, and to no track in a version without a factory.
    for (const QString &common : {u"client_PLScreenShare_Start"_s,
                                  u"FCAVPresence.SOVideoPlaying"_s,
                                  u"resumePremiereCallRecording"_s,
                                  u"onConfCallAudio"_s,
                                  u"editedEndPoint"_s}) {
        EXPECT_TRUE(relevant(common, 1)) << common.toStdString();
        EXPECT_TRUE(relevant(common, 2)) << common.toStdString();
        EXPECT_FALSE(relevant(common, 3)) << common.toStdString();
    }
    // Webcam segments come from vidConf commands in version 1 and from RecordingStream commands in
    // version 2; neither version takes the other's.
    EXPECT_TRUE(relevant(u"vidConfStartPublish"_s, 1));
    EXPECT_FALSE(relevant(u"vidConfStopPublish"_s, 2));
    EXPECT_TRUE(relevant(u"stopRecordingStream"_s, 2));
    EXPECT_FALSE(relevant(u"startRecordingStream"_s, 1));
    EXPECT_FALSE(relevant(u"chatMessage"_s, 1));
    // A command may carry no name at all, and then it is no track command.
    EXPECT_FALSE(recording::isTrackCommand(recording::RecordingCommand(0, std::nullopt, amf::Value(), QString()), 1));

    EXPECT_NE(recording::createTrackFactory(2), nullptr);
    EXPECT_EQ(recording::createTrackFactory(3), nullptr);
    // NaN equals no number, so it matches no version and gives null like 3 does.
    EXPECT_EQ(recording::createTrackFactory(qQNaN()), nullptr);
}

} // namespace
