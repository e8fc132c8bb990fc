#pragma once

// Shows one video of the outside video service: loads the service's player
// page into a web view at first use, looks the video up in the service's
// metadata feed to learn its shape, letter-boxes the player in its area and
// turns the page's player events into events of its own. The page is driven
// only through the player interface, over a bridge of our own; the skin holds
// the web view and runs what this component asks of it.

#include "PlayerPageBridge.h"
#include "VideoLinks.h"

#include "platform/device/Scheduler.h"
#include "platform/web/HttpClient.h"

#include <QObject>
#include <QRectF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace webvideo {

// The component's own event types; raised on the component, never on the bus.
struct YouTubeEvent
{
    static constexpr QStringView ON_LOAD = u"onYouTubeLoad";
    static constexpr QStringView ON_PLAY = u"onYouTubePlay";
    static constexpr QStringView ON_PAUSE = u"onYouTubePause";
    static constexpr QStringView ON_STOP = u"onYouTubeStop";
    static constexpr QStringView ON_SEEK = u"onYouTubeSeek";
    static constexpr QStringView ON_FAILED = u"onYouTubeFailedLoad";
    static constexpr QStringView ON_VOLUME_CHANGE = u"onYouTubeVolumeChange";
};

class EmbeddedVideoPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the web video panel")
    // The page of the current load (empty: no player) and its bridge; a new
    // load number asks the skin for a new web view.
    Q_PROPERTY(int loadNumber READ loadNumber NOTIFY loadChanged)
    Q_PROPERTY(QUrl playerAddress READ playerAddress NOTIFY loadChanged)
    Q_PROPERTY(webvideo::PlayerPageBridge *pageBridge READ pageBridge NOTIFY loadChanged)
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY loadChanged)
    // Where the fitted player sits in the area.
    Q_PROPERTY(double playerX READ playerX NOTIFY fitChanged)
    Q_PROPERTY(double playerY READ playerY NOTIFY fitChanged)
    Q_PROPERTY(double playerWidth READ playerWidth NOTIFY fitChanged)
    Q_PROPERTY(double playerHeight READ playerHeight NOTIFY fitChanged)
    Q_PROPERTY(bool playerVisible READ playerVisible NOTIFY fitChanged)
    // The page's last reported position and state; -1 without a player.
    Q_PROPERTY(double playerTime READ getPlayerTime NOTIFY positionChanged)
    Q_PROPERTY(int playerState READ getPlayerState NOTIFY positionChanged)
    // Whether input reaches the player's own controls.
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY controlsEnabledChanged)

public:
    enum PlayerState {
        STATE_UNSTARTED = -1,
        STATE_ENDED = 0,
        STATE_PLAYING = 1,
        STATE_PAUSED = 2,
        STATE_BUFFERING = 3,
        STATE_CUED = 5
    };
    static constexpr int kSubscribeRetryMs = 100;
    static constexpr double kMinimumWidth = 80;
    static constexpr double kMinimumHeight = 60;
    static inline const QString WIDESCREEN_ASPECT_RATIO = QStringLiteral("widescreen");

    EmbeddedVideoPlayer(device::Scheduler &scheduler, web::HttpClient &http, VideoLinks links,
                        QObject *parent = nullptr);
    ~EmbeddedVideoPlayer() override;

    // The kind of player that every later load, of any instance, fetches.
    static void showControls(bool show);
    static bool controlsShown();
    // The address with controls of the latest load.
    static QUrl presenterPlayerUrl();

    void loadURL(const QString &id);
    void close();
    void play();
    void pause();
    void stop();
    void seekTo(double seconds);
    // -1 without a loaded player.
    double getPlayerTime() const;
    int getPlayerState() const;
    // A fraction from 0 to 1; at 1 % or less the player is muted.
    void setVolume(double level);

    QString videoURL() const { return m_videoURL; }
    bool isWidescreen() const { return m_isWidescreen; }
    bool hasPlayer() const { return m_hasPlayer; }
    int loadNumber() const { return m_loadNumber; }
    QUrl playerAddress() const { return m_address; }
    PlayerPageBridge *pageBridge() const { return m_bridge.get(); }
    bool hasPage() const { return !m_address.isEmpty(); }
    QRectF playerRect() const { return m_rect; }
    double playerX() const { return m_rect.x(); }
    double playerY() const { return m_rect.y(); }
    double playerWidth() const { return m_rect.width(); }
    double playerHeight() const { return m_rect.height(); }
    bool playerVisible() const { return m_visible; }
    bool controlsEnabled() const { return m_controlsEnabled; }
    void setControlsEnabled(bool enabled);

    // From the skin: the area's size, and the web view's progress for a load.
    Q_INVOKABLE void setAreaSize(double width, double height);
    Q_INVOKABLE void pageLoaded(int loadNumber, bool succeeded);
    Q_INVOKABLE void subscribed(int loadNumber, bool accepted);

Q_SIGNALS:
    // `type` is one of YouTubeEvent's; `data` the video id of ON_LOAD.
    void youTubeEvent(const QString &type, const QString &data);
    // A click on the loaded player, from the moment its video is cued.
    void clicked();
    // For the skin: run `script` in the page of load `loadNumber`; with
    // `answer`, report its truth through subscribed().
    void runScript(int loadNumber, const QString &script, bool answer);
    void loadChanged();
    void fitChanged();
    void positionChanged();
    void controlsEnabledChanged();

private:
    void dropPlayer();
    void requestSubscription(int load);
    void onReady(int load);
    void onMetadata(int load, const web::HttpReply &reply);
    void onStateChange(int load, int state);
    void raiseFailedSoon(int load);
    void call(const QString &method, const QString &arguments = {});
    void fit();

    device::Scheduler &m_scheduler;
    web::HttpClient &m_http;
    VideoLinks m_links;
    QString m_videoURL;
    QUrl m_address;
    int m_loadNumber = 0;
    std::unique_ptr<PlayerPageBridge> m_bridge;
    web::Transfer m_youtubeApiLoader;
    bool m_hasPlayer = false;
    bool m_isWidescreen = false;
    bool m_cued = false;
    bool m_visible = false;
    bool m_controlsEnabled = true;
    double m_time = 0;
    int m_state = STATE_UNSTARTED;
    double m_width = kMinimumWidth;
    double m_height = kMinimumHeight;
    QRectF m_rect;
};

} // namespace webvideo
