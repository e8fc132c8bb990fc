/*
 * Signs a participant in with two SOAP calls, FindMeeting and then ValidateLogin. start() and
 * pressGo() set m_currentKey and enter findMeetingHelper(), which makes the call if the service
 * description is loaded and otherwise loads it, to be entered again from descriptionLoaded(). The
 * meeting's reply leads either straight to validateLogin() or to the form, whose pressJoin() ends
 * in the same method. The launch parameters in the model are shared by all steps: their domain
 * label picks the host, and the sign-in reply is read back into them. Failed calls set a text and
 * one of the two error states.
 */
#include "app/LoginScreen.h"

#include "platform/device/LocalStore.h"
#include "platform/device/Scheduler.h"
#include "platform/web/EmailAddress.h"
#include "platform/web/SoapClient.h"
#include "session/Deployment.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString kCategory = u"LoginScreen"_s;

// A flag of the service counts only when it is exactly "True".
bool flag(const web::SoapResult &reply, const QString &name) { return reply.attribute(name) == u"True"; }

} // namespace

LoginScreen::LoginScreen(session::PL_ModelLocator &model, device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_model(model), m_scheduler(scheduler)
{
    m_errorMessage = tr("We could not find that meeting. Check the key or link and try again.");
    m_errorInvalidLogin = tr("We could not sign you in. Check your details and try again.");
}

LoginScreen::~LoginScreen() = default;

web::SoapClient &LoginScreen::soapClient()
{
    // Made at the first look-up: the network stack has nothing to do before
    // then, and the join screen comes up without waiting for it.
    if (!m_soap) {
        m_soap = std::make_unique<web::SoapClient>(m_scheduler);
        connect(m_soap.get(), &web::SoapClient::descriptionLoaded, this, &LoginScreen::descriptionLoaded);
        connect(m_soap.get(), &web::SoapClient::serviceFailed, this, &LoginScreen::serviceFailed);
    }
    return *m_soap;
}

void LoginScreen::start()
{
    // The launch string is read after the screen is made. Who it names fills
    // the sign-in fields, so that a meeting that asks for a password asks a
    // participant who came from a link for nothing else.
    const session::PL_RootVariableVO &root = *m_model.rootVariableVO();
    // Only empty fields are filled, so anything already typed wins over the launch string.
    if (m_username.isEmpty())
        setUsername(root.screenName());
    if (m_email.isEmpty())
        setEmail(root.em());
    const QString key = root.eventKey();
    if (key.isEmpty())
        return;
    // The launch key is taken as it stands, without parseEventKey(), so a "/" in it would be kept.
    m_currentKey = key;
    setEventKeyText(key);
    setViewState(ViewState::Login, false);
    findMeetingHelper();
}

void LoginScreen::setEventKeyText(const QString &text)
{
    // Emitting only on a real change keeps a field bound both ways from answering its own write.
    // The four field properties share fieldsChanged, so one emission makes the skin read them all
    // again.
    if (text == m_eventKeyText)
        return;
    m_eventKeyText = text;
    Q_EMIT fieldsChanged();
}

void LoginScreen::setUsername(const QString &text)
{
    if (text == m_username)
        return;
    m_username = text;
    Q_EMIT fieldsChanged();
}

void LoginScreen::setEmail(const QString &text)
{
    if (text == m_email)
        return;
    m_email = text;
    Q_EMIT fieldsChanged();
}

void LoginScreen::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    Q_EMIT fieldsChanged();
}

void LoginScreen::setViewState(ViewState state, bool animate)
{
    // Stored before the signal, because animateChanges is announced by viewStateChanged too and
    // handlers must already see the new value.
    m_animate = animate;
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT viewStateChanged();
}

void LoginScreen::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged();
}

QString LoginScreen::parseEventKey(const QString &text)
{
    // "host/join/1234" gives "1234", a text without "/" is the key itself, and one that ends in
    // "/" gives an empty key.
    const qsizetype slash = text.lastIndexOf(u'/');
    return slash < 0 ? text : text.mid(slash + 1);
}

