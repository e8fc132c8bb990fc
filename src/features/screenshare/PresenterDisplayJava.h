#pragma once

// The presenter's side of screen sharing when the capture applet in the
// hosting page captures and publishes the screen. It publishes nothing
// itself: it drives the applet through the page, tells the server when a
// share starts and stops, keeps the model's sharing flags and tells the
// presenter where the share stands, with spoken notices. Without a host
// nothing answers and it stays in NO_COMPONENT.

#include "features/screenshare/PresenterDisplay.h"
#include "platform/device/Scheduler.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace session {
class HostCommandHook;
}

namespace screenshare {

// The results of the capture applet's system test.
namespace JavaStatus {
inline constexpr QStringView NOT_TESTED = u"nottested";
inline constexpr QStringView NOT_FOUND = u"notfound";
inline constexpr QStringView OUT_OF_DATE = u"outofdate";
inline constexpr QStringView NOT_ALLOWED = u"notallowed";
inline constexpr QStringView PASS = u"pass";
} // namespace JavaStatus

class JavaPermissionArrow;

class PresenterDisplayJava : public screenshare::PresenterDisplay
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen-sharing panel")
    Q_PROPERTY(bool voiceNoticesSilenced READ voiceNoticesSilenced NOTIFY voiceNoticesSilencedChanged)
    Q_PROPERTY(QString windowName READ windowName NOTIFY windowNameChanged)

public:
    static constexpr int kKeyFrameAttendeeLimit = 5;
    static constexpr int kRestartDelayMs = 3000;
    static constexpr int kKeyFrameDelayMs = 1000;

    enum class Notice { PausedStart, PausedResume, Started, Resumed, Stopped };
    Q_ENUM(Notice)

    explicit PresenterDisplayJava(QObject *parent = nullptr);
    // A share that the applet may still publish ends with the display: the
    // meeting screen it belonged to has gone, after a dropped connection too.
    ~PresenterDisplayJava() override;

    // Shared by every display and outliving it: a display made after a
    // reconnection starts from what the last one learnt.
    static double screenShareVersion;
    static QString screenShareFileType;

    void startScreenSharing();
    void stopScreenSharing() override;
    // The notice's sound, then its text.
    void giveNotice(Notice notice);
    // Plays a notice's sound, cutting off the one that plays, unless notices are silenced.
    void playMp3Sound(const QUrl &sound);
    void stopMp3Sound();

    static QString noticeText(Notice notice);
    static QUrl noticeSound(Notice notice);

    bool voiceNoticesSilenced() const;
    QString windowName() const { return m_windowName; }
    int screenSharingMode() const { return m_screenSharingMode; }
    bool requiresRestart() const { return m_blnRequiresRestart; }

    Q_INVOKABLE void toggleVoiceNotices();

Q_SIGNALS:
    void voiceNoticesSilencedChanged();
    void windowNameChanged();
    // The skin plays the notice's sound, stopping the one that plays.
    void playSound(const QUrl &sound);
    void stopSound();

private:
    void registerPageCallbacks();
    void init();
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
    void callStart(bool isPresenterStart);
    bool voiceNoticesOn() const;

    double m_realWidth = 1280;
    double m_realHeight = 1024;
    int m_connectionTries = 0;
    bool m_blnRequiresRestart = false;
    bool m_isFirstPauseOrUnpausedCall = true;
    int m_screenSharingMode = -1;
    QString m_windowName;
    QPointer<JavaPermissionArrow> m_permission;
    // The applet has been asked to share and has not stopped since.
    bool m_appletAsked = false;
    // Outlives the model, which goes before the meeting screen after a reconnection.
    std::shared_ptr<session::HostCommandHook> m_host;
    std::vector<device::Scheduler::TimerId> m_restarts;
};

} // namespace screenshare
