/*
 * Carries a participant from launch string to ended screen by reacting to the connection's signals
 * and to events on the model's message bus. The join screen's signal leads through main() to
 * startMeeting(), which wires the connection. A successful status then leads either to a speed
 * test or straight to onConnectSuccess(), which makes the managers before the meeting screen is
 * built. A dropped line swaps the shared model for a fresh one, so the bus listeners must be put
 * on again and the screen rebuilt. Two flags steer this: m_awaitingBandwidth holds the first
 * managers back, and _wasInit lets later connections skip the test.
 */
#include "app/Velmora.h"

#include "app/LoginScreen.h"
#include "app/MeetingLoader.h"
#include "meeting/MeetingModule.h"
#include "platform/device/Browser.h"
#include "platform/device/LocalStore.h"
#include "platform/device/Scheduler.h"
#include "session/BandwidthJudgement.h"
#include "session/Constants.h"
#include "session/Deployment.h"
#include "session/KissMetrics.h"
#include "session/LocalSharedObjectManager.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/SettingsManager.h"
#include "session/SharedObjectManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using session::PL_ModelLocator;

namespace app {

namespace {

const QString kCategory = u"Velmora"_s;
// These two entries are written and cleared as a pair, except that onDeactivateApp() renews the
// date alone. OnApplicationInvoke() needs both to reuse a launch string.
const QString kLastMeetingParams = u"lastMeetingParams"_s;
const QString kLastMeetingDate = u"lastMeetingDate"_s;

void log(const QString &message) { session::LogManager::infoLog(message, kCategory); }

} // namespace

Velmora::Velmora(device::Scheduler &scheduler, MeetingLoader &meeting, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_meeting(meeting), m_toolTips(scheduler)
{
    // Both layers are registered before the join screen is built below, so that screen can already
    // find them through main().
    controls::PopUpLayer::setMain(&m_popUps);
    controls::ToolTipManager::setMain(&m_toolTips);
    // The upload bar stays hidden until the download test has ended; onDownloadTestComplete()
    // shows it.
    m_upload.setVisible(false);

    // Pre-initialisation: the store, the trip to the background, the screen
    // kept awake (by the caller, which owns the desktop's session bus).
    PL_ModelLocator &m = model();
    m.setMainLocalSharedObjectManager(new session::LocalSharedObjectManager(
        m, device::LocalStore::open(session::LocalSharedObjectManager::STORE_NAME.toString())));
    // Each change to a state other than active counts, so losing the focus renews the stored date
    // just as going to the background does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            onDeactivateApp();
    });

    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [] {
        log(QGuiApplication::inputMethod()->isVisible() ? u"application1_softKeyboardActivatingHandler"_s
                                                        : u"application1_softKeyboardActivateHandler"_s);
    });
    log(u"myApplicationComplete()"_s);

    // "Login" is applied: the join screen is built.
    m_login = std::make_unique<LoginScreen>(m, m_scheduler);
    connect(m_login.get(), &LoginScreen::onLoggedIn, this, &Velmora::main);
}

Velmora::~Velmora()
{
    // The registration is cleared only while it still points at this object's own layer; one that
    // has since been set by somebody else is left in place.
    if (controls::PopUpLayer::main() == &m_popUps)
        controls::PopUpLayer::setMain(nullptr);
    if (controls::ToolTipManager::main() == &m_toolTips)
        controls::ToolTipManager::setMain(nullptr);
}

// Looked up on each call rather than kept in a member: onDisconnected() replaces the model, and a
// stored reference would stay with the old one.
PL_ModelLocator &Velmora::model() const { return *PL_ModelLocator::getInstance(); }

// Gives null when the model holds no connection, or one of another class, so callers test the
// result before they use it.
session::PL_NetConnection *Velmora::connection() const
{
    return qobject_cast<session::PL_NetConnection *>(model().plNetConnection());
}

void Velmora::setState(State state)
{
    // Setting the current state again does nothing: no pop-ups are closed and no signal goes out.
    // Code that must run again in the same state, as in setConnectedState(), has to be called
    // directly.
    if (state == m_state)
        return;
    m_state = state;
    // The locked, error and ended screens are what the participant must see:
    // nothing the meeting left open (its dialogs, a message) stays over them.
    if (state == State::Locked || state == State::Error || state == State::Ended) {
        m_popUps.closeAll();
        // The meeting screen is out of sight there; what opens over these screens takes touch.
        setMeetingInert(false);
    }
    Q_EMIT stateChanged();
    if (state != State::Login && m_login) {
        // The join screen goes away once the application leaves "Login" (its
        // skin has gone with the state change).
        m_login.release()->deleteLater();
        Q_EMIT loginScreenChanged();
    }
}

