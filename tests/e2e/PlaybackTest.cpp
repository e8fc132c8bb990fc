// Playback end to end: the service's demo recording, and a meeting that a
// presenter has just recorded, replayed in a real client. At moments reached
// by play and by seeks forward and back, the screen shows what the meeting
// showed then: the slide's page, the chat lines said so far, the poll while
// it was open, the webcams while they were on the air and the shared screen
// while it was shared; and the meeting's sound is heard. The recorded meeting
// is held by touch, stage by stage, and what its attendee saw at each stage is
// what the replay must show then; the test pictures' time codes tell whether
// the two replayed webcams stay in step with each other and with the clock.

#include "AppletHost.h"
#include "Panels.h"
#include "Replay.h"
#include "Tone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using media_test::SoundServer;
using namespace testing_support;

namespace {

constexpr int kStartMs = 45000;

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
    // The key commands work before anything is touched: the log viewer opens and closes.
    EXPECT_TRUE(viewer->key(u"D"_s, {u"ctrl"_s, u"shift"_s}) && viewer->waitForVisible(u"logDisplay"_s, 5000));
    EXPECT_TRUE(viewer->key(u"D"_s, {u"ctrl"_s, u"shift"_s}) && viewer->waitForVisible(u"logDisplay"_s, 5000, false));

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

std::unique_ptr<ClientProcess> joinOnCamera(Meeting &meeting, const QString &name, const QStringList &extra = {})
{
    auto client = meeting.join(u"demo"_s, name, QStringList{u"--camera"_s, u"test-picture"_s} + extra);
    EXPECT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs) &&
                client->waitForVisible(u"rightPanel"_s, kJoinMs))
        << client->log().toStdString();
    EXPECT_TRUE(Meeting::closeAudioSetUp(*client)) << client->log().toStdString();
    return client;
}

