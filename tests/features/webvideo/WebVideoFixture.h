#pragma once

// A model with an in-memory main shared object and a pop-up layer, a
// loopback metadata feed, and a stand-in for the player's page: it records
// what the component asks the page to run and reports the page's player
// events through the very bridge a real page uses.

#include "../../session/SessionFixture.h"
#include "Wait.h"
#include "controls/PopUpLayer.h"
#include "features/webvideo/EmbeddedVideoPlayer.h"
#include "session/Deployment.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QHttpServer>
#include <QHttpServerResponse>

#include <map>

namespace testing_support {

// The metadata feed: a body for each id; others answer 404.
class MetadataFeed
{
public:
    MetadataFeed()
    {
        m_server.route(QStringLiteral("/feeds/api/videos/<arg>"), [this](const QString &id) {
            ++requests;
            const auto it = bodies.find(id);
            return it == bodies.end() ? QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound)
                                      : QHttpServerResponse(QByteArrayLiteral("application/atom+xml"), it->second);
        });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    static QByteArray entry(const QByteArray &aspect)
    {
        return "<?xml version=\"1.0\"?><entry xmlns=\"http://www.w3.org/2005/Atom\" xmlns:m=\"urn:m\"><m:group>"
               "<m:aspectRatio>" +
            aspect + "</m:aspectRatio></m:group></entry>";
    }

    std::map<QString, QByteArray> bodies;
    int requests = 0;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

// What one player has asked of its page, and its events, as they came.
struct PageLog
{
    explicit PageLog(webvideo::EmbeddedVideoPlayer &player) : player(player)
    {
        QObject::connect(&player,
                         &webvideo::EmbeddedVideoPlayer::runScript,
                         &context,
                         [this](int, const QString &script, bool) { scripts.push_back(script); });
        QObject::connect(&player,
                         &webvideo::EmbeddedVideoPlayer::youTubeEvent,
                         &context,
                         [this](const QString &type, const QString &data) { events.emplace_back(type, data); });
        QObject::connect(&player, &webvideo::EmbeddedVideoPlayer::clicked, &context, [this] { ++clicks; });
    }

    // The page of the current load comes up and its player reports ready.
    void pageReady()
    {
        player.pageLoaded(player.loadNumber(), true);
        player.subscribed(player.loadNumber(), true);
        player.pageBridge()->ready();
    }
    // Ready, then waits for the metadata and the cue.
    bool cue()
    {
        const size_t before = count(webvideo::YouTubeEvent::ON_LOAD);
        pageReady();
        return waitUntil([&] { return count(webvideo::YouTubeEvent::ON_LOAD) > before; });
    }
    size_t count(QStringView type) const
    {
        size_t n = 0;
        for (const auto &e : events)
            n += e.first == type ? 1 : 0;
        return n;
    }
    bool asked(const QString &fragment) const
    {
        for (const QString &s : scripts)
            if (s.contains(fragment))
                return true;
        return false;
    }
    // The page's player moves: its position report, then its state change.
    void report(double seconds, int state)
    {
        player.pageBridge()->position(seconds, state);
        player.pageBridge()->stateChange(state);
    }

    webvideo::EmbeddedVideoPlayer &player;
    QObject context;
    std::vector<QString> scripts;
    std::vector<std::pair<QString, QString>> events;
    int clicks = 0;
};

class WebVideoTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        model().setPlNetConnection(&calls);
        model().setPlMainSharedObject(&mainObject);
        feed.bodies[QStringLiteral("wideVideo01")] = MetadataFeed::entry("widescreen");
        feed.bodies[QStringLiteral("fourThree01")] = MetadataFeed::entry("standard");
    }
    void TearDown() override
    {
        model().setPlMainSharedObject(nullptr);
        model().setPlNetConnection(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        webvideo::EmbeddedVideoPlayer::showControls(false);
        SessionTest::TearDown();
    }

    webvideo::VideoLinks links() const
    {
        return webvideo::VideoLinks::fromDeployment(
            session::Deployment::fromSettings({{QStringLiteral("video.host"), QStringLiteral("www.video.example")},
                                               {QStringLiteral("video.metadata.host"), feed.origin()}}));
    }

    // What the server's echo of a write does on every client.
    void change(const QString &slot, const amf::Value &value)
    {
        mainObject.setProperty(slot, value);
        model().messageTarget()->dispatchEvent(session::MeetingEvent(slot, true, false, value));
    }
    amf::Value slot(QStringView name) const { return mainObject.getProperty(name); }

    std::vector<std::pair<QString, QString>> boxes() const
    {
        std::vector<std::pair<QString, QString>> out;
        for (int row = 0; row < layer.rowCount(); ++row) {
            QObject *host = layer.index(row).data(controls::PopUpLayer::HostRole).value<QObject *>();
            if (host && host->metaObject()->indexOfProperty("message") >= 0)
                out.emplace_back(host->property("message").toString(), host->property("title").toString());
        }
        return out;
    }

    MetadataFeed feed;
    controls::PopUpLayer layer;
    FakeServerCalls calls;
    session::SharedObjectProxy mainObject{QString(), nullptr};
};

} // namespace testing_support
