#pragma once

// The content panel of the meeting's shared web video. A presenter loads a
// video by its link; every participant's panel loads the same video into its
// own embedded player and follows the state and position that the
// presenters' panels write into the main shared object's video slots. The
// presenter who started the video pushes them every 5 s; the others seek
// when they drift more than 5 s and play, pause or close as the slots say.
// A presenter who clicks the player holds it for 5 s, so that several
// presenters do not fight over it.

#include "EmbeddedVideoPlayer.h"
#include "YouTubePresenterControl.h"

#include "platform/amf/Value.h"

#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace webvideo {

class YouTubeManager : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the content area")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool videoLoaded READ videoLoaded NOTIFY videoLoadedChanged)
    Q_PROPERTY(bool playerShown READ playerShown NOTIFY playerShownChanged)
    Q_PROPERTY(webvideo::EmbeddedVideoPlayer *player READ player CONSTANT)
    Q_PROPERTY(webvideo::YouTubePresenterControl *presenterControl READ presenterControl NOTIFY stateChanged)

public:
    enum class ViewState { Viewer, Presenter };
    Q_ENUM(ViewState)

    static constexpr int kPushIntervalMs = 5000;
    static constexpr int kControlHoldMs = 5000;
    static constexpr double kDriftSeconds = 5;
    // How the playback bar passes on its player's play state ("playing",
    // "paused" or "stopped" as the data).
    static constexpr QStringView PLAYBACK_PLAY_STATE = u"onRecordingPlayState";

    YouTubeManager(device::Scheduler &scheduler, VideoLinks links, QObject *parent = nullptr);
    ~YouTubeManager() override;

    // Subscribes on the bus, catches up with a video already shared and
    // registers as the model's web video panel.
    void init();

    // Starts showing `id` from this panel.
    void loadVideo(const QString &id);
    // Closes the shared video for everybody.
    Q_INVOKABLE void close();
    // The pointer came onto the player: lock or free its controls.
    Q_INVOKABLE void pointerOntoPlayer();
    // Writes the six reset values, outside playback.
    static void resetYouTubeVars();

    // Followers of the playback bar.
    void followPlayState(const QString &playState);
    void onRecordingVolumeChange(const amf::Value &volume);

    ViewState state() const { return m_state; }
    bool videoLoaded() const { return m_videoLoaded; }
    bool playerShown() const { return m_playerShown; }
    QString currentVideoID() const { return m_currentVideoID; }
    bool isPushing() const;
    EmbeddedVideoPlayer *player() { return &m_player; }
    YouTubePresenterControl *presenterControl() { return m_presenterControl.get(); }

    // Both role operations reload the player in the new role's kind.
    void makePresenterScreen(const session::BusEvent *event = nullptr) override;
    void makeViewerScreen(const session::BusEvent *event = nullptr) override;
    QString returnState() const override;

    // The control test: whether this panel may write the player's state now.
    bool canUpdateServer();

Q_SIGNALS:
    void stateChanged();
    void videoLoadedChanged();
    void playerShownChanged();

private:
    void isOnHandler();
    void onYouTubeVideoIdSharedObjectHandler();
    void updateStateAndYouTubeControls();
    void onCurrentState();
    void onTime();
    void onPlayerEvent(const QString &type, const QString &data);
    void onPlayerLoaded();
    void onPlayerFailed();
    void onPlayerStop();
    void clickHandler();
    void updateServerState();
    void setState(ViewState state);
    void setVideoLoaded(bool loaded);
    void setPlayerShown(bool shown);
    void stopPushTimer();
    void scheduleLockCheck();
    double serverClockMs() const;

    device::Scheduler &m_scheduler;
    VideoLinks m_links;
    web::HttpClient m_http;
    EmbeddedVideoPlayer m_player;
    std::unique_ptr<YouTubePresenterControl> m_presenterControl;
    ViewState m_state = ViewState::Viewer;
    QString m_currentVideoID;
    bool m_videoLoaded = false;
    bool m_playerShown = false;
    bool m_iClickedLoad = false;
    bool m_isInit = false;
    bool m_showControls = false;
    bool m_isTransitioningStates = false;
    bool m_playerEventsConnected = false;
    device::Scheduler::TimerId m_timer = 0;
    device::Scheduler::TimerId m_lockCheck = 0;
};

} // namespace webvideo
