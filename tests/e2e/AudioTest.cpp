// Listening online end to end: FFmpeg publishes a tone as the phone bridge's
// live mix, a real client listens online into a private PulseAudio, and the
// test listens on the sink's monitor to what comes out.

#include "MediaFixture.h"
#include "Meeting.h"
#include "SoundServer.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

using namespace Qt::StringLiterals;
using media_test::SoundServer;
using testing_support::ClientProcess;
using testing_support::Meeting;
using testing_support::waitFor;

namespace {

constexpr int kJoinMs = 30000;
constexpr double kQuiet = 200;
constexpr double kPitch = 440;

// The last `ms` of what the sink played: its level (root mean square) and pitch (0 for silence).
struct Heard
{
    double level = 0;
    double pitch = 0;
};

Heard lastHeard(const SoundServer &sound, int ms)
{
    const QByteArray pcm = sound.heard();
    const qsizetype count = pcm.size() / 2;
    const qsizetype n = qsizetype(SoundServer::kRate) * ms / 1000;
    if (count < n)
        return {};
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData()) + (count - n);
    double energy = 0;
    for (qsizetype i = 0; i < n; ++i)
        energy += double(samples[i]) * samples[i];
    Heard heard{std::sqrt(energy / double(n)), 0};
    if (heard.level > kQuiet)
        heard.pitch = media_test::toneFrequency(samples, n, SoundServer::kRate);
    return heard;
}

// Whether the tone is heard at its pitch within `withinMs`.
bool hearsTheTone(const SoundServer &sound, int withinMs)
{
    return waitFor(
        [&] {
            const Heard heard = lastHeard(sound, 200);
            return heard.level > kQuiet * 5 && std::abs(heard.pitch - kPitch) < kPitch * 0.05;
        },
        withinMs);
}

bool goesQuiet(const SoundServer &sound, int withinMs)
{
    return waitFor([&] { return lastHeard(sound, 300).level < kQuiet; }, withinMs);
}

void pass(int ms)
{
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// FFmpeg playing a long tone in real time into the meeting's live mix.
class Tone
{
public:
    explicit Tone(quint16 rtmpPort)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(u"ffmpeg"_s,
                        {u"-hide_banner"_s,
                         u"-nostdin"_s,
                         u"-loglevel"_s,
                         u"error"_s,
                         u"-re"_s,
                         u"-f"_s,
                         u"lavfi"_s,
                         u"-i"_s,
                         u"sine=frequency=%1:duration=240"_s.arg(kPitch),
                         u"-c:a"_s,
                         u"nellymoser"_s,
                         u"-ar"_s,
                         u"22050"_s,
                         u"-f"_s,
                         u"flv"_s,
                         u"-rtmp_app"_s,
                         u"VelmoraV1/demo/1"_s,
                         u"-rtmp_playpath"_s,
                         u"audio_chat"_s,
                         u"-rtmp_conn"_s,
                         u"S:Bridge S:bridge@velmora.example N:1 N:1 B:1 S:127.0.0.1 S:bridge"_s,
                         u"rtmp://127.0.0.1:%1"_s.arg(rtmpPort)});
    }
    ~Tone()
    {
        resume();
        m_process.kill();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(); }
    // The network between FFmpeg and the service stalls; when it resumes, what was held back comes at once.
    void pause() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

private:
    QProcess m_process;
};

TEST(Audio, ListeningOnlineSoundsLiveUntilTheTelephoneOrTheMeetingsEnd)
{
    if (!SoundServer::isInstalled())
        GTEST_SKIP() << "no PulseAudio to listen to on this machine";
    SoundServer sound;
    QString error;
    ASSERT_TRUE(sound.start(&error)) << error.toStdString();
    qputenv("PULSE_SERVER", sound.address().toUtf8()); // the client's sound goes to the private server

    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    Tone tone(meeting.service().rtmpPort());
    ASSERT_TRUE(tone.started());
    ASSERT_TRUE(waitFor([&] { return meeting.service().log().contains(u"audio_chat"_s); }, 20000));

    auto client = meeting.join(u"demo"_s, u"Lis"_s);
    ASSERT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs)) << client->log().toStdString();
    // Without a microphone the participant starts on the telephone: nothing sounds.
    ASSERT_TRUE(client->waitForVisible(u"talkPreviewer"_s, kJoinMs));
    EXPECT_TRUE(goesQuiet(sound, 1000));

    ASSERT_TRUE(client->tap(u"tabDevice"_s));
    ASSERT_TRUE(hearsTheTone(sound, 10000)) << client->log().toStdString();
    client->screenshot(u"audio-listening-online"_s);

    ASSERT_TRUE(client->tap(u"tabPhone"_s));
    EXPECT_TRUE(goesQuiet(sound, 1500)) << "the switch to the telephone stops the sound";
    ASSERT_TRUE(client->tap(u"tabDevice"_s));
    ASSERT_TRUE(hearsTheTone(sound, 10000));

    // A stall of three seconds: quiet while it lasts, live again at once after it.
    tone.pause();
    EXPECT_TRUE(goesQuiet(sound, 1500));
    pass(3000);
    tone.resume();
    EXPECT_TRUE(hearsTheTone(sound, 1500)) << "the sound came back late";
    // Live, not three seconds behind: the next pause is heard as one at once.
    pass(1000);
    tone.pause();
    EXPECT_TRUE(goesQuiet(sound, 1000)) << "the sound plays behind the stream";
    tone.resume();
    ASSERT_TRUE(hearsTheTone(sound, 1500));

    ASSERT_TRUE(meeting.service().control(u"end?meeting=demo"_s));
    ASSERT_TRUE(client->waitForVisible(u"endedScreen"_s, kJoinMs));
    EXPECT_TRUE(goesQuiet(sound, 1500)) << "the end of the meeting stops the sound";
}

} // namespace
