#pragma once

// The meeting screen: the left panel with the attendee list and the chat, the
// control-bar area, the stage, the background picture with the co-brand
// logo, the waiting screen and the meeting's own pop-up layer. It waits until
// the attendee list has taken in its first change set, then builds the stage,
// the polls' place and the layout manager, asks the server for its time and
// the recording status, and shows its working area. It owns two hidden key
// commands and the swipe that hides and shows the left panel.

#include "controls/PopUpLayer.h"
#include "meeting/AppLayoutManager.h"
#include "meeting/AttendeeWaitingScreen.h"
#include "meeting/RightPanel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace meeting {

class EasterEggModal;
class LogDisplay;

class ConnectedApplication : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool initComplete READ initComplete NOTIFY initCompleteChanged)
    Q_PROPERTY(meeting::RightPanel *rightPanel READ rightPanel NOTIFY initCompleteChanged)
    Q_PROPERTY(meeting::AppLayoutManager *layoutManager READ layoutManager NOTIFY initCompleteChanged)
    Q_PROPERTY(meeting::AttendeeWaitingScreen *attendeeWaitingScreen READ attendeeWaitingScreen CONSTANT)
    Q_PROPERTY(controls::PopUpLayer *popUpLayer READ popUpLayer CONSTANT)
    Q_PROPERTY(QObject *controlBar READ controlBar NOTIFY controlBarChanged)
    Q_PROPERTY(QUrl controlBarSkin READ controlBarSkin NOTIFY controlBarChanged)
    Q_PROPERTY(bool controlBarAreaVisible READ controlBarAreaVisible CONSTANT)
    Q_PROPERTY(QObject *playbackBar READ playbackBar CONSTANT)
    Q_PROPERTY(QUrl playbackBarSkin READ playbackBarSkin CONSTANT)
    Q_PROPERTY(QObject *userListScreen READ userListScreen CONSTANT)
    Q_PROPERTY(QUrl userListSkin READ userListSkin CONSTANT)
    // The list hides itself, as in the recorder instance, and then takes no room.
    Q_PROPERTY(bool userListHidden READ userListHidden CONSTANT)
    Q_PROPERTY(QObject *chatScreen READ chatScreen CONSTANT)
    Q_PROPERTY(QUrl chatSkin READ chatSkin CONSTANT)
    Q_PROPERTY(bool leftPanelShown READ leftPanelShown NOTIFY leftPanelChanged)
    Q_PROPERTY(double leftPanelX READ leftPanelX NOTIFY leftPanelChanged)
    Q_PROPERTY(QUrl backgroundSource READ backgroundSource NOTIFY backdropChanged)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY backdropChanged)
    Q_PROPERTY(double backgroundBlur READ backgroundBlur NOTIFY backdropChanged)
    Q_PROPERTY(double logoBlur READ logoBlur NOTIFY backdropChanged)
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity NOTIFY backdropChanged)