std::optional<QString> LoginScreen::labelFromLink(const QString &text, const session::Deployment &deployment)
{
    // The first domain found in the text decides; if the stem is missing then, no further domain
    // is tried. With the stem "abc" and the domain "host.test", "//abc2.host.test/77" has its stem
    // at 2 and the next dot at 6, so the label is the four characters "abc2". Without a dot the
    // label runs to the end of the text.
    for (const QString &domain : deployment.webDomains) {
        if (!text.contains(domain))
            continue;
        const qsizetype start = text.indexOf(deployment.labelStem);
        if (start < 0)
            return std::nullopt;
        const qsizetype dot = text.indexOf(u'.', start);
        return text.mid(start, dot < 0 ? -1 : dot - start);
    }
    return std::nullopt;
}

std::optional<QUrl> LoginScreen::descriptionUrl() const
{
    // Only a configured label names a host: a link must not choose where the
    // participant's password goes.
    const auto host = session::Deployment::current().webHostForLabel(m_model.rootVariableVO()->mobileWSDLDomain());
    if (!host)
        return std::nullopt;
    return QUrl(u"https://"_s + *host + kDescriptionPath.toString());
}

void LoginScreen::pressGo()
{
    const QString text = m_eventKeyText.trimmed();
    if (text.isEmpty())
        return;
    // A bare key leaves the label from the launch or an earlier link in place. The label must be
    // set before the look-up, since descriptionUrl() reads it.
    if (const auto label = labelFromLink(text, session::Deployment::current()))
        m_model.rootVariableVO()->setMobileWSDLDomain(*label);
    m_currentKey = parseEventKey(text);
    findMeetingHelper();
}

void LoginScreen::findMeetingHelper()
{
    // When the description has to be loaded first, waiting stays on through the load and the call
    // that follows, until a result or a failure clears it.
    setWaiting(true);
    const auto url = descriptionUrl();
    if (!url) {
        setWaiting(false);
        showNoMeeting(tr("This meeting link belongs to a service this app is not set up for (\"%1\").")
                          .arg(m_model.rootVariableVO()->mobileWSDLDomain()));
        return;
    }
    m_runtimeWSDL = *url;
    // Being ready is not enough: a newly pasted link may have changed the label and with it the
    // host, and then the description of that host must be loaded before the call.
    if (soapClient().isReady() && soapClient().descriptionUrl() == m_runtimeWSDL) {
        session::LogManager::infoLog(u"FindMeeting " + m_currentKey, kCategory);
        soapClient().call(
            u"FindMeeting"_s,
            {m_currentKey},
            this,
            [this](const web::SoapResult &r) { findMeetingResult(r); },
            [this](const QString &fault) {
                setWaiting(false);
                showNoMeeting(tr("We could not look the meeting up: %1").arg(fault));
            });
    } else {
        soapClient().loadDescription(m_runtimeWSDL);
    }
}

void LoginScreen::descriptionLoaded()
{
    // Resumes the look-up with m_currentKey, so a reload asked for by pressErrorOK() repeats the
    // last look-up as well.
    if (soapClient().isReady())
        findMeetingHelper();
    if (m_state == ViewState::ErrorNoMeeting)
        setViewState(ViewState::FindMeeting);
}

void LoginScreen::serviceFailed(const QString &detail)
{
    setWaiting(false);
    showNoMeeting(tr("An error has occurred: ") + detail);
}

void LoginScreen::showNoMeeting(const QString &text)
{
    // The text is in place and announced before the state changes, so the error view opens with
    // the new message.
    m_errorMessage = text;
    Q_EMIT errorsChanged();
    setViewState(ViewState::ErrorNoMeeting);
}

void LoginScreen::findMeetingResult(const web::SoapResult &reply)
{
    setWaiting(false);
    if (!flag(reply, u"IsActive"_s)) {
        showNoMeeting(reply.attribute(u"Reason"_s));
        return;
    }
    m_requiresPassword = flag(reply, u"requiresPassword"_s);
    m_meetingTitle = reply.attribute(u"title"_s);
    Q_EMIT meetingChanged();
    session::PL_RootVariableVO &root = *m_model.rootVariableVO();
    // The key enters the launch parameters only once the service has reported the meeting active.
    root.setEventKey(m_currentKey);
    // With the participant known and no password wanted, the form is skipped and an empty password
    // is sent.
    if (root.hasInitiatializedUserVariables() && !m_requiresPassword)
        validateLogin(root.eventKey(), root.screenName(), root.em(), QString());
    else
        setViewState(ViewState::Login);
}