// A string given at launch wins over the remembered one. Without one, the stored string is used if
// it is recent enough, and otherwise the stored pair is wiped.
void Velmora::OnApplicationInvoke(const QStringList &arguments)
{
    device::LocalStore &store = *model().plLocalSharedObject();
    QString candidate;
    bool usable = false;
    if (!arguments.isEmpty()) {
        candidate = arguments.first();
        usable = true;
    } else {
        const amf::Value stored = store.value(kLastMeetingParams);
        const amf::Value date = store.value(kLastMeetingDate);
        const qint64 now = m_scheduler.currentDateTime().toMSecsSinceEpoch();
        // The limit is exclusive. With a date stored at 12:00:00, a launch at 12:19:59 gives
        // 1,199,000 ms and reuses the string; at 12:20:00 the difference is 1,200,000 ms, which is
        // no longer below the limit.
        usable = date.isDate() && !stored.isMissing() && now - qint64(date.dateValue()) < kLaunchStringLifetimeMs;
        candidate = stored.isString() ? stored.stringValue() : QString();
        if (!usable)
            clearMobileStoredParams();
    }
    // The tests run from left to right, so the model is handed the candidate only when it is not
    // empty, is still usable and no meeting is on screen. A string that the model turns down is
    // not remembered.
    if (candidate.isEmpty() || !usable || m_state == State::Connected ||
        !model().rootVariableVO()->InitializeMeetingParameters(candidate))
        return;
    store.setValue(kLastMeetingParams, candidate);
    // Reusing a remembered string stores a new date as well, so the 20 minutes start again with
    // each successful launch.
    store.setValue(kLastMeetingDate, amf::Value::date(double(m_scheduler.currentDateTime().toMSecsSinceEpoch())));
    store.flush();
}

// Nulls are written over both entries. A null is not a date, so the next launch without an
// argument finds nothing to reuse.
void Velmora::clearMobileStoredParams()
{
    device::LocalStore &store = *model().plLocalSharedObject();
    store.setValue(kLastMeetingParams, amf::Value::null());
    store.setValue(kLastMeetingDate, amf::Value::null());
    store.flush();
}

// Renews the date alone, so the reuse window counts from the moment the participant left the
// client, not from its start. After clearMobileStoredParams() this leaves a date without a string;
// OnApplicationInvoke() then has an empty candidate and gives up.
void Velmora::onDeactivateApp()
{
    device::LocalStore &store = *model().plLocalSharedObject();
    store.setValue(kLastMeetingDate, amf::Value::date(double(m_scheduler.currentDateTime().toMSecsSinceEpoch())));
    store.flush();
}

void Velmora::main()
{
    // The meeting library has normally loaded while the participant signed in.
    m_meeting.whenLoaded(
        this,
        [this](meeting::MeetingModule &module) { startMeeting(module); },
        [this](const QString &reason) { onMeetingUnavailable(reason); });
}

// m_module stays null on this path, and pressRetry() relies on that to ask for the library again
// instead of connecting.
void Velmora::onMeetingUnavailable(const QString &reason)
{
    log(u"the meeting library is missing: "_s + reason);
    m_errorText = tr("This installation of Velmora is incomplete: its meeting library could not be loaded. "
                     "Please reinstall Velmora.");
    Q_EMIT textsChanged();
    setState(State::Error);
}

