// Screen sharing end to end: a presenter's client shares through the capture
// applet (played by the test, with ffmpeg publishing the screen) or the
// capture driver (the test picture as its camera), and other clients see it.
// Pixels need a real X server, so these run under Xvfb.

#include "AppletHost.h"
#include "Meeting.h"
#include "Wait.h"

#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::AppletHost;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;
constexpr int kPictureMs = 30000;
const QString kSession = u"demo/1"_s; // the demo meeting's key and session id

// Mean absolute difference per channel, 0 to 255, sampled every fourth pixel.
double difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y =
        b.convertToFormat(QImage::Format_RGB32).scaled(x.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    int n = 0;
    for (int row = 2; row < x.height() - 2; row += 4) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 2; col < x.width() - 2; col += 4, ++n)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return n ? sum / (3.0 * n) : 255;
}

QRect sceneRect(ClientProcess &client, const QString &name)
{
    const QJsonObject g = client.command({{u"cmd"_s, u"geometry"_s}, {u"name"_s, name}});
    return QRectF(g.value(u"x"_s).toDouble(),
                  g.value(u"y"_s).toDouble(),
                  g.value(u"width"_s).toDouble(),
                  g.value(u"height"_s).toDouble())
        .toRect();
}

// A tap shows the strip. The X server's own pointer may leave the window
// meanwhile (another client's window opening over it), which hides it again.
bool showStrip(ClientProcess &viewer)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (viewer.tap(u"screenShareDisplay"_s) && viewer.waitForVisible(u"btnFitScreen"_s, 3000))
            return true;
    }
    return false;
}

// The strip hides when the pointer leaves the shared screen, as a full-screen switch or a resize
// can make it do: a person taps the screen again to bring it back.
bool tapOnStrip(ClientProcess &viewer, const QString &button)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (viewer.isVisible(button) && viewer.tap(button))
            return true;
        showStrip(viewer);
    }
    return false;
}

class Share : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the shared screen's pixels need an X display";
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    }

    std::unique_ptr<ClientProcess> joinAsPresenter(const QString &name, const QStringList &extra = {})
    {
        auto client = meeting.join(u"demo"_s, name, QStringList{u"--param"_s, u"p=1"_s, u"--host-bridge"_s} + extra);
        EXPECT_TRUE(client->started()) << client->log().toStdString();
        EXPECT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs)) << client->log().toStdString();
        return client;
    }
    std::unique_ptr<ClientProcess> joinAsViewer(const QString &name)
    {
        auto client = meeting.join(u"demo"_s, name);
        EXPECT_TRUE(client->started()) << client->log().toStdString();
        EXPECT_TRUE(client->waitForVisible(u"groupAppContainer"_s, kJoinMs)) << client->log().toStdString();
        EXPECT_TRUE(testing_support::Meeting::closeAudioSetUp(*client)) << client->log().toStdString();
        return client;
    }
    // The presenter asks for a share of the first monitor, by touch.
    static void startSharing(ClientProcess &presenter)
    {
        ASSERT_TRUE(presenter.waitForVisible(u"btnScreenMac"_s)) << presenter.log().toStdString();
        ASSERT_TRUE(presenter.tap(u"btnScreenMac"_s));
        ASSERT_TRUE(presenter.waitForVisible(u"screenSharingPreferencesModal"_s)) << presenter.log().toStdString();
        ASSERT_TRUE(presenter.tap(u"btnMonitor1"_s));
    }
    // What the source looks like, drawn by ffmpeg itself.
    QImage expected(const AppletHost &host)
    {
        const QString path = dir.filePath(u"source.png"_s);
        QProcess ffmpeg;
        ffmpeg.start(
            u"ffmpeg"_s,
            {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, host.source(), u"-frames:v"_s, u"1"_s, path});
        EXPECT_TRUE(ffmpeg.waitForFinished(30000));
        return QImage(path);
    }
    // The viewer's picture of the share, once it shows one.
    QImage shownPicture(ClientProcess &viewer, const QString &shot)
    {
        if (!viewer.waitForVisible(u"screenPicture"_s, kPictureMs) ||
            !viewer.waitForVisible(u"pleaseWaitSign"_s, kPictureMs, false))
            return {};
        // A few frames for the first pictures to settle after the key frame.
        viewer.waitForProperty(u"noSuchItem"_s, u"x"_s, 0, 1500);
        const QRect rect = sceneRect(viewer, u"screenPicture"_s);
        if (!viewer.screenshot(shot))
            return {};
        return QImage(QStringLiteral(VELMORA_BINARY_DIR "/screenshots/") + shot + u".png"_s).copy(rect);
    }

    Meeting meeting;
    QTemporaryDir dir;
};

