// Plays into a private sound server and listens to what comes out of it.

#include "MediaFixture.h"

#include "platform/media/AudioPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

using namespace media_test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = 48000;

// A PulseAudio of our own with one null sink, and a recorder on its monitor.
class SoundServer
{
public:
    bool start()
    {
        if (QStandardPaths::findExecutable(u"pulseaudio"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"parec"_s).isEmpty())
            return false;
        const QString socket = m_dir.filePath(u"native"_s);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_dir.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());
        environment.insert(u"PULSE_RUNTIME_PATH"_s, m_dir.path());
        environment.insert(u"PULSE_SERVER"_s, u"unix:"_s + socket);
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(u"pulseaudio"_s,
                       {u"-n"_s,
                        u"--daemonize=no"_s,
                        u"--exit-idle-time=-1"_s,
                        u"-L"_s,
                        u"module-null-sink sink_name=velmora"_s,
                        u"-L"_s,
                        u"module-native-protocol-unix auth-anonymous=1 socket="_s + socket});
        if (!m_server.waitForStarted(5000))
            return false;
        // The server is up once a client can talk to it.
        if (!waitFor(
                [&] {
                    QProcess info;
                    info.setProcessEnvironment(environment);
                    info.start(u"pactl"_s, {u"info"_s});
                    return info.waitForFinished(2000) && info.exitCode() == 0;
                },
                10000))
            return false;
        qputenv("PULSE_SERVER", (u"unix:"_s + socket).toUtf8());
        m_recorder.setProcessEnvironment(environment);
        m_recorder.setStandardOutputFile(m_dir.filePath(u"heard.raw"_s));
        m_recorder.start(u"parec"_s,
                         {u"-d"_s,
                          u"velmora.monitor"_s,
                          u"--raw"_s,
                          u"--format=s16le"_s,
                          u"--rate=%1"_s.arg(kRate),
                          u"--channels=1"_s,
                          u"--latency-msec=20"_s});
        return m_recorder.waitForStarted(5000);
    }

    // What the recorder heard so far, as mono samples.
    QByteArray heard() const { return readFile(m_dir.filePath(u"heard.raw"_s)); }

    ~SoundServer()
    {
        for (QProcess *process : {&m_recorder, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
};

class AudioPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.start())
            GTEST_SKIP() << "no PulseAudio to play into on this machine";
        // Made once the server is up, as the sound devices are looked up when the first player is made.
        player = std::make_unique<media::AudioPlayer>();
    }

    QList<FlvTag> tone(const QString &filter, const QString &codec, int rate)
    {
        const QString file = dir.filePath(u"tone.flv"_s);
        if (!run(u"ffmpeg"_s,
                 {u"-v"_s,
                  u"error"_s,
                  u"-y"_s,
                  u"-filter_complex"_s,
                  filter,
                  u"-ar"_s,
                  QString::number(rate),
                  u"-ac"_s,
                  u"1"_s,
                  u"-c:a"_s,
                  codec,
                  u"-f"_s,
                  u"flv"_s,
                  file}))
            return {};
        return readFlvFile(file, FlvTag::Audio);
    }

    // Feeds the tags whose time has come on the wall clock `clock`, until `untilMs`.
    void feedLive(const QList<FlvTag> &tags, qsizetype &next, qint64 untilMs)
    {
        waitFor(
            [&] {
                while (next < tags.size() && tags.at(next).ms <= clock.elapsed())
                    player->feed(tags.at(next).ms, tags.at(next).body), ++next;
                return clock.elapsed() >= untilMs;
            },
            int(untilMs - clock.elapsed()) + 1000);
    }

    // The pitch of each 50 ms of what was heard; 0 for silence.
    QList<double> pitches()
    {
        const QByteArray pcm = server.heard();
        const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
        const qsizetype window = kRate / 20;
        QList<double> result;
        for (qsizetype at = 0; at + window <= pcm.size() / 2; at += window) {
            double energy = 0;
            for (qsizetype i = 0; i < window; ++i)
                energy += double(samples[at + i]) * samples[at + i];
            const bool loud = std::sqrt(energy / window) > 1000;
            result.append(loud ? toneFrequency(samples + at, window, kRate) : 0.0);
        }
        return result;
    }

    static qsizetype firstNear(const QList<double> &pitches, double frequency, qsizetype from = 0)
    {
        for (qsizetype i = from; i < pitches.size(); ++i)
            if (std::abs(pitches.at(i) - frequency) < frequency * 0.05)
                return i;
        return -1;
    }

    SoundServer server;
    QTemporaryDir dir;
    std::unique_ptr<media::AudioPlayer> player;
    QElapsedTimer clock;
};

// Disabled until the private server is seen to play: its stream stalls after the first 200 ms.
TEST_F(AudioPlayerTest, DISABLED_PlaysTheToneAndMutes)
{
    const QList<FlvTag> tags = tone(u"sine=frequency=1000:duration=3"_s, u"nellymoser"_s, 22050);
    ASSERT_FALSE(tags.isEmpty());
    ASSERT_TRUE(player->hasOutput());
    clock.start();
    qsizetype next = 0;
    feedLive(tags, next, 2000);
    player->setMuted(true);
    feedLive(tags, next, 3000);
    player->stop();
    feedLive(tags, next, 3500);

    const QList<double> heard = pitches();
    const qsizetype start = firstNear(heard, 1000);
    ASSERT_GE(start, 0) << "the tone was never heard";
    // A second and a half of steady tone (windows of 50 ms), then silence once muted.
    for (qsizetype i = start + 1; i < start + 30; ++i)
        EXPECT_NEAR(heard.value(i), 1000, 50) << "at " << i * 50 << " ms";
    for (qsizetype i = start + 48; i < start + 58; ++i)
        EXPECT_EQ(heard.value(i, -1), 0) << "at " << i * 50 << " ms";
}

TEST_F(AudioPlayerTest, DISABLED_IsLiveAgainAfterAStall)
{
    // 1000 Hz for four seconds, then 2000 Hz.
    const QList<FlvTag> tags =
        tone(u"sine=frequency=1000:duration=4[a];sine=frequency=2000:duration=4[b];[a][b]concat=n=2:v=0:a=1"_s,
             u"nellymoser"_s,
             22050);
    ASSERT_FALSE(tags.isEmpty());
    clock.start();
    qsizetype next = 0;
    feedLive(tags, next, 1500);
    // The network stalls for three seconds; then what was held back comes at once.
    const qsizetype held = next;
    waitFor([&] { return clock.elapsed() >= 4500; }, 5000);
    next = held;
    feedLive(tags, next, 6500);

    const QList<double> heard = pitches();
    const qsizetype start = firstNear(heard, 1000);
    ASSERT_GE(start, 0) << "the tone was never heard";
    const qsizetype high = firstNear(heard, 2000, start);
    ASSERT_GE(high, 0) << "the second tone was never heard";
    // Live, the second tone is heard half a second after the stall, with the backlog
    // dropped; played in full, the backlog would delay it by three seconds.
    const double late = (high - start) * 50.0 - 4000.0;
    EXPECT_GT(late, 300.0);
    EXPECT_LT(late, 1100.0);
}

} // namespace
