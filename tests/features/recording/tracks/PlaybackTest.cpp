// A recorded meeting played as its composition over real sockets, from the
// local service and from Debian's nginx: the tracks the factory builds from a
// hand-written script of each version, a missing stream that keeps the times
// of its track, seeks both ways, picture, sound and commands in step with the
// clock, and a media server that goes away while it plays.

#include "NginxPeer.h"
#include "RecordedMeeting.h"
#include "ServiceProcess.h"
#include "TrackScript.h"

#include "features/recording/RecordingScriptReader.h"
#include "features/recording/tracks/TrackCommands.h"
#include "features/recording/tracks/factories/TrackFactories.h"
#include "platform/composition/MediaSink.h"
#include "platform/composition/Player.h"
#include "platform/composition/StreamElement.h"
#include "platform/device/QtScheduler.h"
#include "session/PL_ModelLocator.h"
#include "session/TrackUtilities.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using composition::Player;
using session::TrackUtilities;
using testing_support::RecordedMeeting;
using testing_support::waitFor;

namespace {

// What reached the views, and when by the player's clock.
struct Presented
{
    QString what; // "picture X.1", "sound audio_chat", "command startRecording"
    qint64 at;    // its place on the recording's timeline, ms
    qint64 clock; // the player's time when it was handed over
    int epoch;    // which stretch of play it belongs to
};

class Probe : public QObject, public composition::MediaSink
{
public:
    Probe(QString name, qint64 startMs, qint64 clipMs, const Player &player, std::vector<Presented> &out,
          const int &epoch)
        : m_name(std::move(name)), m_startMs(startMs), m_clipMs(clipMs), m_player(player), m_out(out), m_epoch(epoch)
    {}
    void video(qint64 ms, const QByteArray &, bool present) override { note(u"picture "_s, ms, present); }
    void audio(qint64 ms, const QByteArray &, bool present) override { note(u"sound "_s, ms, present); }

private:
    void note(const QString &kind, qint64 ms, bool present)
    {
        if (!present)
            return;
        // A tick hands media over just before it tells its time: the clock is read once the tick is through.
        const std::size_t index = m_out.size();
        m_out.push_back({kind + m_name, m_startMs + ms - m_clipMs, m_player.currentTime(), m_epoch});
        QMetaObject::invokeMethod(
            this,
            [this, index, epoch = m_epoch] {
                if (epoch == m_epoch) // a seek since moves the clock elsewhere
                    m_out[index].clock = m_player.currentTime();
            },
            Qt::QueuedConnection);
    }
    QString m_name;
    qint64 m_startMs, m_clipMs;
    const Player &m_player;
    std::vector<Presented> &m_out;
    const int &m_epoch;
};

class Playback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        meeting = std::make_unique<RecordedMeeting>();
        made = meeting->make();
    }
    static void TearDownTestSuite() { meeting.reset(); }

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(made) << meeting->error().toStdString();
    }
    void TearDown() override
    {
        probes.clear();
        factory.reset();
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({});
    }

    // Builds the playback of the script of `version` against the media server at `port`, as start-up does.
    void build(int version, quint16 port)
    {
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure(
            {&scheduler,
             session::PL_RootVariableVO::HostParameters{{u"srv"_s, u"127.0.0.1:%1"_s.arg(port)},
                                                        {u"c_ek"_s, RecordedMeeting::kKey.toString()},
                                                        {u"s"_s, RecordedMeeting::kSession.toString()}},
             {},
             {},
             {}});
        TrackUtilities::mediaElementsArray().clear();
        const auto reading = recording::RecordingScriptReader::read(meeting->script(version));
        ASSERT_TRUE(reading.ok);
        script = reading.commands;
        recording::RecordingScript relevant;
        for (const auto &command : script) {
            if (recording::isTrackCommand(*command, version))
                relevant.push_back(command);
        }
        factory = recording::createTrackFactory(version);
        factory->processTrackArray(relevant);
        player = qobject_cast<Player *>(session::PL_ModelLocator::getInstance()->trackPlayer());
        ASSERT_NE(player, nullptr);
        QObject::connect(player, &Player::currentTimeChanged, player, [this](qint64 t) { onTick(t); });
    }

    // Every stream is ready and the one that is not on disk has made way: the player can reach the viewer's start.
    bool ready()
    {
        return waitFor([this] { return player->canSeekTo(1000); }, 20000);
    }

    void probeStreams()
    {
        composition::forEachStream(player->root(), [this](composition::StreamElement &stream) {
            const auto found = RecordedMeeting::segments().find(stream.resource().streamName());
            if (found == RecordedMeeting::segments().end())
                return;
            auto probe = std::make_unique<Probe>(found->first.section(u'/', 1),
                                                 qint64(found->second.start * 1000),
                                                 stream.clipStart(),
                                                 *player,
                                                 presented,
                                                 epoch);
            stream.setSink(probe.get(), probe.get());
            probes.push_back(std::move(probe));
        });
    }

    // The commands fall due as the clock reaches them, which is when the replay runs them.
    void onTick(qint64 t)
    {
        for (const auto &command : script) {
            const qint64 at = qint64(std::llround(command->commandTime * 1000));
            if (at > lastTick && at <= t && at >= seekedTo)
                presented.push_back({u"command "_s + command->commandName.value_or(QString()), at, t, epoch});
        }
        lastTick = t;
    }

    void seek(qint64 ms)
    {
        QCoreApplication::sendPostedEvents(); // the clock readings of the stretch that ends
        ++epoch;
        seekedTo = ms;
        lastTick = ms - 1;
        ASSERT_TRUE(player->seek(ms));
    }
    bool playUntil(qint64 ms, int timeoutMs = 15000)
    {
        return waitFor([&] { return player->currentTime() >= ms; }, timeoutMs);
    }

    QStringList tracks() const
    {
        QStringList out;
        for (const auto &track : static_cast<composition::ParallelElement &>(player->root()).children())
            out.append(testing_support::describe(*track));
        return out;
    }

    // What one stretch of play handed over: everything at or after where it began, each within
    // 100 ms of everything else by the clock, and of each kind something.
    void expectInStep(int of, const QStringList &kinds)
    {
        qint64 earliestLag = std::numeric_limits<qint64>::max();
        qint64 latestLag = std::numeric_limits<qint64>::min();
        QStringList seen;
        qint64 from = -1;
        for (const Presented &p : presented) {
            if (p.epoch != of)
                continue;
            from = from < 0 ? p.clock : std::min(from, p.clock);
            const qint64 lag = p.clock - p.at;
            earliestLag = std::min(earliestLag, lag);
            latestLag = std::max(latestLag, lag);
            const QString kind = p.what.section(u' ', 0, 0);
            if (!seen.contains(kind))
                seen.append(kind);
        }
        qInfo(
            "stretch %d: %d things handed over, lagging the clock by %lld to %lld ms",
            of,
            int(std::count_if(presented.begin(), presented.end(), [of](const Presented &p) { return p.epoch == of; })),
            earliestLag,
            latestLag);
        for (const QString &kind : kinds)
            EXPECT_TRUE(seen.contains(kind)) << "nothing of " << kind.toStdString() << " in stretch " << of;
        EXPECT_LE(latestLag - earliestLag, 100)
            << "stretch " << of << ": lags from " << earliestLag << " to " << latestLag << " ms";
        for (const Presented &p : presented) {
            if (p.epoch == of) {
                EXPECT_GE(p.at, seekTargets.at(of) - 40) << p.what.toStdString() << " from before the seek";
            }
        }
    }

    void playThroughWithSeeks()
    {
        ASSERT_TRUE(ready());
        probeStreams();
        seekTargets = {1000, 2500, 6200};
        epoch = -1;
        seek(1000);
        ASSERT_TRUE(player->play());
        ASSERT_TRUE(playUntil(4600));
        seek(2500); // back, into the share, seat X and the call
        ASSERT_TRUE(playUntil(2900));
        // Paused a while, as while a document loads, and played on.
        ASSERT_TRUE(player->pause());
        waitFor([] { return false; }, 400);
        ASSERT_TRUE(player->play());
        ASSERT_TRUE(playUntil(3600));
        seek(6200); // forward, into both seats' second segments
        ASSERT_TRUE(waitFor([&] { return player->playState() == Player::PlayState::Ready; }, 15000))
            << "the player did not reach the end";
        EXPECT_EQ(player->currentTime(), player->duration());
        expectInStep(0, {u"picture"_s, u"sound"_s, u"command"_s});
        expectInStep(1, {u"picture"_s, u"sound"_s});
        expectInStep(2, {u"picture"_s, u"sound"_s, u"command"_s});
        const auto shown = [&](const QString &what, int of) {
            return std::any_of(presented.begin(), presented.end(), [&](const Presented &p) {
                return p.what == what && p.epoch == of;
            });
        };
        EXPECT_TRUE(shown(u"picture Sharing4242_1"_s, 1));
        EXPECT_TRUE(shown(u"picture X.1"_s, 1));
        EXPECT_TRUE(shown(u"picture Y.2"_s, 2));
        EXPECT_TRUE(shown(u"picture X.2"_s, 2));
        EXPECT_FALSE(shown(u"picture Y.2"_s, 1));
    }

    static inline std::unique_ptr<RecordedMeeting> meeting;
    static inline bool made = false;
    device::QtScheduler scheduler;
    recording::RecordingScript script;
    std::unique_ptr<recording::ITrackFactory> factory;
    Player *player = nullptr;
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<Presented> presented;
    std::vector<qint64> seekTargets;
    int epoch = 0;
    qint64 seekedTo = 0;
    qint64 lastTick = 0;
};