void LoginScreen::pressJoin()
{
    if (m_username.isEmpty() || m_email.isEmpty())
        return;
    session::PL_RootVariableVO &root = *m_model.rootVariableVO();
    // Name and address are stored before the address is checked, so they stay in the launch
    // parameters even if it is refused.
    root.setScreenName(m_username);
    root.setEm(m_email);
    if (!web::isValidEmailAddress(m_email)) {
        // The form stays usable: nothing is sent and the address can be mended.
        setWaiting(false);
        Q_EMIT focusRequested(u"email"_s);
        return;
    }
    if (!soapClient().isReady())
        return;
    validateLogin(m_currentKey, m_username, m_email, m_password);
}

void LoginScreen::validateLogin(const QString &eventKey, const QString &name, const QString &email,
                                const QString &password)
{
    setWaiting(true);
    // The log gets the event key only, not the name, address or password.
    session::LogManager::infoLog(u"ValidateLogin " + eventKey, kCategory);
    // The arguments are a plain list, so their order matters; the fourth is sent empty at every
    // sign-in. A refusal by the service arrives as a normal reply in validateLoginResult(), while
    // the second callback handles faults of the call.
    soapClient().call(
        u"ValidateLogin"_s,
        {eventKey, name, email, QString(), password},
        this,
        [this](const web::SoapResult &r) { validateLoginResult(r); },
        [this](const QString &fault) {
            setWaiting(false);
            m_errorInvalidLogin = tr("We could not sign you in: %1").arg(fault);
            Q_EMIT errorsChanged();
            setViewState(ViewState::ErrorInvalidLogin);
        });
}

void LoginScreen::validateLoginResult(const web::SoapResult &reply)
{
    setWaiting(false);
    if (!flag(reply, u"IsLoggedIn"_s)) {
        m_errorInvalidLogin = reply.attribute(u"Reason"_s);
        Q_EMIT errorsChanged();
        setViewState(ViewState::ErrorInvalidLogin);
        return;
    }
    session::PL_RootVariableVO &root = *m_model.rootVariableVO();
    if (!root.InitializeParametersFromXML(session::PL_RootVariableVO::rootAttributes(reply.xml))) {
        m_errorInvalidLogin = tr("Something went wrong... please contact Support.");
        Q_EMIT errorsChanged();
        setViewState(ViewState::ErrorInvalidLogin);
        return;
    }
    // Reached only after the reply was accepted, so a failed sign-in leaves the last remembered
    // meeting untouched. The date is kept in milliseconds since the epoch, and the store is
    // flushed before listeners of onLoggedIn run.
    device::LocalStore &store = *m_model.plLocalSharedObject();
    store.setValue(u"lastMeetingParams"_s, root.serializeStartupRootVariables());
    store.setValue(u"lastMeetingDate"_s, amf::Value::date(double(m_scheduler.currentDateTime().toMSecsSinceEpoch())));
    store.flush();
    Q_EMIT onLoggedIn();
}

void LoginScreen::pressErrorOK()
{
    setViewState(ViewState::Login);
    if (soapClient().isReady() || m_runtimeWSDL.isEmpty()) {
        // Another key can be entered; with no description to retry (an
        // unknown deployment) there is nothing else to wait for.
        setViewState(ViewState::FindMeeting);
    } else {
        // The screen rests at Login while the load is tried again.
        soapClient().loadDescription(m_runtimeWSDL);
    }
}

// Fields and meeting are kept, so the participant can correct an entry and join again.
void LoginScreen::pressErrorInvalidLoginOK() { setViewState(ViewState::Login); }

void LoginScreen::enterPressed(const QString &field)
{
    // Enter only moves the focus along and never submits; the password field is passed over when
    // the meeting needs none. Other names are ignored.
    if (field == u"username")
        Q_EMIT focusRequested(u"email"_s);
    else if (field == u"email")
        Q_EMIT focusRequested(m_requiresPassword ? u"password"_s : u"btnJoinTheMeeting"_s);
    else if (field == u"password")
        Q_EMIT focusRequested(u"btnJoinTheMeeting"_s);
}

} // namespace app