void Velmora::startMeeting(meeting::MeetingModule &module)
{
    // Set before anything else, because onConnectSuccess() and loadConnectedApplication() take the
    // cameras, the managers and the shell from it.
    m_module = &module;
    PL_ModelLocator &m = model();
    m.setMainAppContainer(this);
    m_connecting.setLabel(tr("Starting up..."));

    session::LogManager::createLog();
    const session::PL_RootVariableVO &root = *m.rootVariableVO();
    log(u"main()"_s);
    log(u"AttendeeID: "_s + amf::numberToString(root.pl_al()));
    log(u"ScreenName: "_s + root.screenName());
    log(u"E-Mail: "_s + root.em());

    // The brand mark of the connecting screens.
    m_brand = root.showHaldenLogo() ? Brand::Kestova : root.showSandrelLogo() ? Brand::Sandrel : Brand::Velmora;
    Q_EMIT brandChanged();

    m.setNetConnectionHandler(new session::NetConnectionEventHandler(m));
    auto *nc = new session::PL_NetConnection(m_scheduler, this);
    m.setPlNetConnection(nc);
    // The signals and the bus listeners are all connected before connectToServer() is called, so
    // that no early outcome is missed.
    connect(nc, &session::PL_NetConnection::netStatus, this, &Velmora::onNetStatus);
    connect(nc, &session::PL_NetConnection::connectFail, this, &Velmora::onConnectFailed);
    connect(nc, &session::PL_NetConnection::disconnectResult, this, &Velmora::onDisconnected);
    connect(nc, &session::PL_NetConnection::connectRejected, this, &Velmora::onRejected);
    module.followRecordingNotices(nc->client());
    listenOnCurrentBus();

    if (!root.isRecordingPlayback()) {
        connectToServer();
        return;
    }
    // A recording has no server to wait for, so the steps that a connection would trigger are run
    // here by hand and in the same order: the managers first, then the meeting screen, then the
    // playback itself.
    onConnectSuccess();
    setConnectedState();
    m.messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::MAKE_VIEWER_SCREEN, true));
    // The script server is the deployment's, unless the host named one.
    if (m.rootVariableVO()->commandsServer().isEmpty())
        m.rootVariableVO()->setCommandsServer(session::Deployment::current().scriptHost);
    module.startPlayback(m);
}

// The bus belongs to the model, so these listeners go with it. This is called once when the
// meeting starts and again after each reset of the model; without the second call, neither the end
// of the meeting nor a speed test result would arrive after a reconnection.
void Velmora::listenOnCurrentBus()
{
    session::MessageTarget &bus = *model().messageTarget();
    const auto onEnd = [this](const session::BusEvent &e) { onEndOfMeeting(e); };
    bus.listen(session::EndOfMeetingEvent::KICKED_FROM_MEETING, this, onEnd);
    bus.listen(session::EndOfMeetingEvent::END_OF_MEETING, this, onEnd);
    bus.listen(MeetingEvent::BANDWIDTH_DOWNLOAD_TEST_COMPLETE, this, [this](const session::BusEvent &) {
        onDownloadTestComplete();
    });
    bus.listen(MeetingEvent::BANDWIDTH_UPLOAD_TEST_COMPLETE, this, [this](const session::BusEvent &) {
        onUploadTestComplete();
    });
}

void Velmora::connectToServer()
{
    PL_ModelLocator &m = model();
    session::User &user = *m.currentUser();
    const auto *store = qobject_cast<session::LocalSharedObjectManager *>(m.mainLocalSharedObjectManager());
    // Later tests override earlier ones: the priority gives presenter or audience, the locally
    // stored presenter flag can raise audience to presenter, and the recording app overrides both.
    // A presenter by priority in a recording app thus connects as USER_TYPE_RECORDING_APP.
    int userType = user.priority() == session::PL_Constants::PRIORITY_PRESENTER
        ? session::PL_Constants::USER_TYPE_PRESENTER
        : session::PL_Constants::USER_TYPE_AUDIENCE;
    if (store && store->getLocalIsPresenter())
        userType = session::PL_Constants::USER_TYPE_PRESENTER;
    if (m.rootVariableVO()->isRecordingApp())
        userType = session::PL_Constants::USER_TYPE_RECORDING_APP;
    user.setUserType(userType);
    user.setDeviceType(session::UserDeviceType::DEVICE_ANDROID_TABLET.toString());
    user.setHasSelectedPhone(true);

    setState(State::Connecting);
    if (session::PL_NetConnection *nc = connection()) {
        // The count starts at zero again, so a retry pressed by the participant gets its full
        // number of attempts.
        nc->setNumConnectionRetries(0);
        nc->connectToServer();
    }
    m_connecting.setLabel(tr("Connecting, please wait..."));
}