const QStringList version1Tracks{
    u"gap 10000"_s,
    u"gap 500, 4242/audio_chat from 10"_s,
    u"gap 2000, 4242/Sharing4242_1 from 0"_s,
    u"gap 1000, 4242/X.1 from 10, gap 2000, 4242/X.2 from 10"_s,
    // Y's first segment is not on disk: an empty second keeps its second segment at 5 s.
    u"gap 2000, gap 1000, gap 2000, 4242/Y.2 from 10"_s,
};

TEST_F(Playback, AVersion1RecordingFromTheServicePlaysInStepThroughSeeksBothWays)
{
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.start({u"--recordings"_s, meeting->root()})) << service.error().toStdString();
    build(1, service.rtmpPort());
    playThroughWithSeeks();
    EXPECT_EQ(tracks(), version1Tracks);
}

TEST_F(Playback, AMediaServerThatGoesAwayLeavesTheClockRunningToTheEnd)
{
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.start({u"--recordings"_s, meeting->root()})) << service.error().toStdString();
    build(2, service.rtmpPort());
    ASSERT_TRUE(ready());
    ASSERT_TRUE(player->seek(1000));
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(playUntil(2500));
    service.stop();
    EXPECT_TRUE(waitFor([&] { return player->playState() == Player::PlayState::Ready; }, 15000))
        << "stuck at " << player->currentTime() << " ms";
    EXPECT_EQ(player->currentTime(), player->duration());
    // A seek back after that plays the silence of the rest, without waiting for a server that is gone.
    ASSERT_TRUE(player->seek(3000));
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(playUntil(4000, 5000));
}