TEST_F(Share, AnAppletShareOf1080pH264FromStartToStopInEveryMode)
{
    auto viewer = joinAsViewer(u"Vera"_s);
    auto presenter = joinAsPresenter(u"Pia"_s);
    AppletHost host(*presenter, meeting.service().rtmpPort(), kSession, {});
    // The audio set-up dialog the presenter starts with, read and closed.
    ASSERT_TRUE(testing_support::Meeting::closeAudioSetUp(*presenter)) << presenter->log().toStdString();
    startSharing(*presenter);
    ASSERT_TRUE(presenter->waitForVisible(u"btnStopScreenSharing"_s, kPictureMs)) << presenter->log().toStdString();
    presenter->screenshot(u"share-presenter-applet-sharing"_s);
    EXPECT_TRUE(host.sawCommand(u"setScreenSharingFPSandMaxBandwidth"_s));

    const QImage source = expected(host);
    const QImage fitted = shownPicture(*viewer, u"share-viewer-fitted"_s);
    ASSERT_FALSE(fitted.isNull()) << viewer->log().toStdString();
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 16.0 / 9.0, 0.02);
    EXPECT_LT(difference(fitted, source), 8.0);

    // A tap shows the strip; actual size shows the screen's own pixels, panned in the scroll area.
    ASSERT_TRUE(showStrip(*viewer));
    ASSERT_TRUE(tapOnStrip(*viewer, u"btnFitScreen"_s));
    ASSERT_TRUE(viewer->waitForProperty(u"scrollArea"_s, u"contentWidth"_s, 1920));
    EXPECT_EQ(viewer->property(u"scrollArea"_s, u"contentHeight"_s).toDouble(), 1080);
    EXPECT_TRUE(viewer->property(u"scrollArea"_s, u"interactive"_s).toBool());
    const QImage actual = shownPicture(*viewer, u"share-viewer-actual-size"_s);
    const QRect window = sceneRect(*viewer, u"screenShareDisplay"_s);
    ASSERT_FALSE(actual.isNull());
    const QImage corner = actual.copy(0, 0, std::min(window.width(), 1920), std::min(window.height(), 1080));
    EXPECT_LT(difference(corner, source.copy(corner.rect())), 8.0);

    // Full screen, and back to fitted.
    ASSERT_TRUE(tapOnStrip(*viewer, u"btnMaximize"_s));
    ASSERT_TRUE(viewer->waitForProperty(u"backgroundContainer"_s, u"opacity"_s, 1));
    ASSERT_TRUE(tapOnStrip(*viewer, u"btnFitScreen"_s));
    const QImage full = shownPicture(*viewer, u"share-viewer-full-screen"_s);
    ASSERT_FALSE(full.isNull());
    EXPECT_LT(difference(full, source), 8.0);
    ASSERT_TRUE(tapOnStrip(*viewer, u"btnMaximize"_s));

    // The three modes at each window size, to be looked at.
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        const QString suffix = u"-%1x%2"_s.arg(size.width()).arg(size.height());
        ASSERT_TRUE(viewer->resize(size.width(), size.height()));
        EXPECT_FALSE(shownPicture(*viewer, u"share-viewer-fitted"_s + suffix).isNull());
        ASSERT_TRUE(showStrip(*viewer));
        ASSERT_TRUE(tapOnStrip(*viewer, u"btnFitScreen"_s));
        ASSERT_TRUE(viewer->waitForProperty(u"scrollArea"_s, u"contentWidth"_s, 1920));
        EXPECT_FALSE(shownPicture(*viewer, u"share-viewer-actual-size"_s + suffix).isNull());
        ASSERT_TRUE(tapOnStrip(*viewer, u"btnMaximize"_s));
        ASSERT_TRUE(viewer->waitForProperty(u"backgroundContainer"_s, u"opacity"_s, 1));
        EXPECT_FALSE(shownPicture(*viewer, u"share-viewer-full-screen"_s + suffix).isNull());
        ASSERT_TRUE(tapOnStrip(*viewer, u"btnMaximize"_s));
        ASSERT_TRUE(tapOnStrip(*viewer, u"btnFitScreen"_s));
    }

    // A late joiner gets one start record and the stream's configuration, and sees the same.
    auto late = joinAsViewer(u"Lio"_s);
    const QImage lateShown = shownPicture(*late, u"share-late-joiner"_s);
    ASSERT_FALSE(lateShown.isNull()) << late->log().toStdString();
    EXPECT_LT(difference(lateShown, source), 8.0);

    // The presenter stops: the applet stops publishing, and the viewers' share ends.
    ASSERT_TRUE(presenter->tap(u"btnStopScreenSharing"_s));
    EXPECT_TRUE(viewer->waitForVisible(u"screenShareDisplay"_s, kPictureMs, false)) << viewer->log().toStdString();
    EXPECT_TRUE(late->waitForVisible(u"screenShareDisplay"_s, kPictureMs, false));
    EXPECT_FALSE(host.publishing());
    EXPECT_TRUE(presenter->waitForVisible(u"btnScreenMac"_s)) << presenter->log().toStdString();
}

