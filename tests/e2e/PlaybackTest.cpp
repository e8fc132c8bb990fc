// Playback end to end: the service's demo recording replayed in a real
// client. At moments reached by play and by seeks forward and back, the
// screen shows what the meeting showed then: the slide's page, the chat
// lines said so far, the poll while it was open and the webcam while it was
// on the air.

#include "Meeting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kStartMs = 45000;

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

} // namespace