// Only a rejection uses serverText. A code not listed here is returned as it stands, so the screen
// still shows something for it.
QString Velmora::statusText(const QString &code, const QString &serverText)
{
    using Codes = session::NetConnectionCodes;
    if (code == Codes::CONNECT_APP_SHUTDOWN)
        return tr("Could not connect because the application is shutting down");
    if (code == Codes::CONNECT_CLOSED)
        return tr("The connection was closed");
    if (code == Codes::CONNECT_FAILED)
        return tr("Could not connect to the server");
    if (code == Codes::CONNECT_IDLE_TIME_OUT)
        return tr("You were disconnected because you've been idle for too long");
    if (code == Codes::CONNECT_INVALID_APP)
        return tr("Could not connect to the specified application");
    if (code == Codes::CONNECT_REJECTED)
        return serverText;
    if (code == Codes::CONNECT_SUCCESS)
        return tr("Successfully connected.");
    return code;
}

void Velmora::onNetStatus(const amf::Value &info)
{
    const QString code = info[u"code"].toString();
    // A rejection's own words come in its application object, else in its description.
    const amf::Value application = info[u"application"];
    // The application object can take three forms: missing, where the description is used; a
    // container, where its message is used; or a plain value, which is turned into text itself.
    const QString serverText = application.isMissing() ? info[u"description"].stringValue()
        : application.isContainer()                    ? application[u"message"].stringValue()
                                                       : application.toString();
    const QString text = statusText(code, serverText);
    const bool success = code == session::NetConnectionCodes::CONNECT_SUCCESS;

    // The search is case-sensitive: "the room is locked" leads to the locked screen here, while
    // "Locked" does not match.
    if (code == session::NetConnectionCodes::CONNECT_REJECTED && text.contains(u"locked"_s))
        setState(State::Locked);
    if (success) {
        // The recorder and reconnections do not wait for a measurement: both speeds get the fixed
        // figure 1000 and the managers are made at once. Otherwise the managers wait until the
        // test ends.
        if (model().rootVariableVO()->isRecordingApp() || _wasInit) {
            model().setDownloadBandwidth(1000);
            model().setUploadBandwidth(1000);
            onConnectSuccess();
        } else {
            m_awaitingBandwidth = true;
            setState(State::BandwidthTest);
            m_download.setProgress(0, 10);
            m_download.setLabel(tr("Testing your download speed..."));
        }
    }
    // Skipped once the speed test has taken over the screen, since the state is then
    // BandwidthTest.
    if (m_state == State::Connecting) {
        const session::PL_NetConnection *nc = connection();
        // The status text is filled in last, so a "%1" that a server might send inside it is not
        // taken for the place of another argument.
        m_connecting.setLabel(tr("Connection attempt %1 of %2: %3")
                                  .arg(nc ? nc->numConnectionRetries() : 0)
                                  .arg(session::PL_NetConnection::MAX_CONNECTION_RETRIES)
                                  .arg(text));
    }
    if (success)
        m_connecting.setLabel(tr("Successfully connected."));
}

void Velmora::onDownloadTestComplete()
{
    const auto grade = session::BandwidthJudgement::judgeDownloadBandwidth();
    m_download.setProgress(10, 10);
    m_download.setLabel(tr("Download speed: ") + amf::numberToString(model().downloadBandwidth()) + u"Kbps - "_s +
                        grade.summary);
    m_upload.setVisible(true);
    m_upload.setProgress(0, 10);
    m_upload.setLabel(tr("Testing your upload speed..."));
    // Hides a button left from an earlier test; onUploadTestComplete() decides afresh whether it
    // is needed.
    m_continueVisible = false;
    Q_EMIT textsChanged();
}

void Velmora::onUploadTestComplete()
{
    const auto download = session::BandwidthJudgement::judgeDownloadBandwidth();
    const auto upload = session::BandwidthJudgement::judgeUploadBandwidth();
    m_upload.setProgress(10, 10);
    m_upload.setLabel(tr("Upload speed: ") + amf::numberToString(model().uploadBandwidth()) + u"Kbps - "_s +
                      upload.summary);
    m_bandwidthDetails =
        session::BandwidthJudgement::getUnifiedBandwidthJudgementDescription(download.value, upload.value);
    // Reported for each measured connection, which is why it stands before the early return for
    // reconnections.
    model().hostCommand(u"onUserBandwidth"_s,
                        {amf::Value(model().downloadBandwidth()), amf::Value(model().uploadBandwidth())});
    // The server measures every connection, but only the first one waits for
    // the result: a reconnection or the recorder instance has made the
    // meeting's managers already, and a second set would take the main shared
    // object from the first (whose release then unsubscribes this client).
    if (!m_awaitingBandwidth) {
        Q_EMIT textsChanged();
        return;
    }
    // One result above 2 is enough to wait for the participant: download 3 with upload 1 shows the
    // button, while 2 and 2 goes on by itself after two seconds.
    if (download.value > 2 || upload.value > 2)
        m_continueVisible = true;
    else
        m_scheduler.after(this, 2000, [this] {
            // Tested again when the timer fires, because a line that dropped in the meantime has
            // cleared the flag, and the reconnection then makes the managers itself.
            if (m_awaitingBandwidth)
                onConnectSuccess();
        });
    Q_EMIT textsChanged();
}