// A button of the share panel, once the bar has slid the panel out.
bool openSharePanel(ClientProcess &client, const QString &button)
{
    const bool out = client.isVisible(button) && client.property(u"subNavigation"_s, u"y"_s).toDouble() == 0;
    if (!out && !(client.waitForVisible(u"btnShare"_s) && client.tap(u"btnShare"_s)))
        return false;
    return client.waitForVisible(button) && client.waitForProperty(u"subNavigation"_s, u"y"_s, 0) && client.tap(button);
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

// What a client shows of the meeting at one moment.
struct Shown
{
    QString slide; // the page label; empty without slides
    int chatLines = 0;
    QString poll; // the poll's question, and the second answer's result once shown; empty without a poll
    int tiles = 0;
    bool share = false;

    bool operator==(const Shown &) const = default;
    // Whether this is what `expected` shows; a poll's result counts only where one is expected.
    bool shows(const Shown &expected) const
    {
        Shown same = *this;
        if (!expected.poll.contains(u" / "_s))
            same.poll = poll.section(u" / "_s, 0, 0);
        return same == expected;
    }
    std::string text() const
    {
        return u"slide '%1', %2 chat lines, poll '%3', %4 tiles, share %5"_s.arg(slide)
            .arg(chatLines)
            .arg(poll)
            .arg(tiles)
            .arg(share)
            .toStdString();
    }
};

Shown shownBy(ClientProcess &client)
{
    Shown s;
    if (client.isVisible(u"txtCurrSlide"_s))
        s.slide = client.property(u"txtCurrSlide"_s, u"text"_s).toString();
    s.chatLines = std::max(0, chatLines(client));
    if (client.isVisible(u"pollComponent"_s)) {
        s.poll = client.property(u"txtTopicLabel"_s, u"text"_s).toString();
        if (client.isVisible(u"resultValue2"_s))
            s.poll += u" / "_s + client.property(u"resultValue2"_s, u"resultText"_s).toString();
    }
    s.tiles = intProperty(client, u"vidContainer"_s, u"tileCount"_s);
    // Shown once its picture has come: until then the display only asks to wait.
    s.share = client.isVisible(u"screenShareDisplay"_s) && !client.isVisible(u"pleaseWaitSign"_s);
    return s;
}

// One stretch of the live meeting in which the attendee's screen stood still, on the recording's timeline.
struct Stage
{
    QString name;
    Shown shown;
    double from = 0;
    double to = 0;
    double middle() const { return (from + to) / 2; }
    // Where a seek lands: early, so that the views settle well before the stage ends.
    double early() const { return std::min(from + 0.5, middle()); }
};

TEST(Playback, AMeetingRecordedWithAllItHeldReplaysItAtItsTimesByPlayAndBySeeks)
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
    ASSERT_TRUE(waitUntil([&] { return meeting.service().log().contains(u"audio_chat"_s); }, 20000));

    // The presenter's file picker opens in the folder the client starts in, which holds one PDF.
    QTemporaryDir documents;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"),
                            documents.filePath(u"Quarterly review.pdf"_s)));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(documents.path());
    // Two participants on their test pictures; the presenter's page also plays the capture applet.
    auto presenter = joinOnCamera(meeting, u"Pia"_s, {u"--param"_s, u"p=1"_s, u"--host-bridge"_s});
    QDir::setCurrent(previousFolder);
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
    const std::optional<qint64> startedAt = recordingStartedAt(meeting.service().log());
    ASSERT_TRUE(startedAt) << meeting.service().log().right(2000).toStdString();

    // Each stage: what the attendee sees once it has settled, from then until the next gesture.
    std::vector<Stage> stages;
    const auto timeline = [&] { return double(QDateTime::currentMSecsSinceEpoch() - *startedAt) / 1000; };
    const auto stage = [&](const QString &name, const std::function<bool(const Shown &)> &settled) {
        Shown shown;
        EXPECT_TRUE(waitUntil(
            [&] {
                shown = shownBy(*attendee);
                return settled(shown);
            },
            kJoinMs))
            << name.toStdString() << ": " << shown.text();
        attendee->screenshot(u"playback-live-%1"_s.arg(name).replace(u' ', u'-'));
        Stage s{name, shown, timeline()};
        pause(3500);
        s.to = timeline();
        stages.push_back(s);
    };

    stage(u"nothing yet"_s, [](const Shown &) { return true; });
    ASSERT_EQ(Meeting::goOnAir(*presenter), "");
    stage(u"one webcam"_s, [](const Shown &s) { return s.tiles == 1; });
    ASSERT_EQ(Meeting::goOnAir(*attendee), "");
    stage(u"two webcams"_s, [](const Shown &s) { return s.tiles == 2; });
    // How far the meeting itself showed the pictures behind its commands, which reach the service at once.
    PictureLag live;
    const auto measureLive = [&](const QString &name) {
        const PictureLag lag = pictureLag(
            *attendee, *startedAt, [&] { return qint64(timeline() * 1000); }, u"playback-live-lag"_s);
        ASSERT_TRUE(lag.read) << name.toStdString() << ": the live tiles' time codes cannot be read";
        std::printf("live, %s: pictures %lld ms apart, %lld ms behind\n", qPrintable(name), lag.apart, lag.behind);
        live.behind = std::max(live.behind, lag.behind);
    };
    measureLive(u"two webcams"_s);

    ASSERT_TRUE(openChat(*presenter)) << presenter->log().toStdString();
    // The presenter's chat goes to the presenters until told otherwise.
    ASSERT_TRUE(chooseRecipient(*presenter, u"Send to Everyone"_s));
    ASSERT_TRUE(say(*presenter, u"Welcome, everybody"_s));
    stage(u"first chat line"_s, [](const Shown &s) { return s.chatLines == 1; });

    // Slides: uploaded through the library, converted, opened for everybody, a page turned.
    ASSERT_TRUE(openSharePanel(*presenter, u"btnFlexPaper"_s))
        << presenter->screenshot(u"playback-live-no-share-panel"_s);
    ASSERT_TRUE(presenter->waitForVisible(u"documentLoaderModal"_s))
        << presenter->screenshot(u"playback-live-no-library"_s);
    ASSERT_TRUE(presenter->tap(u"btnUpload"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"fileDialogDelegate0"_s)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"fileDialogDelegate0"_s));
    ASSERT_TRUE(presenter->tapText(u"Open"_s));
    ASSERT_TRUE(presenter->waitForProperty(u"documentRow0"_s, u"rowState"_s, 0, 60000))
        << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"documentRow0"_s));
    ASSERT_TRUE(presenter->tap(u"btnOpenSelectedFile"_s));
    stage(u"first page"_s, [](const Shown &s) { return s.slide == u"Slide 1 / 6"; });
    ASSERT_TRUE(presenter->tap(u"btnNext"_s));
    stage(u"second page"_s, [](const Shown &s) { return s.slide == u"Slide 2 / 6"; });

    ASSERT_TRUE(chooseRecipient(*attendee, u"Send to Everyone"_s));
    ASSERT_TRUE(say(*attendee, u"Page two looks right"_s));
    stage(u"second chat line"_s, [](const Shown &s) { return s.chatLines == 2; });

    // A poll: opened, voted on, its results shown, then put away.
    ASSERT_TRUE(openSharePanel(*presenter, u"btnPolls"_s) && presenter->waitForVisible(u"pollComponent"_s));
    ASSERT_TRUE(presenter->tap(u"btnAddPoll"_s) && presenter->waitForVisible(u"txtNewQuestion"_s) &&
                presenter->type(u"txtNewQuestion"_s, u"Ship it?"_s) &&
                presenter->type(u"txtNewAnswer1"_s, u"Not yet"_s) && presenter->type(u"txtNewAnswer2"_s, u"Yes"_s) &&
                presenter->tap(u"btnSaveNewPoll"_s) && presenter->waitForVisible(u"listPolls"_s));
    ASSERT_TRUE(presenter->tap(u"pollRow0"_s) &&
                waitUntil([&] { return presenter->property(u"btnBeginVoting"_s, u"enabled"_s).toBool(); }, kShowMs) &&
                presenter->tap(u"btnBeginVoting"_s));
    stage(u"poll open"_s, [](const Shown &s) { return s.poll.section(u" / "_s, 0, 0) == u"Ship it?"; });
    ASSERT_TRUE(attendee->tap(u"Answer2"_s) &&
                waitUntil([&] { return attendee->property(u"btnSubmit"_s, u"enabled"_s).toBool(); }, kShowMs) &&
                attendee->tap(u"btnSubmit"_s) && attendee->waitForVisible(u"btnSubmit"_s, kShowMs, false));
    ASSERT_TRUE(openList(*presenter, u"cboShowResults"_s, u"resultsEntry0"_s) && presenter->tap(u"resultsEntry0"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"resultsEntry0"_s, kShowMs, false));
    ASSERT_TRUE(presenter->tap(u"btnCloseVoting"_s)); // Stop Voting
    stage(u"poll results"_s, [](const Shown &s) { return s.poll == u"Ship it? / 1/1 votes, 100%"; });
    ASSERT_TRUE(presenter->waitForProperty(u"btnCloseVoting"_s, u"text"_s, u"Close Polling"_s));
    ASSERT_TRUE(presenter->tap(u"btnCloseVoting"_s));
    stage(u"poll put away"_s, [](const Shown &s) { return s.poll.isEmpty(); });
    ASSERT_TRUE(presenter->tap(u"btnNext"_s));
    stage(u"third page"_s, [](const Shown &s) { return s.slide == u"Slide 3 / 6"; });

    // The share, which takes the stage from the slides.
    ASSERT_TRUE(openSharePanel(*presenter, u"btnScreenMac"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"screenSharingPreferencesModal"_s)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"btnMonitor1"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"btnStopScreenSharing"_s, kJoinMs)) << presenter->log().toStdString();
    stage(u"share"_s, [&](const Shown &s) { return s.share && attendee->isVisible(u"screenPicture"_s); });
    ASSERT_TRUE(presenter->tap(u"btnStopScreenSharing"_s));
    stage(u"share over"_s, [](const Shown &s) { return !s.share; });
    ASSERT_TRUE(say(*presenter, u"Thank you"_s));
    stage(u"last chat line"_s, [](const Shown &s) { return s.chatLines == 3; });

    ASSERT_TRUE(presenter->tap(u"btnRecord"_s));
    ASSERT_TRUE(presenter->waitForProperty(u"btnRecording"_s, u"text"_s, u"Stop Recording"_s, 15000));
    ASSERT_TRUE(presenter->tap(u"btnRecording"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"recordingModal"_s, 5000, false));
    const auto script = servedScript(meeting.service().httpPort());
    const auto any = [](const amf::Value &) { return true; };
    const auto ends = timesOf(script, u"endRecording", any);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(timesOf(script, u"startPremiereCallRecording", any).size(), 1u);
    for (const Stage &s : stages)
        std::printf("%s: %.2f..%.2f s, %s\n", qPrintable(s.name), s.from, s.to, s.shown.text().c_str());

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
    EXPECT_NEAR(length, ends.front(), 2);

    const auto at = [&](const QString &name) {
        const auto found = std::find_if(stages.begin(), stages.end(), [&](const Stage &s) { return s.name == name; });
        EXPECT_NE(found, stages.end()) << name.toStdString();
        return found == stages.end() ? Stage{} : *found;
    };
    const auto expectStage = [&](const Stage &s, const QString &how) {
        const auto shownNow = [&] { return shownBy(*viewer); };
        Shown shown;
        std::string seen;
        // After a seek the slides go straight to the stage's page; the first look may still see the place left.
        int looks = 0;
        QStringList otherPages;
        // Settled: a view that passes through the right state on its way elsewhere does not count.
        QElapsedTimer matching;
        EXPECT_TRUE(waitUntil(
            [&] {
                const Shown now = shownNow();
                if (!(now == shown))
                    seen += "\n  " + std::to_string(barTime(*viewer)) + ": " + now.text();
                if (++looks > 1 && !now.slide.isEmpty() && now.slide != s.shown.slide && !s.shown.slide.isEmpty() &&
                    !otherPages.contains(now.slide))
                    otherPages += now.slide;
                shown = now;
                if (!shown.shows(s.shown))
                    matching.invalidate();
                else if (!matching.isValid())
                    matching.start();
                return matching.isValid() && matching.elapsed() >= 600;
            },
            kShowMs))
            << how.toStdString() << " " << s.name.toStdString() << ": shows " << shown.text() << " for "
            << s.shown.text() << " at " << barTime(*viewer) << " s" << seen;
        if (how == u"seek") {
            EXPECT_TRUE(otherPages.isEmpty()) << s.name.toStdString() << ": the slides passed through "
                                              << otherPages.join(u", "_s).toStdString() << seen;
        }
        viewer->screenshot(u"playback-recorded-%1-%2"_s.arg(how, s.name).replace(u' ', u'-'));
    };
    // The two webcams within 100 ms of each other, and the pictures as close to the commands, which run
    // on the player's clock, as the meeting had them. Looked at where neither slides nor a share are on
    // the stage: drawing them on this X server holds the tiles' pictures back by up to a few hundred
    // milliseconds, live as in a replay.
    const auto expectInStep = [&](const QString &name) {
        waitUntil([] { return false; }, 1200); // tiles made by a seek fade in
        const PictureLag lag = pictureLag(
            *viewer, *startedAt, [&] { return qint64(barTime(*viewer) * 1000); }, u"playback-recorded-lag"_s);
        ASSERT_TRUE(lag.read) << name.toStdString() << ": the tiles' time codes cannot be read";
        std::printf("%s: pictures %lld ms apart, %lld ms behind\n", qPrintable(name), lag.apart, lag.behind);
        EXPECT_LE(lag.apart, 100) << name.toStdString();
        // A picture of 15 a second is up to a frame old even when all is in step.
        EXPECT_LE(lag.behind, std::max<qint64>(live.behind, 0) + 100 + 1000 / 15) << name.toStdString();
        EXPECT_GE(lag.behind, -100) << name.toStdString();
    };
    // Straight play through the first stages.
    for (const QString &name : {u"two webcams"_s, u"first chat line"_s, u"first page"_s}) {
        const Stage s = at(name);
        ASSERT_TRUE(waitUntil([&] { return barTime(*viewer) >= s.middle(); }, 120000)) << barTime(*viewer);
        expectStage(s, u"played"_s);
        if (name == u"first chat line")
            expectInStep(u"played "_s + name);
    }

    // Seeks forward, back and forward again.
    for (const QString &name : {u"poll results"_s,
                                u"second page"_s,
                                u"share"_s,
                                u"share over"_s,
                                u"poll open"_s,
                                u"last chat line"_s,
                                u"one webcam"_s,
                                u"third page"_s}) {
        const Stage s = at(name);
        ASSERT_TRUE(seekTo(*viewer, s.early(), length));
        expectStage(s, u"seek"_s);
        // The looks take a while, and the end stops the clock.
        if (s.shown.tiles == 2 && s.shown.slide.isEmpty() && !s.shown.share && s.to + 3 < length)
            expectInStep(name);
    }
    // From there, straight play into the share, with its sound.
    {
        const Stage s = at(u"share"_s);
        ASSERT_TRUE(waitUntil([&] { return barTime(*viewer) >= s.middle(); }, 120000)) << barTime(*viewer);
        expectStage(s, u"played"_s);
        EXPECT_TRUE(Tone::isHeard(sound, 10000)) << "no sound after a seek";
    }
}

} // namespace
