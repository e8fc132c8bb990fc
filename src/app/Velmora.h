#pragma once

// The application object: one full-screen view whose state decides which
// top-level screen shows (join, connecting, bandwidth test, the meeting,
// locked, error, ended). It takes launch strings and remembers the last one
// for a short while, shows the join screen, and once the participant has
// signed in starts the meeting: the log, the server-call bridge and the
// connection, the bandwidth test, the meeting's managers, and the meeting
// screen at the main shared object's first change set. It follows the
// connection's outcomes and the end of the meeting.

#include "controls/PopUpLayer.h"
#include "controls/SparkProgressBar.h"
#include "controls/ToolTipManager.h"
#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace device {
class Scheduler;
}
namespace session {
class BusEvent;
class PL_ModelLocator;
class PL_NetConnection;
} // namespace session
namespace meeting {
class MeetingModule;
}

namespace app {

class LoginScreen;
class MeetingLoader;

class Velmora : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes one")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(app::LoginScreen *loginScreen READ loginScreen NOTIFY loginScreenChanged)
    Q_PROPERTY(controls::PopUpLayer *popUpLayer READ popUpLayer CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *connectingProgressBar READ connectingProgressBar CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *downloadBandwidthProgress READ downloadBandwidthProgress CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *uploadBandwidthProgress READ uploadBandwidthProgress CONSTANT)
    Q_PROPERTY(QString bandwidthProgressDetails READ bandwidthProgressDetails NOTIFY textsChanged)
    Q_PROPERTY(bool continueAfterBandwidthVisible READ continueAfterBandwidthVisible NOTIFY textsChanged)
    Q_PROPERTY(QString lockedText READ lockedText NOTIFY textsChanged)
    Q_PROPERTY(QString endMessage READ endMessage NOTIFY textsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)
    Q_PROPERTY(QObject *meetingHost READ meetingHost NOTIFY meetingHostChanged)
    Q_PROPERTY(QUrl meetingSkin READ meetingSkin NOTIFY meetingHostChanged)
    Q_PROPERTY(bool meetingInert READ meetingInert NOTIFY meetingInertChanged)
    Q_PROPERTY(Brand mainConnectingIcon READ mainConnectingIcon NOTIFY brandChanged)

public:
    enum class State { Login, Connecting, BandwidthTest, Connected, Locked, Error, Ended };
    Q_ENUM(State)
    // The brand mark of the connecting screens: the service's own, or one of two partners'.
    enum class Brand { Velmora, Kestova, Sandrel };
    Q_ENUM(Brand)

    // The reuse window of a remembered launch string: 20 minutes.
    static constexpr qint64 kLaunchStringLifetimeMs = 1000 * 60 * 20;

    // The meeting side (the shell and the cameras) comes from `meeting` once it has loaded.
    Velmora(device::Scheduler &scheduler, MeetingLoader &meeting, QObject *parent = nullptr);
    ~Velmora() override;

    // The device's launch notification: the first argument is the launch string.
    void OnApplicationInvoke(const QStringList &arguments);
    // Forgets the remembered launch string.
    void clearMobileStoredParams();
    // Going to the background.
    void onDeactivateApp();
    // Closes the connection without a reconnection and shows the ended screen.
    void disconnectApp();

    State state() const { return m_state; }
    LoginScreen *loginScreen() const { return m_login.get(); }
    controls::PopUpLayer *popUpLayer() { return &m_popUps; }
    controls::SparkProgressBar *connectingProgressBar() { return &m_connecting; }
    controls::SparkProgressBar *downloadBandwidthProgress() { return &m_download; }
    controls::SparkProgressBar *uploadBandwidthProgress() { return &m_upload; }
    QString bandwidthProgressDetails() const { return m_bandwidthDetails; }
    bool continueAfterBandwidthVisible() const { return m_continueVisible; }
    QString lockedText() const { return m_lockedText; }
    QString endMessage() const { return m_endMessage; }
    QString errorText() const { return m_errorText; }
    QObject *meetingHost() const { return m_shell.get(); }
    QUrl meetingSkin() const { return m_shell ? m_shellSkin : QUrl(); }
    // The line has dropped: the meeting screen stays on view until the
    // reconnection replaces it, but takes no touch, as its model has gone.
    bool meetingInert() const { return m_meetingInert; }
    Brand mainConnectingIcon() const { return m_brand; }

    // The text the connecting screen shows for a connection status code.
    static QString statusText(const QString &code, const QString &serverText);

    // Gestures of the skin.
    Q_INVOKABLE void pressContinueAfterBandwidth();
    Q_INVOKABLE void pressRetry();
    Q_INVOKABLE void pressOpenMeetingPage();
    Q_INVOKABLE void pressCloseApp();

Q_SIGNALS:
    void stateChanged();
    void loginScreenChanged();
    void textsChanged();
    void meetingHostChanged();
    void meetingInertChanged();
    void brandChanged();
    // The participant asked to leave the client.
    void exitRequested();

private:
    // The ended screen's own words for a meeting that has ended.
    static QString meetingEndedText() { return tr("The meeting has ended. Thank you for taking part."); }
    void setState(State state);
    void main();
    void startMeeting(meeting::MeetingModule &module);
    void onMeetingUnavailable(const QString &reason);
    void connectToServer();
    void onNetStatus(const amf::Value &info);
    void onConnectSuccess();
    void setConnectedState();
    void loadConnectedApplication();
    void unloadConnectedApplication();
    void setMeetingInert(bool inert);
    void onConnectFailed(const amf::Value &info);
    void onRejected(const amf::Value &info);
    void onDisconnected(const amf::Value &info);
    void onDownloadTestComplete();
    void onUploadTestComplete();
    void onEndOfMeeting(const session::BusEvent &event);
    void listenOnCurrentBus();
    session::PL_ModelLocator &model() const;
    session::PL_NetConnection *connection() const;

    device::Scheduler &m_scheduler;
    MeetingLoader &m_meeting;
    meeting::MeetingModule *m_module = nullptr;
    controls::PopUpLayer m_popUps;
    controls::ToolTipManager m_toolTips;
    controls::SparkProgressBar m_connecting;
    controls::SparkProgressBar m_download;
    controls::SparkProgressBar m_upload;
    std::unique_ptr<LoginScreen> m_login;
    std::unique_ptr<QObject> m_shell;
    QUrl m_shellSkin;
    State m_state = State::Login;
    bool _wasInit = false;
    Brand m_brand = Brand::Velmora;
    QString m_bandwidthDetails;
    bool m_continueVisible = false;
    bool m_meetingInert = false;
    // The first connection's managers wait for its speed test (or the continue button).
    bool m_awaitingBandwidth = false;
    QString m_lockedText;
    QString m_endMessage;
    QString m_errorText;
};

} // namespace app