// onConnectSuccess() clears the flag, so a second press does nothing and no second set of managers
// is made.
void Velmora::pressContinueAfterBandwidth()
{
    if (m_awaitingBandwidth)
        onConnectSuccess();
}

// Needs startMeeting() to have set m_module. It fills the current model with its managers but does
// not show the meeting; that waits for the CONNECT event.
void Velmora::onConnectSuccess()
{
    log(u"onConnectSuccess"_s);
    m_awaitingBandwidth = false;
    PL_ModelLocator &m = model();
    if (!m.rootVariableVO()->isRecordingPlayback())
        m.hostCommand(u"setAppletProtocol"_s, {amf::Value(connection() ? connection()->protocol() : QString())});
    m.setMainSharedObjectManager(new session::SharedObjectManager());
    m.setMainSettingsManager(new session::SettingsManager(m_module->cameras()));
    m_module->addMeetingManagers(m);
    // The listener sits on the current model's bus, so each reconnection registers it again on the
    // fresh one.
    m.messageTarget()->listen(MeetingEvent::CONNECT, this, [this](const session::BusEvent &) { setConnectedState(); });
}

// On a reconnection the state is still Connected and setState() would do nothing, yet the screen
// must be rebuilt on the new model. The loading is therefore called in both cases.
void Velmora::setConnectedState()
{
    if (m_state != State::Connected) {
        setState(State::Connected);
        loadConnectedApplication();
    } else {
        loadConnectedApplication();
    }
}

// Builds the meeting screen, or replaces the one that a dropped line left on view. The old shell
// is let go first, then touch is allowed again, and the new shell is announced last.
void Velmora::loadConnectedApplication()
{
    if (m_shell) {
        unloadConnectedApplication();
        // What the old meeting opened over the screen (its dialogs, its
        // messages) speaks to the meeting that has gone: nothing of it may
        // stay over the new one.
        m_popUps.closeAll();
    }
    if (!m_module)
        return;
    setMeetingInert(false);
    m_shell = m_module->makeShell([this] {
        clearMobileStoredParams();
        // The message is set before disconnectApp(), which supplies its own words only when none
        // are there.
        m_endMessage = tr("You have left the meeting.");
        Q_EMIT textsChanged();
        disconnectApp();
    });
    // The skin is stored before the signal below, because meetingHost and meetingSkin share that
    // one notification and are read together.
    m_shellSkin = m_module->shellSkin();
    model().setMyAppMain(m_shell.get());
    Q_EMIT meetingHostChanged();
    // The models that a reconnection replaced kept the old screen on view.
    // That screen and its skin go at their deferred deletes, and until then
    // their timers and bindings may still read those models: they go after.
    PL_ModelLocator::releasePreviousModelsLater();
}

// The member is emptied before the signal, so the view reads a null host and an empty skin address
// and can let go of the screen. The object itself goes later, from the event loop.
void Velmora::unloadConnectedApplication()
{
    model().setMyAppMain(nullptr);
    std::unique_ptr<QObject> old = std::move(m_shell);
    Q_EMIT meetingHostChanged();
    old.release()->deleteLater();
}

void Velmora::setMeetingInert(bool inert)
{
    if (inert == m_meetingInert)
        return;
    m_meetingInert = inert;
    Q_EMIT meetingInertChanged();
}

void Velmora::onConnectFailed(const amf::Value &info)
{
    const QString description = info[u"description"].toString();
    log(u"onConnectFailed: "_s + description);
    QString message = u"Could not reach the meeting's media server.\n"_s + description;
    const amf::Value application = info[u"application"];
    if (application.isContainer())
        message += u'\n' + application[u"message"].toString();
    log(u"onConnectFailed - errorMsg: "_s + message);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::DISCONNECT));
    // Forgotten so that the next launch without an argument does not go back to the meeting that
    // failed.
    clearMobileStoredParams();
    // The participant sees only the description, or a general sentence when it is empty; the
    // longer message built above goes to the log.
    m_errorText = description.isEmpty() ? tr("The meeting's server could not be reached.") : description;
    Q_EMIT textsChanged();
    setState(State::Error);
}

