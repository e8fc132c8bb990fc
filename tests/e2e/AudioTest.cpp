// Listening online end to end: FFmpeg publishes a tone as the phone bridge's
// live mix, a real client listens online into a private PulseAudio, and the
// test listens on the sink's monitor to what comes out.

#include "Meeting.h"
#include "SoundServer.h"
#include "Tone.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using media_test::SoundServer;
using testing_support::Meeting;
using testing_support::Tone;
using testing_support::waitFor;

namespace {

constexpr int kJoinMs = 30000;

void pass(int ms)
{
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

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
    EXPECT_TRUE(Tone::goesQuiet(sound, 1000));

    ASSERT_TRUE(client->tap(u"tabDevice"_s));
    ASSERT_TRUE(Tone::isHeard(sound, 10000)) << client->log().toStdString();
    client->screenshot(u"audio-listening-online"_s);

    ASSERT_TRUE(client->tap(u"tabPhone"_s));
    EXPECT_TRUE(Tone::goesQuiet(sound, 1500)) << "the switch to the telephone stops the sound";
    ASSERT_TRUE(client->tap(u"tabDevice"_s));
    ASSERT_TRUE(Tone::isHeard(sound, 10000));

    // A stall of three seconds: quiet while it lasts, live again at once after it.
    tone.pause();
    EXPECT_TRUE(Tone::goesQuiet(sound, 1500));
    pass(3000);
    tone.resume();
    EXPECT_TRUE(Tone::isHeard(sound, 1500)) << "the sound came back late";
    // Live, not three seconds behind: the next pause is heard as one at once.
    pass(1000);
    tone.pause();
    EXPECT_TRUE(Tone::goesQuiet(sound, 1000)) << "the sound plays behind the stream";
    tone.resume();
    ASSERT_TRUE(Tone::isHeard(sound, 1500));

    ASSERT_TRUE(meeting.service().control(u"end?meeting=demo"_s));
    ASSERT_TRUE(client->waitForVisible(u"endedScreen"_s, kJoinMs));
    EXPECT_TRUE(Tone::goesQuiet(sound, 1500)) << "the end of the meeting stops the sound";
}

} // namespace