TEST_F(Share, AScreenVideoShareMatchesItsSource)
{
    auto viewer = joinAsViewer(u"Vera"_s);
    auto presenter = joinAsPresenter(u"Pia"_s);
    AppletHost host(*presenter, meeting.service().rtmpPort(), kSession, {QSize(1280, 720), u"flashsv"_s, u"flv"_s});
    // The audio set-up dialog the presenter starts with, read and closed.
    ASSERT_TRUE(testing_support::Meeting::closeAudioSetUp(*presenter)) << presenter->log().toStdString();
    startSharing(*presenter);
    const QImage shown = shownPicture(*viewer, u"share-viewer-screen-video"_s);
    ASSERT_FALSE(shown.isNull()) << viewer->log().toStdString();
    EXPECT_LT(difference(shown, expected(host)), 8.0);
}

TEST_F(Share, TheAppletsFailuresAreTold)
{
    auto presenter = joinAsPresenter(u"Pia"_s);
    AppletHost host(*presenter, meeting.service().rtmpPort(), kSession, {});
    // The audio set-up dialog the presenter starts with, read and closed.
    ASSERT_TRUE(testing_support::Meeting::closeAudioSetUp(*presenter)) << presenter->log().toStdString();
    host.setAnswer(AppletHost::Answer::FailToConnect);
    startSharing(*presenter);
    ASSERT_TRUE(presenter->waitForVisible(u"customAlert"_s, kPictureMs)) << presenter->log().toStdString();
    EXPECT_TRUE(presenter->property(u"message"_s, u"text"_s).toString().startsWith(u"Unable to Start Screen Sharing."));
    presenter->screenshot(u"share-presenter-firewall"_s);
    ASSERT_TRUE(presenter->tap(u"okButton"_s));

    host.setAnswer(AppletHost::Answer::Publish);
    startSharing(*presenter);
    ASSERT_TRUE(presenter->waitForVisible(u"btnStopScreenSharing"_s, kPictureMs));
    host.loseConnection();
    ASSERT_TRUE(presenter->waitForVisible(u"customAlert"_s, kPictureMs));
    EXPECT_TRUE(presenter->property(u"message"_s, u"text"_s)
                    .toString()
                    .startsWith(u"We're sorry, your screen sharing session was interrupted"));
    presenter->screenshot(u"share-presenter-interrupted"_s);
    ASSERT_TRUE(presenter->tap(u"okButton"_s));

    // The client's own line drops while the applet shares: once the old meeting screen has gone, the applet is
    // told to stop, so that it no longer publishes the presenter's screen for a share the meeting has ended.
    startSharing(*presenter);
    ASSERT_TRUE(presenter->waitForVisible(u"btnStopScreenSharing"_s, kPictureMs));
    const auto stops = [&] {
        return std::count_if(host.received().begin(), host.received().end(), [](const QJsonObject &m) {
            return m.value(u"command").toString() == u"stopScreenShare";
        });
    };
    const auto stopsBefore = stops();
    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    ASSERT_TRUE(testing_support::waitUntil([&] { return presenter->log().count("user_init completed") >= 2; }, kJoinMs))
        << presenter->log().right(4000).toStdString();
    EXPECT_TRUE(testing_support::waitUntil([&] { return stops() > stopsBefore; }, kJoinMs));
}

