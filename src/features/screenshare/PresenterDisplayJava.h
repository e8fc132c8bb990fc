#pragma once

// The presenter's side of screen sharing when the capture applet in the
// hosting page captures and publishes the screen. It publishes nothing
// itself: it drives the applet through the page, tells the server when a
// share starts and stops, keeps the model's sharing flags and tells the
// presenter where the share stands, with spoken notices. Without a host
// nothing answers and it stays in NO_COMPONENT.

#include "features/screenshare/PresenterStates.h"
#include "platform/device/Scheduler.h"
#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace amf {
class Value;
}
namespace session {
class PL_ModelLocator;
}

namespace screenshare {

class JavaPermissionArrow;
class ScreenSharingPreferencesModal;

class PresenterDisplayJava : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen-sharing panel")
    Q_PROPERTY(screenshare::PresenterStates::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY stateChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY stateChanged)
    Q_PROPERTY(QString stateDescription READ stateDescription NOTIFY stateDescriptionChanged)
    Q_PROPERTY(bool voiceNoticesSilenced READ voiceNoticesSilenced NOTIFY voiceNoticesSilencedChanged)
    Q_PROPERTY(QString windowName READ windowName NOTIFY windowNameChanged)

public:
    using State = PresenterStates::State;

    static constexpr int kKeyFrameAttendeeLimit = 5;
    static constexpr int kRestartDelayMs = 3000;
    static constexpr int kKeyFrameDelayMs = 1000;

    enum class Notice { PausedStart, PausedResume, Started, Resumed, Stopped };
    Q_ENUM(Notice)

    explicit PresenterDisplayJava(QObject *parent = nullptr);
    ~PresenterDisplayJava() override;

    // Shared by every display and outliving it: a display made after a
    // reconnection starts from what the last one learnt.
    static double screenShareVersion;
    static QString screenShareFileType;

    void startScreenSharing();
    void stopScreenSharing();
    void showScreenSharingOptions();
    void hideScreenSharingOptions(const amf::Value &shareOn);
    // Leaving the presenter role stops one's own share.
    void makeViewerScreen(const session::BusEvent *event = nullptr) override;
    void setStateDescription(const QString &text);
    void giveNotice(Notice notice);
    void stopMp3Sound();

    static QString noticeText(Notice notice);
    static QUrl noticeSound(Notice notice);

    State state() const { return m_state; }
    QString statusLine() const { return PresenterStates::statusLine(m_state); }
    bool sharing() const { return m_state == State::SHARING; }
    QString stateDescription() const { return m_stateDescription; }
    bool voiceNoticesSilenced() const;
    QString windowName() const { return m_windowName; }
    double realWidth() const { return m_realWidth; }
    double realHeight() const { return m_realHeight; }
    int screenSharingMode() const { return m_screenSharingMode; }
    bool requiresRestart() const { return m_blnRequiresRestart; }

    // The skin's controls.
    Q_INVOKABLE void pressStop();
    Q_INVOKABLE void pressTips();
    Q_INVOKABLE void toggleVoiceNotices();

Q_SIGNALS:
    void stateChanged();
    void stateDescriptionChanged();
    void voiceNoticesSilencedChanged();
    void windowNameChanged();
    // The skin plays the notice's sound, stopping the one that plays.
    void playSound(const QUrl &sound);
    void stopSound();

private:
    void registerPageCallbacks();
    void init();
    void setState(State state);
    void systemTestStatus(const QString &status);
    void shareButton();
    void toggle();
    void hasPluginAnswer(const QString &text);
    void screenSizeAnswer(const QString &text);
    void settingsChosen(const amf::Value &settings);
    void enterInitializing();
    void statusReport(const QString &text);
    void publishingStarted();
    void publishingStopped();
    void connectionFailed();
    void forceKeyFrameLater();
    void otherContentChanged();
    void callStart(bool isPresenterStart);
    bool voiceNoticesOn() const;

    session::PL_ModelLocator *m_model;
    State m_state = State::NOT_SHARING;
    QString m_stateDescription;
    double m_realWidth = 1280;
    double m_realHeight = 1024;
    int m_connectionTries = 0;
    bool m_blnRequiresRestart = false;
    bool m_isFirstPauseOrUnpausedCall = true;
    int m_screenSharingMode = -1;
    QString m_windowName;
    QPointer<ScreenSharingPreferencesModal> m_options;
    QPointer<JavaPermissionArrow> m_permission;
    std::vector<device::Scheduler::TimerId> m_restarts;
};

} // namespace screenshare
