// Playback end to end: the service's demo recording, and a meeting that a
// presenter has just recorded, replayed in a real client. At moments reached
// by play and by seeks forward and back, the screen shows what the meeting
// showed then: the slide's page, the chat lines said so far, the poll while
// it was open, the webcams while they were on the air and the shared screen
// while it was shared; and the meeting's sound is heard.

#include "AppletHost.h"
#include "Meeting.h"
#include "Tone.h"

#include "platform/amf/CommandScript.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using media_test::SoundServer;
using testing_support::AppletHost;
using testing_support::ClientProcess;
using testing_support::Meeting;
using testing_support::Tone;

namespace {

constexpr int kStartMs = 45000;
constexpr int kJoinMs = 30000;

// A tap on the scrub bar where `seconds` of a recording `length` long lie.
bool seekTo(ClientProcess &client, double seconds, double length)
{
    const QRectF bar = client.geometry(u"objScrubber"_s);
    if (bar.isEmpty())
        return false;
    // The thumb's half width at each end is not part of the track.
    const double inset = 9 + 6;
    const double x = bar.left() + inset + (bar.width() - 2 * inset) * seconds / length;
    return client.tapAt({x, bar.center().y()});
}

struct Moment
{
    QString slide;
    int chatLines;
    bool poll;
    bool webcam; // Ada's recorded webcam, on air from 1 s to 55 s
};

void expectMoment(ClientProcess &client, const Moment &m, const QString &shot)
{
    EXPECT_TRUE(client.waitForProperty(u"txtCurrSlide"_s, u"text"_s, m.slide, 15000))
        << shot.toStdString() << ": " << client.property(u"txtCurrSlide"_s, u"text"_s).toString().toStdString();
    EXPECT_TRUE(client.waitForProperty(u"chatList"_s, u"count"_s, m.chatLines, 10000))
        << shot.toStdString() << ": " << client.property(u"chatList"_s, u"count"_s).toInt();
    EXPECT_TRUE(client.waitForVisible(u"pollComponent"_s, 10000, m.poll)) << shot.toStdString();
    EXPECT_TRUE(client.waitForVisible(u"uiComponentWebCamera"_s, 10000, m.webcam)) << shot.toStdString();
    if (m.webcam) {
        EXPECT_TRUE(client.waitForProperty(u"lblUserName"_s, u"text"_s, u"Ada"_s, 5000)) << shot.toStdString();
    }
    client.screenshot(shot);
}

TEST(Playback, TheDemoRecordingShowsWhatTheMeetingShowedByPlayAndBySeeks)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    const QString scripts = u"127.0.0.1:%1"_s.arg(meeting.service().httpPort());
    auto viewer = meeting.join(u"demo"_s, u"Vic"_s, {u"--param"_s, u"pb=1"_s, u"--set"_s, u"script.host="_s + scripts});
    ASSERT_TRUE(viewer->waitForVisible(u"btnPlay"_s, kStartMs)) << viewer->log().toStdString();

    // Straight play: Ada's welcome at 5 s, on the first page.
    EXPECT_TRUE(viewer->waitForVisible(u"chatLine0"_s, kStartMs)) << viewer->log().toStdString();
    expectMoment(*viewer, {u"Slide 1 / 3"_s, 1, false, true}, u"playback-play-6s"_s);
    const double length = viewer->property(u"objScrubber"_s, u"to"_s).toDouble();
    ASSERT_GT(length, 55);

    // Forward into the running poll: the second page and Bruno's question.
    ASSERT_TRUE(seekTo(*viewer, 33, length));
    expectMoment(*viewer, {u"Slide 2 / 3"_s, 2, true, true}, u"playback-seek-33s"_s);

    // Past the poll's close: the last page, the poll put away.
    ASSERT_TRUE(seekTo(*viewer, 53, length));
    expectMoment(*viewer, {u"Slide 3 / 3"_s, 2, false, true}, u"playback-seek-53s"_s);

    // After the webcam went off the air.
    ASSERT_TRUE(seekTo(*viewer, 57.5, length));
    expectMoment(*viewer, {u"Slide 3 / 3"_s, 2, false, false}, u"playback-seek-57s"_s);

    // Back before the second line: one line, the first page, no poll.
    ASSERT_TRUE(seekTo(*viewer, 9, length));
    expectMoment(*viewer, {u"Slide 1 / 3"_s, 1, false, true}, u"playback-seek-back-9s"_s);

    // Forward again, into the poll's results.
    ASSERT_TRUE(seekTo(*viewer, 43, length));
    expectMoment(*viewer, {u"Slide 2 / 3"_s, 2, true, true}, u"playback-seek-43s"_s);