TEST_F(Share, ADriverShareSeenByASecondClientFromStartToStopAndAfterADrop)
{
    auto viewer = joinAsViewer(u"Vera"_s);
    auto presenter = joinAsPresenter(u"Pia"_s, {u"--camera"_s, u"capture-test"_s});
    AppletHost host(*presenter, meeting.service().rtmpPort(), kSession, {});
    host.invoke(u"VMCDPlugin_getSettings"_s, u"{\"MonitorIndex\":0,\"CaptureWidth\":1280,\"CaptureHeight\":720}"_s);
    // The audio set-up dialog the presenter starts with, read and closed.
    ASSERT_TRUE(testing_support::Meeting::closeAudioSetUp(*presenter)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->waitForVisible(u"btnScreen"_s)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"btnScreen"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"screenSharingPreferencesModal"_s));
    presenter->screenshot(u"share-presenter-options"_s);
    ASSERT_TRUE(presenter->tap(u"btnMonitor1"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"presenterPreview"_s, kPictureMs)) << presenter->log().toStdString();
    EXPECT_TRUE(host.sawCommand(u"VMCD_SetMonitor"_s));

    const QImage shown = shownPicture(*viewer, u"share-viewer-driver"_s);
    ASSERT_FALSE(shown.isNull()) << viewer->log().toStdString() << presenter->log().toStdString();
    EXPECT_NEAR(double(shown.width()) / shown.height(), 16.0 / 9.0, 0.03);
    presenter->screenshot(u"share-presenter-driver-sharing"_s);

    ASSERT_TRUE(presenter->tap(u"btnStopScreenSharing"_s));
    EXPECT_TRUE(viewer->waitForVisible(u"screenShareDisplay"_s, kPictureMs, false)) << viewer->log().toStdString();
    EXPECT_TRUE(presenter->waitForVisible(u"btnScreen"_s, kPictureMs));

    // Dropped by the service mid-share: the capture ends with the old screen,
    // and the rebuilt screen shares anew on the new connection.
    // The button shows again as the share ends; a tap while it comes up may miss it, as for a person.
    ASSERT_TRUE(testing_support::waitFor(
        [&] {
            return presenter->tap(u"btnScreen"_s) &&
                presenter->waitForVisible(u"screenSharingPreferencesModal"_s, 3000);
        },
        kPictureMs));
    ASSERT_TRUE(presenter->tap(u"btnMonitor1"_s));
    ASSERT_FALSE(shownPicture(*viewer, u"share-viewer-driver-again"_s).isNull()) << presenter->log().toStdString();
    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    EXPECT_TRUE(testing_support::waitFor(
        [&] { return presenter->log().contains("the meeting connection closed: the share ends"); }, kJoinMs))
        << presenter->log().toStdString();
    for (ClientProcess *client : {presenter.get(), viewer.get()}) {
        ASSERT_TRUE(testing_support::waitFor([&] { return client->log().count("user_init completed") >= 2; }, kJoinMs))
            << client->log().toStdString();
        if (client->waitForVisible(u"talkPreviewer"_s, 5000)) {
            ASSERT_TRUE(testing_support::Meeting::closeAudioSetUp(*client));
        }
    }
    ASSERT_TRUE(presenter->waitForVisible(u"btnScreen"_s, kPictureMs)) << presenter->log().toStdString();
    ASSERT_TRUE(presenter->tap(u"btnScreen"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"screenSharingPreferencesModal"_s));
    ASSERT_TRUE(presenter->tap(u"btnMonitor1"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"presenterPreview"_s, kPictureMs)) << presenter->log().toStdString();
    EXPECT_FALSE(shownPicture(*viewer, u"share-viewer-driver-reconnected"_s).isNull())
        << viewer->log().toStdString() << presenter->log().toStdString();
    // The rebuilt screens hear the end of it, as the first ones did.
    ASSERT_TRUE(presenter->tap(u"btnStopScreenSharing"_s));
    EXPECT_TRUE(viewer->waitForVisible(u"screenShareDisplay"_s, kPictureMs, false)) << viewer->log().toStdString();
    EXPECT_TRUE(presenter->waitForVisible(u"btnScreen"_s, kPictureMs)) << presenter->log().toStdString();
}

} // namespace
