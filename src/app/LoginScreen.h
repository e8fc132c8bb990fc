#pragma once

// The join screen: finds the meeting through the service's mobile web service
// from an event key, a meeting code or a pasted link, signs the participant in
// with name, e-mail address and, where the meeting asks for one, a password,
// hands the sign-in reply to the launch parameters, remembers the launch
// string, and raises onLoggedIn. Opened from a meeting link with everything
// known, it goes all the way by itself unless a password is needed.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace device {
class Scheduler;
}
namespace session {
class PL_ModelLocator;
struct Deployment;
} // namespace session
namespace web {
class SoapClient;
struct SoapResult;
} // namespace web

namespace app {

class LoginScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY viewStateChanged)
    Q_PROPERTY(bool animateChanges READ animateChanges NOTIFY viewStateChanged)
    Q_PROPERTY(QString eventKeyText READ eventKeyText WRITE setEventKeyText NOTIFY fieldsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool requiresPassword READ requiresPassword NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY meetingChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorsChanged)
    Q_PROPERTY(QString errorInvalidLogin READ errorInvalidLogin NOTIFY errorsChanged)

public:
    enum class ViewState { FindMeeting, Login, ErrorNoMeeting, ErrorInvalidLogin };
    Q_ENUM(ViewState)

    static constexpr QStringView kDescriptionPath = u"/ws/api/Mobile.asmx?wsdl";

    LoginScreen(session::PL_ModelLocator &model, device::Scheduler &scheduler, QObject *parent = nullptr);
    ~LoginScreen() override;

    // Runs once the screen exists: a known event key is looked up at once.
    void start();

    ViewState viewState() const { return m_state; }
    bool animateChanges() const { return m_animate; }
    QString eventKeyText() const { return m_eventKeyText; }
    QString username() const { return m_username; }
    QString email() const { return m_email; }
    QString password() const { return m_password; }
    void setEventKeyText(const QString &text);
    void setUsername(const QString &text);
    void setEmail(const QString &text);
    void setPassword(const QString &text);
    bool requiresPassword() const { return m_requiresPassword; }
    QString meetingTitle() const { return m_meetingTitle; }
    bool waiting() const { return m_waiting; }
    QString errorMessage() const { return m_errorMessage; }
    QString errorInvalidLogin() const { return m_errorInvalidLogin; }

    // The key that a typed text asks for: what follows its last "/".
    static QString parseEventKey(const QString &text);
    // The domain label a pasted link names, when it holds one of the service's web domains.
    static std::optional<QString> labelFromLink(const QString &text, const session::Deployment &deployment);

    // Gestures of the skin.
    Q_INVOKABLE void pressGo();
    Q_INVOKABLE void pressJoin();
    Q_INVOKABLE void pressErrorOK();
    Q_INVOKABLE void pressErrorInvalidLoginOK();
    // The Enter key in one of the fields: "username", "email" or "password".
    Q_INVOKABLE void enterPressed(const QString &field);

    web::SoapClient &soapClient();

Q_SIGNALS:
    void onLoggedIn();
    void viewStateChanged();
    void fieldsChanged();
    void meetingChanged();
    void waitingChanged();
    void errorsChanged();
    // The skin moves the keyboard focus to the named control.
    void focusRequested(const QString &name);

private:
    void setViewState(ViewState state, bool animate = true);
    void setWaiting(bool waiting);
    void findMeetingHelper();
    void descriptionLoaded();
    void serviceFailed(const QString &detail);
    void findMeetingResult(const web::SoapResult &reply);
    void validateLogin(const QString &eventKey, const QString &name, const QString &email, const QString &password);
    void validateLoginResult(const web::SoapResult &reply);
    void showNoMeeting(const QString &text);
    std::optional<QUrl> descriptionUrl() const;

    session::PL_ModelLocator &m_model;
    device::Scheduler &m_scheduler;
    std::unique_ptr<web::SoapClient> m_soap;
    ViewState m_state = ViewState::FindMeeting;
    bool m_animate = false;
    QString m_currentKey;
    QString m_eventKeyText;
    QString m_username;
    QString m_email;
    QString m_password;
    bool m_requiresPassword = false;
    QString m_meetingTitle;
    bool m_waiting = false;
    QString m_errorMessage;
    QString m_errorInvalidLogin;
    QUrl m_runtimeWSDL;
};

} // namespace app
