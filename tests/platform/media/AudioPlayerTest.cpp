// Plays into a private sound server and listens to what comes out of it.

#include "MediaFixture.h"
#include "SoundServer.h"

#include "platform/media/AudioPlayer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace media_test;
using namespace Qt::StringLiterals;

namespace {

// What was heard in one short stretch of the recording.
struct Window
{
    qint64 ms = 0;    // since the first message was fed
    double level = 0; // root mean square
    double pitch = 0; // 0 for silence
};

constexpr qint64 kWindowMs = 25;
constexpr double kQuiet = 200;

class AudioPlayerTest : public ::testing::Test
{
protected:
    // Qt's sound backend connects once per process, when the first device is looked up: so one
    // server serves every test here, and clients are sent to it before any player is made.
    static void SetUpTestSuite()
    {
        if (!SoundServer::isInstalled())
            return;
        server = std::make_unique<SoundServer>();
        if (server->start(&serverError))
            qputenv("PULSE_SERVER", server->address().toUtf8());
    }

    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "no PulseAudio to play into on this machine";
        ASSERT_TRUE(serverError.isEmpty()) << serverError.toStdString();
        player = std::make_unique<media::AudioPlayer>();
        ASSERT_TRUE(player->hasOutput());
    }

    QList<FlvTag> tone(const QString &filter)
    {
        const QString file = dir.filePath(u"tone.flv"_s);
        if (!run(u"ffmpeg"_s,
                 {u"-v"_s,
                  u"error"_s,
                  u"-y"_s,
                  u"-filter_complex"_s,
                  filter,
                  u"-ar"_s,
                  u"22050"_s,
                  u"-ac"_s,
                  u"1"_s,
                  u"-c:a"_s,
                  u"nellymoser"_s,
                  u"-f"_s,
                  u"flv"_s,
                  file}))
            return {};
        return readFlvFile(file, FlvTag::Audio);
    }

    // Starts the stream's clock, and the listener's with it.
    void startClock()
    {
        origin = server->heardMs();
        clock.start();
    }

    // Feeds the tags whose time has come on the stream's clock, as they would arrive
    // live, until `untilMs`; `leadMs` ahead of it when a test gives the stream a lead.
    void feedLive(const QList<FlvTag> &tags, qint64 untilMs)
    {
        waitFor(
            [&] {
                feedUpTo(tags, clock.elapsed() + leadMs);
                return clock.elapsed() >= untilMs;
            },
            int(untilMs - clock.elapsed()) + 1000);
    }

    // Feeds at once every tag up to `ms` not fed yet.
    void feedUpTo(const QList<FlvTag> &tags, qint64 ms)
    {
        for (; next < tags.size() && tags.at(next).ms <= ms; ++next)
            player->feed(tags.at(next).ms, tags.at(next).body);
    }

    void waitUntil(qint64 ms)
    {
        waitFor([&] { return clock.elapsed() >= ms; }, int(ms - clock.elapsed()) + 1000);
    }

    // What was heard from the clock's start until `untilMs`, where the recording's clock runs
    // with the stream's.
    QList<Window> heard(qint64 untilMs) const
    {
        waitFor([&] { return server->heardMs() >= origin + untilMs; }, 2000);
        const QByteArray pcm = server->heard();
        const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
        const qsizetype count = pcm.size() / 2;
        const qsizetype window = SoundServer::kRate * kWindowMs / 1000;
        QList<Window> windows;
        for (qsizetype at = origin * SoundServer::kRate / 1000; at + window <= count; at += window) {
            double energy = 0;
            for (qsizetype i = 0; i < window; ++i)
                energy += double(samples[at + i]) * samples[at + i];
            Window heard{windows.size() * kWindowMs, std::sqrt(energy / double(window)), 0};
            if (heard.level > kQuiet)
                heard.pitch = toneFrequency(samples + at, window, SoundServer::kRate);
            windows.append(heard);
        }
        return windows;
    }

    // When `frequency` was first heard at or after `fromMs`; -1 if never.
    static qint64 onset(const QList<Window> &windows, double frequency, qint64 fromMs = 0)
    {
        for (const Window &window : windows)
            if (window.ms >= fromMs && std::abs(window.pitch - frequency) < frequency * 0.05)
                return window.ms;
        return -1;
    }

    static QList<Window> between(const QList<Window> &windows, qint64 fromMs, qint64 toMs)
    {
        QList<Window> part;
        for (const Window &window : windows)
            if (window.ms >= fromMs && window.ms + kWindowMs <= toMs)
                part.append(window);
        return part;
    }

    static double meanLevel(const QList<Window> &windows)
    {
        double sum = 0;
        for (const Window &window : windows)
            sum += window.level;
        return windows.isEmpty() ? 0 : sum / double(windows.size());
    }

    static inline std::unique_ptr<SoundServer> server;
    static inline QString serverError;
    QTemporaryDir dir;
    std::unique_ptr<media::AudioPlayer> player;
    QElapsedTimer clock;
    qint64 leadMs = 0;
    qint64 origin = 0;
    qsizetype next = 0;
};

