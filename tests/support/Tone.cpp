/*
 * Drives an FFmpeg child process that publishes a sine wave to the service over RTMP, and measures
 * what a sound sink played. The constructor launches the process and the destructor ends it, while
 * pause() and resume() signal it by pid. isHeard() and goesQuiet() are static and need no Tone:
 * both repeat lastHeard() through waitFor(), so the event loop keeps running while they listen.
 */
#include "Tone.h"

#include "MediaFixture.h"
#include "ServiceProcess.h"

#include <cmath>
#include <csignal>

using namespace Qt::StringLiterals;
using media_test::SoundServer;

namespace testing_support {
namespace {

// The last `ms` of what the sink played: its level (root mean square) and pitch (0 for silence).
struct Heard
{
    double level = 0;
    double pitch = 0;
};

// Measures the newest `ms` of 16-bit samples. With fewer samples than that it reports level 0 and
// pitch 0, which goesQuiet() accepts as quiet.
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
    // Pitch is worked out only above the quiet level, so faint noise yields no frequency.
    if (heard.level > Tone::kQuiet)
        heard.pitch = media_test::toneFrequency(samples, n, SoundServer::kRate);
    return heard;
}

} // namespace

Tone::Tone(quint16 rtmpPort)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -re paces the input at playback speed, and the sine ends after 240 seconds. The -rtmp_conn
    // entries become typed connect arguments: S a string, N a number, B a boolean.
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

Tone::~Tone()
{
    resume();
    m_process.kill();
    m_process.waitForFinished();
}

void Tone::pause() { ::kill(pid_t(m_process.processId()), SIGSTOP); }

void Tone::resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

bool Tone::isHeard(const SoundServer &sound, int withinMs)
{
    return waitFor(
        [&] {
            // With kPitch 440 and kQuiet 200, the level must exceed 1000 and the pitch lie between
            // 418 and 462 Hz.
            const Heard heard = lastHeard(sound, 200);
            return heard.level > kQuiet * 5 && std::abs(heard.pitch - kPitch) < kPitch * 0.05;
        },
        withinMs);
}

bool Tone::goesQuiet(const SoundServer &sound, int withinMs)
{
    return waitFor([&] { return lastHeard(sound, 300).level < kQuiet; }, withinMs);
}

} // namespace testing_support