class PlaybackFromNginx : public Playback
{
protected:
    void SetUp() override
    {
        Playback::SetUp();
        if (IsSkipped())
            return;
        if (const QString why = testing_support::NginxPeer::missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // nginx takes the whole of "application/instance" as the application's name.
        nginx.addApplication(u"application pelorinRecorderFlex/KEY { play %1/KEY; }"_s.arg(meeting->root()));
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
    }
    testing_support::NginxPeer nginx;
};

TEST_F(PlaybackFromNginx, HandWrittenScriptsOfBothVersionsPlayWithTheirEditPoints)
{
    build(2, nginx.port());
    playThroughWithSeeks();
    QStringList version2 = version1Tracks;
    // Version 2 plays the call and the webcams from their start on the recorder host.
    for (QString &track : version2)
        track.replace(u" from 10"_s, u" from 0"_s);
    EXPECT_EQ(tracks(), version2);
    EXPECT_EQ(session::PL_ModelLocator::getInstance()->recordingBeginningPointTime(), 1);
    EXPECT_EQ(session::PL_ModelLocator::getInstance()->recordingEndPointTime(), 8.5);
    EXPECT_EQ(session::PL_ModelLocator::getInstance()->totalScrubberDuration(), 7.5);

    TearDown();
    presented.clear();
    build(1, nginx.port());
    playThroughWithSeeks();
    EXPECT_EQ(tracks(), version1Tracks);
}

} // namespace