    // The bar at the foot of the other window sizes.
    for (const QSize size : {QSize(1024, 768), QSize(800, 1280)}) {
        ASSERT_TRUE(viewer->resize(size.width(), size.height()));
        testing_support::waitFor([&] { return viewer->geometry(u"objScrubber"_s).right() < size.width(); }, 5000);
        const QRectF bar = viewer->geometry(u"playbackBar"_s);
        EXPECT_NEAR(bar.bottom(), size.height(), 1);
        EXPECT_NEAR(bar.width(), size.width(), 1);
        viewer->screenshot(u"playback-%1"_s.arg(size.width()));
    }
}

// The script the service serves for the demo meeting's first session.
std::vector<amf::script::Command> servedScript(Meeting &meeting)
{
    QNetworkAccessManager http;
    QNetworkReply *reply = http.get(
        QNetworkRequest(QUrl(u"http://127.0.0.1:%1/streams/demo/1/commands.xml"_s.arg(meeting.service().httpPort()))));
    testing_support::waitFor([&] { return reply->isFinished(); }, 5000);
    amf::script::Reading reading = amf::script::read(reply->readAll());
    reply->deleteLater();
    return std::move(reading.commands);
}

// The time of the first command named `name` for which `test` holds; -1 when none.
template <typename Test>
double timeOf(const std::vector<amf::script::Command> &script, QStringView name, Test test)
{
    for (const amf::script::Command &c : script) {
        if (c.name == name && test(c.arguments))
            return c.time;
    }
    return -1;
}

std::unique_ptr<ClientProcess> joinOnCamera(Meeting &meeting, const QString &name, const QStringList &extra = {})
{
    auto client = meeting.join(u"demo"_s, name, QStringList{u"--camera"_s, u"test-picture"_s} + extra);
    EXPECT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs) &&
                client->waitForVisible(u"rightPanel"_s, kJoinMs))
        << client->log().toStdString();
    EXPECT_TRUE(Meeting::closeAudioSetUp(*client)) << client->log().toStdString();
    return client;
}

void pause(int ms)
{
    testing_support::waitFor([] { return false; }, ms);
}

// What the replay shows at one moment: the tiles on the air and whether the shared screen shows.
void expectShown(ClientProcess &viewer, int tiles, bool share, const QString &shot)
{
    EXPECT_TRUE(viewer.waitForProperty(u"vidContainer"_s, u"tileCount"_s, tiles, 15000))
        << shot.toStdString() << ": " << viewer.property(u"vidContainer"_s, u"tileCount"_s).toInt() << " tiles";
    EXPECT_TRUE(viewer.waitForVisible(u"screenShareDisplay"_s, 15000, share)) << shot.toStdString();
    viewer.screenshot(shot);
}

