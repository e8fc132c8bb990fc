// The shared web video end to end, under X: the local service stands in for
// the video host, and real clients show its player page in their web views.
// A presenter works the page's own controls by touch; the others follow.

#include "Meeting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;
constexpr int kVideoMs = 30000;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;

class WebVideo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_FAIL() << "the web view needs an X display (run under xvfb-run)";
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    }

    QString host() { return u"http://127.0.0.1:"_s + QString::number(meeting.service().httpPort()); }

    std::unique_ptr<ClientProcess> join(const QString &name, bool presenter)
    {
        QStringList extra{u"--set"_s, u"video.host="_s + host(), u"--set"_s, u"video.metadata.host="_s + host()};
        if (presenter)
            extra << u"--param"_s << u"p=1"_s;
        auto client = meeting.join(u"demo"_s, name, extra);
        EXPECT_TRUE(client->started()) << client->log().toStdString();
        EXPECT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs)) << client->log().toStdString();
        EXPECT_TRUE(Meeting::closeAudioSetUp(*client)) << client->log().toStdString();
        client->screenshot(u"webvideo-joined-"_s + name);
        return client;
    }

    static double playerTime(ClientProcess &client)
    {
        return client.property(u"objYouTubePlayer"_s, u"playerTime"_s).toDouble(-1);
    }
    static bool waitForState(ClientProcess &client, int state, int timeoutMs = kVideoMs)
    {
        return client.waitForProperty(u"objYouTubePlayer"_s, u"playerState"_s, state, timeoutMs);
    }
    static bool waitForTime(ClientProcess &client, double from, double to, int timeoutMs = kVideoMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const double t = playerTime(client);
            if (t >= from && t <= to)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Whether the client's process has the web engine's library mapped.
    static bool webEngineLoaded(ClientProcess &client)
    {
        QFile maps(u"/proc/%1/maps"_s.arg(client.process().processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

    // Opens the loader dialog from the share panel and loads `link`.
    static bool share(ClientProcess &presenter, const QString &link)
    {
        // The bar's share button shows the share panel of the strip.
        const bool panel = presenter.isVisible(u"btnYouTube"_s) ||
            (presenter.waitForVisible(u"btnShare"_s) && presenter.tap(u"btnShare"_s) &&
             presenter.waitForVisible(u"btnYouTube"_s));
        const bool done = panel && presenter.tap(u"btnYouTube"_s) &&
            presenter.waitForVisible(u"youTubeLoaderModal"_s) && presenter.type(u"txtLoadURL"_s, link, true) &&
            presenter.tap(u"btnLoad"_s);
        if (!done) {
            presenter.screenshot(u"webvideo-share-failed"_s);
            ADD_FAILURE() << "sharing failed; the client said:\n" << presenter.log().toStdString();
        }
        return done;
    }

    // The page's own controls: the play and pause button at the bar's left end, the position bar beside it.
    static bool tapPlayPause(ClientProcess &client)
    {
        const QRectF view = client.geometry(u"playerWebView"_s);
        return !view.isEmpty() && client.tapAt({view.left() + 28, view.bottom() - 28});
    }
    static bool tapPosition(ClientProcess &client, double fraction)
    {
        const QRectF view = client.geometry(u"playerWebView"_s);
        // The bar runs from after the button to before the clock.
        const double left = view.left() + 56 + 8;
        const double right = view.right() - 12 - 92 - 8;
        return !view.isEmpty() && client.tapAt({left + (right - left) * fraction, view.bottom() - 28});
    }

    Meeting meeting;
};

TEST_F(WebVideo, APresenterPlaysPausesAndSeeksAndAViewerFollows)
{
    auto ada = join(u"Ada"_s, true);
    auto ben = join(u"Ben"_s, false);
    ASSERT_FALSE(HasFailure());
    // The web engine loads only when a video is first shown.
    EXPECT_FALSE(webEngineLoaded(*ada));
    EXPECT_FALSE(webEngineLoaded(*ben));

    ASSERT_TRUE(share(*ada, host() + u"/watch?v=VelmoraDemo&feature=share"_s));
    ASSERT_TRUE(ada->waitForVisible(u"youTubeLoaderModal"_s, 5000, false));
    ASSERT_TRUE(ada->waitForVisible(u"playerWebView"_s, kVideoMs)) << ada->log().toStdString();
    ASSERT_TRUE(ben->waitForVisible(u"playerWebView"_s, kVideoMs)) << ben->log().toStdString();
    EXPECT_TRUE(webEngineLoaded(*ben));

    // Cued at 0, the video starts for everybody; the presenter pauses it with the page's own button.
    ASSERT_TRUE(waitForState(*ada, kPlaying)) << ada->log().toStdString();
    ASSERT_TRUE(waitForState(*ben, kPlaying)) << ben->log().toStdString();
    ASSERT_TRUE(waitForTime(*ben, 1, 20));
    ada->screenshot(u"webvideo-presenter-playing"_s);
    ben->screenshot(u"webvideo-viewer-playing"_s);

    ASSERT_TRUE(tapPlayPause(*ada));
    ASSERT_TRUE(waitForState(*ada, kPaused, 5000));
    ASSERT_TRUE(waitForState(*ben, kPaused, 10000));

    // A tap three quarters along the presenter's position bar: the viewer goes there too.
    ASSERT_TRUE(tapPosition(*ada, 0.75));
    ASSERT_TRUE(waitForTime(*ada, 40, 50, 5000)) << playerTime(*ada);
    ASSERT_TRUE(waitForTime(*ben, 35, 55, 15000)) << playerTime(*ben);
    EXPECT_EQ(ben->property(u"objYouTubePlayer"_s, u"playerState"_s).toInt(), kPaused);

    ASSERT_TRUE(tapPlayPause(*ada));
    ASSERT_TRUE(waitForState(*ben, kPlaying, 10000));
    ben->screenshot(u"webvideo-viewer-followed"_s);

    // The viewer's player has no controls of its own to use: its page stays as the presenter has it.
    EXPECT_FALSE(ben->isVisible(u"presenterControl"_s));
    EXPECT_TRUE(ben->isVisible(u"viewerGroup"_s));

    // Stop sharing, from the panel: everybody's player closes.
    ASSERT_TRUE(ada->tap(u"btnClose"_s));
    EXPECT_TRUE(ben->waitForVisible(u"playerWebView"_s, 10000, false));
}

TEST_F(WebVideo, ASecondPresenterIsLockedOutForFiveSeconds)
{
    auto ada = join(u"Ada"_s, true);
    auto cleo = join(u"Cleo"_s, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(share(*ada, host() + u"/watch?v=VelmoraDemo"_s));
    ASSERT_TRUE(waitForState(*ada, kPlaying)) << ada->log().toStdString();
    ASSERT_TRUE(waitForState(*cleo, kPlaying)) << cleo->log().toStdString();

    // Ada taps her player: Cleo's player is hers for five seconds.
    QElapsedTimer held;
    ASSERT_TRUE(tapPlayPause(*ada));
    held.start();
    ASSERT_TRUE(cleo->waitForVisible(u"controlLocked"_s, 3000));
    ASSERT_TRUE(waitForState(*cleo, kPaused, 10000));
    cleo->screenshot(u"webvideo-second-presenter-locked"_s);
    ASSERT_TRUE(tapPlayPause(*cleo)); // lands on a locked player
    QTest::qWait(1000);
    EXPECT_EQ(cleo->property(u"objYouTubePlayer"_s, u"playerState"_s).toInt(), kPaused);
    EXPECT_EQ(ada->property(u"objYouTubePlayer"_s, u"playerState"_s).toInt(), kPaused);

    ASSERT_TRUE(cleo->waitForVisible(u"controlLocked"_s, 10000, false));
    EXPECT_GE(held.elapsed(), 4000);
    // Now Cleo may: her tap plays the video for Ada too.
    ASSERT_TRUE(tapPlayPause(*cleo));
    ASSERT_TRUE(waitForState(*cleo, kPlaying, 5000));
    ASSERT_TRUE(waitForState(*ada, kPlaying, 10000));
}

TEST_F(WebVideo, ALinkWhoseIdIsNoneIsRefused)
{
    auto ada = join(u"Ada"_s, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(share(*ada, host() + u"/watch?v=Velmo\"ra/..x"_s));
    ASSERT_TRUE(ada->waitForVisible(u"customAlert"_s));
    EXPECT_EQ(ada->property(u"message"_s, u"text"_s).toString(), u"That doesn't seem to be a valid YouTube URL");
    EXPECT_TRUE(ada->isVisible(u"youTubeLoaderModal"_s));
    ada->screenshot(u"webvideo-invalid-link"_s);
    EXPECT_FALSE(ada->isVisible(u"playerWebView"_s));

    // The dialog at each size the client must fit.
    ASSERT_TRUE(ada->tap(u"okButton"_s));
    for (const auto &[w, h] : {std::pair{1280, 800}, std::pair{1024, 768}, std::pair{800, 1280}}) {
        ASSERT_TRUE(ada->resize(w, h));
        QTest::qWait(300);
        ada->screenshot(u"webvideo-dialog-%1x%2"_s.arg(w).arg(h));
    }
}

TEST_F(WebVideo, ThePanelAtEachSize)
{
    auto ada = join(u"Ada"_s, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(share(*ada, host() + u"/watch?v=VelmoraDemo"_s));
    ASSERT_TRUE(waitForState(*ada, kPlaying)) << ada->log().toStdString();
    for (const auto &[w, h] : {std::pair{1280, 800}, std::pair{1024, 768}, std::pair{800, 1280}}) {
        ASSERT_TRUE(ada->resize(w, h));
        QTest::qWait(1500); // the docked panels settle first
        ada->screenshot(u"webvideo-panel-%1x%2"_s.arg(w).arg(h));
        const QRectF view = ada->geometry(u"playerWebView"_s);
        // Letter-boxed at 16:9 inside the panel.
        EXPECT_NEAR(view.width() / view.height(), 16.0 / 9.0, 0.02) << w << "x" << h;
    }
}

} // namespace