TEST_F(AudioPlayerTest, PlaysTheToneAtItsVolumeUntilStopped)
{
    const QList<FlvTag> tags = tone(u"sine=frequency=1000:duration=4"_s);
    ASSERT_FALSE(tags.isEmpty());
    // Fed strictly live, the device would hold a few tens of milliseconds, and a busy machine
    // that holds this thread or the player's back for longer leaves a gap in the tone. A lead
    // as a network's buffer gives one covers that, well within the changes' quarter second.
    leadMs = 100;
    startClock();
    feedLive(tags, 1000);
    player->setVolume(0.5);
    feedLive(tags, 2000);
    player->setMuted(true);
    feedLive(tags, 2500);
    player->setMuted(false);
    feedLive(tags, 3000);
    // The stream ends with some sound sent ahead; stopping drops it unplayed.
    feedUpTo(tags, 3250);
    player->stop();

    const QList<Window> windows = heard(3800);
    const qint64 latency = onset(windows, 1000);
    ASSERT_GE(latency, 0) << "the tone was never heard";
    std::printf("The tone was first heard after %lld ms\n", qlonglong(latency));
    EXPECT_LT(latency, 300);

    // A change of volume reaches what is heard behind the sound already with the device: each is
    // given a quarter of a second. A stop drops that sound too.
    struct Stretch
    {
        qint64 fromMs, toMs;
        double level; // of the first stretch's
        const char *what;
    };
    const Stretch stretches[] = {
        {250, 1000, 1.0, "at full volume"},
        {1250, 2000, 0.5, "at half volume"},
        {2250, 2500, 0.0, "muted"},
        {2750, 3000, 0.5, "unmuted, at the volume set before"},
        {3100, 3800, 0.0, "stopped"},
    };
    const double full = meanLevel(between(windows, 250, 1000));
    ASSERT_GT(full, 1000) << "the tone was not heard at full volume";
    for (const Stretch &stretch : stretches) {
        SCOPED_TRACE(stretch.what);
        const QList<Window> part = between(windows, stretch.fromMs, stretch.toMs);
        ASSERT_EQ(part.size(), (stretch.toMs - stretch.fromMs) / kWindowMs) << "the recording ends early";
        EXPECT_NEAR(meanLevel(part) / full, stretch.level, 0.1);
        for (const Window &window : part) {
            if (stretch.level > 0)
                EXPECT_NEAR(window.pitch, 1000, 50) << "at " << window.ms << " ms";
            else
                EXPECT_LT(window.level, kQuiet) << "at " << window.ms << " ms";
        }
    }
}

TEST_F(AudioPlayerTest, IsLiveAgainAfterAStall)
{
    // The changes of pitch mark the stream's time in what is heard.
    const QList<FlvTag> tags = tone(u"sine=frequency=1000:duration=1[a];sine=frequency=1500:duration=2[b];"
                                    "sine=frequency=2000:duration=2[c];sine=frequency=2500:duration=3[d];"
                                    "[a][b][c][d]concat=n=4:v=0:a=1"_s);
    ASSERT_FALSE(tags.isEmpty());
    startClock();
    feedLive(tags, 1500);
    // The network stalls for three seconds; then what was held back comes at once, and the
    // stream goes on live.
    waitUntil(4500);
    feedLive(tags, 7000);

    const QList<Window> windows = heard(7000);
    ASSERT_GE(onset(windows, 1000), 0) << "the tone was never heard";
    const qint64 before = onset(windows, 1500) - 1000;
    ASSERT_GE(before, 0) << "the second tone was never heard";
    for (const Window &window : between(windows, 1500 + 250, 4500))
        EXPECT_LT(window.level, kQuiet) << "sound during the stall, at " << window.ms << " ms";
    // What was held back from before three seconds is stale and is not heard.
    EXPECT_EQ(onset(windows, 1500, 4500), -1) << "the sound from before the stall is played late";
    const qint64 resumed = onset(windows, 2000, 4500);
    ASSERT_GE(resumed, 0) << "the sound held back was all dropped";
    // Played in full, the held-back three seconds would come between the stream and what is heard.
    const qint64 change = onset(windows, 2500, 5000);
    ASSERT_GE(change, 0) << "the last tone was never heard";
    const qint64 after = change - 5000;
    std::printf("Heard %lld ms behind the stream before the stall; again %lld ms after it ended, "
                "%lld ms behind\n",
                qlonglong(before),
                qlonglong(resumed - 4500),
                qlonglong(after));
    EXPECT_LT(resumed, 4500 + 300);
    EXPECT_LT(after, before + media::AudioPlayer::kMaxBacklogMs + 150);
    // Live from then on: no gaps, no further drops.
    for (const Window &window : between(windows, change + 100, 7000))
        EXPECT_NEAR(window.pitch, 2500, 125) << "at " << window.ms << " ms";
}

} // namespace