public:
    enum class State { Viewer, Presenter };
    Q_ENUM(State)

    using Part = ScreenPart;
    // Makers of the parts that come from elsewhere; an empty maker leaves its place empty.
    struct Parts
    {
        // The control bar, in the given role state ("viewer" or "presenter").
        std::function<Part(QObject *shell, const QString &state)> controlBar;
        std::function<Part(QObject *shell)> subNavigation;
        std::function<Part(QObject *shell)> attendeeList;
        std::function<Part(QObject *shell)> chat;
        // The polls: the process's one poll manager, set to this screen's model and pop-ups.
        std::function<void(QObject *shell)> polls;
        // The content area's panels: a shared screen, the web video, slides.
        std::function<Part(QObject *shell)> screenShare;
        std::function<Part(QObject *shell)> webVideo;
        std::function<Part(QObject *shell)> slides;
        // The webcam strip; it registers itself in the model, where the stage finds it.
        std::function<Part(QObject *shell)> videoConference;
        // The playback bar, made with the screen in playback, listening before the recording is built.
        std::function<Part(QObject *shell)> playbackBar;
    };

    static constexpr int kLeftPanelDelayMs = 3000;
    static constexpr double kLeftPanelHiddenX = -210;
    static constexpr int kControlBarHeight = 50;

    ConnectedApplication(device::Scheduler &scheduler, Parts parts, QObject *parent = nullptr);
    ~ConnectedApplication() override;

    // The application's registration: makes shells of this kind with the real scheduler.
    static QUrl skin();

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    State state() const { return m_state; }
    bool initComplete() const { return m_initComplete; }
    QDateTime timeLoaded() const { return m_timeLoaded; }
    // The same moment on the scheduler's clock.
    qint64 timeLoadedMs() const { return m_timeLoadedMs; }
    RightPanel *rightPanel() const { return m_rightPanel.get(); }
    AppLayoutManager *layoutManager() const { return m_layout.get(); }
    AttendeeWaitingScreen *attendeeWaitingScreen() { return &m_waitingScreen; }
    controls::PopUpLayer *popUpLayer() { return &m_popUps; }
    QObject *controlBar() const { return m_controlBar.object.get(); }
    QUrl controlBarSkin() const { return m_controlBar.skin; }
    bool controlBarAreaVisible() const { return m_controlBarAreaVisible; }
    QObject *playbackBar() const { return m_playbackBar.object.get(); }
    QUrl playbackBarSkin() const { return m_playbackBar.skin; }
    QObject *userListScreen() const { return m_userList.object.get(); }
    QUrl userListSkin() const { return m_userList.skin; }
    bool userListHidden() const { return userListScreen() && userListScreen()->property("hidden").toBool(); }
    QObject *chatScreen() const { return m_chat.object.get(); }
    QUrl chatSkin() const { return m_chat.skin; }
    // Shown by the swipe, and allowed by the layout's switches.
    bool leftPanelShown() const;
    double leftPanelX() const { return m_leftPanelX; }
    QUrl backgroundSource() const { return m_background; }
    QUrl logoSource() const { return m_logo; }
    double backgroundBlur() const { return m_backgroundBlur; }
    double logoBlur() const { return m_logoBlur; }
    double backgroundOpacity() const { return m_backgroundOpacity; }
    // What the key commands opened, while open.
    LogDisplay *logDisplay() const;
    EasterEggModal *easterEggDisplay() const;

    void makePresenterScreen();
    void makeViewerScreen();
    // The start sequence; runs once per shell.
    void user_init();

    // Gestures of the skin.
    Q_INVOKABLE void keyReleased(int key, int modifiers);
    Q_INVOKABLE void swipeLeftPanel(double dx);
    // The x and width of the docked list or chat in a dock that wide.
    Q_INVOKABLE static QRectF dockedPanelPlace(bool chat, double dockWidth);

    // The version text that the hidden settings dialog checks.
    static QString runtimeVersion();

Q_SIGNALS:
    void visibleChanged();
    void stateChanged();
    void initCompleteChanged();
    void controlBarChanged();
    void leftPanelChanged();
    void backdropChanged();

private:
    void setState(State state);
    void enterState(State state);
    void makeControlBar(const QString &state);
    void setLeftPanel(bool shown, double x);
    void toggleLogDisplay();
    void toggleEasterEgg();

    device::Scheduler &m_scheduler;
    Parts m_parts;
    controls::PopUpLayer m_popUps;
    AttendeeWaitingScreen m_waitingScreen;
    Part m_controlBar;
    Part m_userList;
    Part m_chat;
    Part m_videoConference;
    Part m_playbackBar;
    std::unique_ptr<RightPanel> m_rightPanel;
    std::unique_ptr<AppLayoutManager> m_layout;
    QPointer<LogDisplay> m_logDisplay;
    QPointer<EasterEggModal> m_easterEggDisplay;
    bool m_visible = true;
    State m_state = State::Viewer;
    bool m_initComplete = false;
    bool m_controlBarAreaVisible = true;
    bool m_leftPanelShown = true;
    double m_leftPanelX = kLeftPanelHiddenX;
    QDateTime m_timeLoaded;
    qint64 m_timeLoadedMs = -1;
    QUrl m_background;
    QUrl m_logo;
    double m_backgroundBlur = 0;
    double m_logoBlur = 0;
    double m_backgroundOpacity = 1;
};

} // namespace meeting
