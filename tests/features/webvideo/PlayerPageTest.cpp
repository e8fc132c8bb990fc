// The embedded player in a real web view, under X, against a page of our
// own on loopback: the bridge carries the page's player events and our
// commands, and the page can neither leave its address nor open a window.

#include "QuickHarness.h"
#include "WebVideoFixture.h"
#include "platform/web/HttpClient.h"

#include <QHttpServerRequest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_WebVideoPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)

using namespace Qt::StringLiterals;
using testing_support::QuickHarness;
using webvideo::EmbeddedVideoPlayer;

namespace {

// The web engine shares its graphics context with the window's, as the client sets it up.
const bool kSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A player page that behaves, then tries to leave, open a window and read a local file.
const QByteArray kPage = R"(<!DOCTYPE html><html><body style="margin:0;background:#123">
<script>
"use strict";
let state = -1;
const listeners = {};
function fire(type, data) { for (const l of listeners[type] || []) setTimeout(() => l({ data: data }), 0); }
window.videoPlayer = {
  addEventListener(type, l) { (listeners[type] = listeners[type] || []).push(l); if (type === "onReady") fire("onReady"); },
  cueVideoById(id) { state = 5; fire("onStateChange", 5);
    setTimeout(() => { window.open("/opened"); location.href = "/away";
      fetch("file:///etc/hostname").then(r => r.text()).then(t => fetch("/leaked?" + encodeURIComponent(t))).catch(() => {}); }, 50); },
  playVideo() { state = 1; fire("onStateChange", 1); },
  pauseVideo() { state = 2; fire("onStateChange", 2); },
  getCurrentTime() { return state === 1 ? 7.5 : 0; },
  getPlayerState() { return state; },
  setSize() {}, stopVideo() {}, seekTo() {}, setVolume() {}, mute() {}, unMute() {}, destroy() {}
};
</script></body></html>)";

class PlayerPageTest : public testing_support::WebVideoTest
{
protected:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "a web view draws under X only";
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        WebVideoTest::SetUp();
        server.route(u"/apiplayer"_s, [this](const QHttpServerRequest &) { return page(); });
        server.route(u"/<arg>"_s, [this](const QString &path) {
            visited.push_back(path);
            return QHttpServerResponse("text/html"_ba, "<p>elsewhere</p>"_ba);
        });
        port = server.listen(QHostAddress::LocalHost, 0);
    }
    QHttpServerResponse page()
    {
        ++pages;
        return QHttpServerResponse("text/html"_ba, kPage);
    }
    webvideo::VideoLinks pageLinks() const
    {
        webvideo::VideoLinks l = links();
        l.playerOrigin = u"http://127.0.0.1:"_s + QString::number(port);
        return l;
    }

    QHttpServer server;
    quint16 port = 0;
    int pages = 0;
    std::vector<QString> visited;
};

TEST_F(PlayerPageTest, TheBridgeCarriesThePlayerAndThePageStaysPut)
{
    web::HttpClient http(scheduler);
    EmbeddedVideoPlayer player(scheduler, http, pageLinks());
    testing_support::PageLog log(player);
    QuickHarness harness({640, 480});
    ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/WebVideo/EmbeddedVideoPlayerSkin.qml"_s),
                             {{u"host"_s, QVariant::fromValue(&player)}, {u"width"_s, 640}, {u"height"_s, 480}}));

    player.loadURL(u"wideVideo01"_s);
    // The subscription is asked again until the page's channel is up.
    ASSERT_TRUE(QuickHarness::waitFor(
        [&] {
            scheduler.advance(EmbeddedVideoPlayer::kSubscribeRetryMs);
            return log.count(webvideo::YouTubeEvent::ON_LOAD) == 1;
        },
        30000));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return player.playerVisible(); }, 5000));
    EXPECT_EQ(player.playerRect(), QRectF(0, 60, 640, 360));

    player.play();
    ASSERT_TRUE(QuickHarness::waitFor([&] { return player.getPlayerState() == 1; }, 5000));
    EXPECT_EQ(log.events.back().first, webvideo::YouTubeEvent::ON_PLAY);
    EXPECT_TRUE(QuickHarness::waitFor([&] { return player.getPlayerTime() == 7.5; }, 5000));

    // The page's attempts to leave, to open a window and to read a file reach nothing.
    QTest::qWait(1500);
    EXPECT_TRUE(visited.empty()) << visited.front().toStdString();
    EXPECT_EQ(pages, 1);
    player.pause();
    EXPECT_TRUE(QuickHarness::waitFor([&] { return player.getPlayerState() == 2; }, 5000));
}

} // namespace