TEST(Playback, AMeetingRecordedWithItsSoundTwoWebcamsAndAShareReplaysThemAtTheirTimes)
{
    if (!SoundServer::isInstalled())
        GTEST_SKIP() << "no PulseAudio to listen to on this machine";
    SoundServer sound;
    QString error;
    ASSERT_TRUE(sound.start(&error)) << error.toStdString();
    qputenv("PULSE_SERVER", sound.address().toUtf8());

    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    auto tone = std::make_unique<Tone>(meeting.service().rtmpPort());
    ASSERT_TRUE(tone->started());
    ASSERT_TRUE(testing_support::waitFor([&] { return meeting.service().log().contains(u"audio_chat"_s); }, 20000));

    // Two participants on their test pictures; the presenter's page also plays the capture applet.
    auto presenter = joinOnCamera(meeting, u"Pia"_s, {u"--param"_s, u"p=1"_s, u"--host-bridge"_s});
    auto applet = std::make_unique<AppletHost>(
        *presenter, meeting.service().rtmpPort(), u"demo/1"_s, AppletHost::Screen{QSize(640, 360)});
    auto attendee = joinOnCamera(meeting, u"Abe"_s);

    // The presenter records through the recording dialog, over the demo recording.
    ASSERT_TRUE(presenter->tap(u"btnRecord"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"btnOverwrite"_s)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"btnOverwrite"_s));
    ASSERT_TRUE(presenter->waitForProperty(u"btnRecording"_s, u"text"_s, u"Stop Recording"_s, 15000));
    ASSERT_TRUE(presenter->tap(u"btnRecordingClose"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"recordingModal"_s, 5000, false));

    // A while with neither webcam, then one, then both.
    pause(3000);
    ASSERT_EQ(Meeting::goOnAir(*presenter), "");
    pause(3000);
    ASSERT_EQ(Meeting::goOnAir(*attendee), "");
    ASSERT_TRUE(attendee->waitForProperty(u"vidContainer"_s, u"tileCount"_s, 2, 15000));

    ASSERT_TRUE(presenter->tap(u"btnScreenMac"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"screenSharingPreferencesModal"_s)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"btnMonitor1"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"btnStopScreenSharing"_s, kJoinMs)) << presenter->log().toStdString();
    ASSERT_TRUE(attendee->waitForVisible(u"screenPicture"_s, kJoinMs)) << attendee->log().toStdString();
    pause(6000); // the share runs a while
    ASSERT_TRUE(presenter->tap(u"btnStopScreenSharing"_s));
    ASSERT_TRUE(attendee->waitForVisible(u"screenShareDisplay"_s, kJoinMs, false));
    pause(4000);

    ASSERT_TRUE(presenter->tap(u"btnRecord"_s));
    ASSERT_TRUE(presenter->waitForProperty(u"btnRecording"_s, u"text"_s, u"Stop Recording"_s, 15000));
    ASSERT_TRUE(presenter->tap(u"btnRecording"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"recordingModal"_s, 5000, false));

    // When each thing happened, as recorded.
    const auto script = servedScript(meeting);
    const auto by = [](const char *speaker) {
        return [speaker](const amf::Value &a) { return a[u"speaker"].toString() == QLatin1String(speaker); };
    };
    const auto any = [](const amf::Value &) { return true; };
    const double piaOn = timeOf(script, u"vidConfStartPublish", by("Pia"));
    const double abeOn = timeOf(script, u"vidConfStartPublish", by("Abe"));
    const double shareOn = timeOf(script, u"client_PLScreenShare_Start", any);
    const double shareOff = timeOf(script, u"client_PLScreenShare_Stop", any);
    const double end = timeOf(script, u"endRecording", any);
    ASSERT_TRUE(2 < piaOn && piaOn + 2 < abeOn && abeOn < shareOn && shareOn + 4 < shareOff && shareOff + 3 < end)
        << piaOn << " " << abeOn << " " << shareOn << " " << shareOff << " " << end;
    EXPECT_GE(timeOf(script, u"startPremiereCallRecording", any), 0);

    // The meeting is over for its participants; its sound goes with them.
    applet.reset();
    presenter.reset();
    attendee.reset();
    tone.reset();
    ASSERT_TRUE(Tone::goesQuiet(sound, 5000));

    const QString scripts = u"127.0.0.1:%1"_s.arg(meeting.service().httpPort());
    auto viewer = meeting.join(u"demo"_s, u"Vic"_s, {u"--param"_s, u"pb=1"_s, u"--set"_s, u"script.host="_s + scripts});
    ASSERT_TRUE(viewer->waitForVisible(u"btnPlay"_s, kStartMs)) << viewer->log().toStdString();
    // The bar stands for the whole recording; played from its start, the meeting's tone sounds.
    EXPECT_TRUE(Tone::isHeard(sound, 20000)) << viewer->log().toStdString();
    const double length = viewer->property(u"objScrubber"_s, u"to"_s).toDouble();
    EXPECT_NEAR(length, end, 2);

    // Forward into the share: both webcams and the shared screen.
    ASSERT_TRUE(seekTo(*viewer, (shareOn + shareOff) / 2, length));
    expectShown(*viewer, 2, true, u"playback-recorded-share"_s);
    EXPECT_TRUE(Tone::isHeard(sound, 10000)) << "no sound after a seek";

    // Past the share: the webcams alone.
    ASSERT_TRUE(seekTo(*viewer, (shareOff + end) / 2, length));
    expectShown(*viewer, 2, false, u"playback-recorded-after-share"_s);

    // Back between the two webcams' starts: Pia's alone; back before both: none.
    ASSERT_TRUE(seekTo(*viewer, (piaOn + abeOn) / 2, length));
    expectShown(*viewer, 1, false, u"playback-recorded-one-webcam"_s);
    EXPECT_EQ(viewer->property(u"lblUserName"_s, u"text"_s).toString(), u"Pia");
    ASSERT_TRUE(seekTo(*viewer, piaOn / 2, length));
    expectShown(*viewer, 0, false, u"playback-recorded-before-webcams"_s);

    // And forward into the share again.
    ASSERT_TRUE(seekTo(*viewer, (shareOn + shareOff) / 2, length));
    expectShown(*viewer, 2, true, u"playback-recorded-share-again"_s);
}

} // namespace