void Velmora::onRejected(const amf::Value &info)
{
    const amf::Value application = info[u"application"];
    // The text is stored and announced before the state changes, so the locked screen has its
    // words when it appears.
    m_lockedText = application.isContainer() ? application[u"message"].toString() : info[u"description"].toString();
    Q_EMIT textsChanged();
    setState(State::Locked);
}

// Sorts a closed line into three cases, in this order: the meeting is over, the participant was
// refused, or the line dropped and a reconnection will follow. Only the last replaces the model.
void Velmora::onDisconnected(const amf::Value &)
{
    log(u"onDisconnected"_s);
    // The meeting is over for this participant once the ended screen shows,
    // even when the server hung up before its status slot came.
    if (model().sessionStatusID() == session::SessionStatus::COMPLETED || m_state == State::Ended) {
        disconnectApp();
        return;
    }
    // A rejection closes the line too; only the locked screen's retry knocks again.
    if (m_state == State::Locked) {
        if (session::PL_NetConnection *nc = connection())
            nc->close();
        return;
    }
    _wasInit = true;
    // The reconnection makes the managers itself, without waiting for a result.
    m_awaitingBandwidth = false;
    // The old screen stays visible without taking touch. When the line drops before a meeting
    // screen exists, there is nothing to block and the flag stays false.
    setMeetingInert(m_shell != nullptr);
    PL_ModelLocator *fresh = PL_ModelLocator::resetModelAfterDisconnect();
    // The fresh model knows neither this object nor its listeners, so both are set right after the
    // reset, before a reconnection can send events.
    fresh->setMainAppContainer(this);
    listenOnCurrentBus();
    session::KissMetrics::recordEvent(session::KissMetricsEvents::DISCONNECTED_FROM_MEETING);
}

void Velmora::disconnectApp()
{
    log(u"disconnectApp"_s);
    if (session::PL_NetConnection *nc = connection())
        nc->close();
    // Closed here because the meeting was completed, the ended screen says so.
    if (m_endMessage.isEmpty()) {
        m_endMessage = meetingEndedText();
        Q_EMIT textsChanged();
    }
    setState(State::Ended);
}

void Velmora::onEndOfMeeting(const session::BusEvent &event)
{
    // The state comes first, so that if the server hangs up from here on, onDisconnected() takes
    // it for the end of the meeting and does not prepare a reconnection.
    setState(State::Ended);
    if (event.type() == session::EndOfMeetingEvent::KICKED_FROM_MEETING) {
        m_endMessage = event.eventData().toString();
    } else {
        m_endMessage = meetingEndedText();
        // Three outcomes: a web address opens in the browser, any other non-empty text is only
        // logged, and an empty one sends the host a command instead.
        const QString endUrl = model().endURL();
        // The end address comes from outside: only a web address reaches the browser.
        if (const auto address = device::webAddress(endUrl))
            model().browser().open(*address, u"_blank"_s);
        else if (!endUrl.isEmpty())
            log(u"not opening the end address, which is not on the web: "_s + endUrl);
        else
            model().hostCommand(u"returnToAccountManager"_s);
    }
    Q_EMIT textsChanged();
}

void Velmora::pressRetry()
{
    // Without the meeting library nothing was started: asking for it again says so again.
    if (!m_module) {
        main();
        return;
    }
    // The connection and module from startMeeting() are used again, so a retry does not wire the
    // signals a second time.
    connectToServer();
}

void Velmora::pressOpenMeetingPage()
{
    const session::PL_RootVariableVO &root = *model().rootVariableVO();
    // The page address is put together from the meeting's server and event key; if webAddress()
    // does not accept the result, the press has no effect.
    if (const auto address = device::webAddress(u"http://"_s + root.websrv() + u'/' + root.eventKey()))
        model().browser().open(*address, u"_blank"_s);
}

// Only passes the wish on; main.cpp connects this signal to the application's quit.
void Velmora::pressCloseApp() { Q_EMIT exitRequested(); }

} // namespace app
