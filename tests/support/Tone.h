#pragma once

// A tone for a test's ear: FFmpeg plays it in real time as the phone bridge's
// live mix of a meeting, and the test listens for it on a private PulseAudio's
// monitor, or counts what reaches a player.

#include "SoundServer.h"

#include <QProcess>

namespace testing_support {

class Tone
{
public:
    static constexpr double kPitch = 440;
    // Below this level (root mean square of 16-bit samples) the sink is quiet.
    static constexpr double kQuiet = 200;

    explicit Tone(quint16 rtmpPort);
    ~Tone();
    Tone(const Tone &) = delete;
    Tone &operator=(const Tone &) = delete;

    bool started() { return m_process.waitForStarted(); }
    // The network between FFmpeg and the service stalls; when it resumes, what was held back comes at once.
    void pause();
    void resume();

    // Whether the last 200 ms of what `sound` played carried the tone at its pitch, within `withinMs`.
    static bool isHeard(const media_test::SoundServer &sound, int withinMs);
    // Whether the last 300 ms of what `sound` played were quiet, within `withinMs`.
    static bool goesQuiet(const media_test::SoundServer &sound, int withinMs);

private:
    QProcess m_process;
};

} // namespace testing_support
