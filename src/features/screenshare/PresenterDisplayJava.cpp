/*
 * Drives a share by commands to the hosting page and follows it by the page's callbacks, so a
 * start is complete only when a status text comes back. The share button opens the options dialog,
 * after a plug-in check if no plug-in is known yet, and the chosen settings lead to
 * startScreenSharing(). Status reports then move the view to sharing or back. The model's starting
 * and sharing flags decide whether a stop has to tell the server, and the connection counter tells
 * an awaited success from a stray one.
 */
#include "PresenterDisplayJava.h"

#include "CaptureMessages.h"
#include "JavaPermissionArrow.h"
#include "controls/CustomAlert.h"
#include "platform/device/HostBridge.h"
#include "platform/device/LocalStore.h"
#include "session/KissMetrics.h"
#include "session/LocalSharedObjectManager.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

const QString category = u"PresenterDisplayJava"_s;
using session::BusEvent;
using session::KissMetricsEvents;
using session::MeetingEvent;

const QString kVoiceKey = session::LocalSharedObjectManager::SCREEN_SHARING_VOICE_NOTIFICATIONS.toString();

amf::Value slot(session::PL_ModelLocator *model, QStringView name)
{
    auto *slots = qobject_cast<session::SharedSlots *>(model->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

} // namespace

// Version 2 holds until the first status report. The file type stays null until a plug-in answer
// or a status report brings one, and while it is null callStart() sends an AMF null in its place.
double PresenterDisplayJava::screenShareVersion = 2;
QString PresenterDisplayJava::screenShareFileType;

// m_host can be taken from m_model here because the base class, which sets m_model, is constructed
// first.
PresenterDisplayJava::PresenterDisplayJava(QObject *parent)
    : PresenterDisplay(category, parent), m_host(m_model->hostCommandHook())
{
    setObjectName(u"presenterDisplayJava"_s);
    // The content panel's hooks first.
    creationComplete();
    auto *bus = m_model->messageTarget();

    registerPageCallbacks();
    listenForStop();
    bus->listen(MeetingEvent::ON_BUTTON_SCREENSHARE, this, [this](const BusEvent &) { shareButton(); });
    bus->listen(MeetingEvent::ON_SCREEN_SHARE_SETTINGS, this, [this](const BusEvent &event) {
        settingsChosen(event.eventData());
    });
    // A decoder can't begin in the middle of a stream without a key frame, so recording changes
    // and new attendees ask for one.
    bus->listen(MeetingEvent::IS_RECORDING, this, [this](const BusEvent &) { forceKeyFrameLater(); });
    bus->listen(MeetingEvent::ATTENDEE_ADDED, this, [this](const BusEvent &event) {
        const amf::Value &rows = event.eventData();
        // An event without data asks for nothing. With the limit of 5, a value of 5 still asks for
        // a key frame and 6 does not.
        if (!rows.isMissing() && rows.toNumber() <= kKeyFrameAttendeeLimit)
            forceKeyFrameLater();
    });
    listenForShareOnAndOtherContent();
    // This comes last because init() sends a command to the page, and the callbacks and listeners
    // must be in place for whatever it answers.
    init();
}

PresenterDisplayJava::~PresenterDisplayJava()
{
    // stopScreenSharing() clears m_appletAsked, so a share that was stopped that way gets no
    // second command from here.
    if (m_appletAsked && m_host)
        m_host->command(u"stopScreenShare"_s, {u"stopScreenShare"_s});
}

void PresenterDisplayJava::registerPageCallbacks()
{
    device::HostBridge &page = m_model->hostBridge();
    page.addCallback(u"Plugin_frameRate"_s, this, [this](const amf::Value &rate) {
        m_model->hostCommand(u"setFrameRate"_s, {rate.toNumber()});
    });
    // The page can begin the exchange again at any time: the view drops to NO_COMPONENT and
    // makePresenter is sent once more.
    page.addCallback(u"Plugin_init"_s, this, [this](const amf::Value &) { init(); });
    page.addCallback(u"Plugin_onStarting"_s, this, [this](const amf::Value &) {
        // The flag is set here as well as in startScreenSharing(), so that a stop during this
        // phase reaches the server even if the start was not asked for by this class.
        m_model->setIsStartingScreenSharing(true);
        enterInitializing();
    });
    page.addCallback(u"Plugin_onStatus"_s, this, [this](const amf::Value &text) { statusReport(text.toString()); });
    page.addCallback(
        u"JavaSystemTest_Status"_s, this, [this](const amf::Value &text) { systemTestStatus(text.toString()); });
    page.addCallback(
        u"Plugin_resultHasPlugin"_s, this, [this](const amf::Value &text) { hasPluginAnswer(text.toString()); });
    page.addCallback(
        u"Plugin_resultScreenSize"_s, this, [this](const amf::Value &text) { screenSizeAnswer(text.toString()); });
    page.addCallback(u"Plugin_SetCaptureOptions"_s, this, [this](const amf::Value &text) {
        const CaptureOptions options = CaptureOptions::parse(text.toString());
        // The mode is stored silently, while the window name is a property and signals when it
        // differs.
        m_screenSharingMode = options.mode;
        if (options.windowName != m_windowName) {
            m_windowName = options.windowName;
            Q_EMIT windowNameChanged();
        }
    });
    // A cancelled choice changes nothing here.
    page.addCallback(u"Plugin_CancelCaptureOptions"_s, this, [](const amf::Value &) {});
    page.addCallback(u"Plugin_setQuality"_s, this, [this](const amf::Value &quality) {
        m_model->hostCommand(u"setQuality"_s, {quality.toNumber()});
    });
    page.addCallback(u"AppletPaused"_s, this, [this](const amf::Value &) {
        // A pause does not clear the flag; the first unpause does. Pause, unpause, pause, unpause
        // therefore give PausedStart, Started, PausedResume and Resumed.
        giveNotice(m_isFirstPauseOrUnpausedCall ? Notice::PausedStart : Notice::PausedResume);
    });
    page.addCallback(u"AppletUnpaused"_s, this, [this](const amf::Value &) {
        if (m_isFirstPauseOrUnpausedCall) {
            m_isFirstPauseOrUnpausedCall = false;
            giveNotice(Notice::Started);
        } else {
            giveNotice(Notice::Resumed);
        }
    });
}

void PresenterDisplayJava::init()
{
    // The view stays in NO_COMPONENT until a plug-in answer or another report from the page moves
    // it on.
    setState(State::NO_COMPONENT);
    m_model->hostCommand(u"makePresenter"_s);
}

void PresenterDisplayJava::systemTestStatus(const QString &status)
{
    session::LogManager::infoLog(u"system test: "_s + status, category);
    // Without a usable applet the view falls back to NO_COMPONENT, while the two results below are
    // only stored. Any other text leaves the stored status as it was, but the event at the end
    // goes out in each case.
    if (status == JavaStatus::NOT_FOUND || status == JavaStatus::OUT_OF_DATE) {
        m_model->setSystemTestJavaStatus(status);
        setState(State::NO_COMPONENT);
    } else if (status == JavaStatus::NOT_ALLOWED || status == JavaStatus::PASS) {
        m_model->setSystemTestJavaStatus(status);
    }
    m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_JAVA_SYSTEM_TEST_STATUS));
}

void PresenterDisplayJava::shareButton()
{
    m_model->setClickedToStartSharingScreenEver(true);
    // A known plug-in makes the button a plain toggle. Otherwise the last system test result
    // decides between offering the installation and loading the applet.
    if (m_model->hasScreenSharingPlugin()) {
        toggle();
        return;
    }
    const QString status = m_model->systemTestJavaStatus();
    if (status == JavaStatus::NOT_FOUND || status == JavaStatus::OUT_OF_DATE) {
        session::KissMetrics::recordEvent(status == JavaStatus::NOT_FOUND
                                              ? KissMetricsEvents::SCREEN_SHARING_JAVA_NOT_FOUND
                                              : KissMetricsEvents::SCREEN_SHARING_JAVA_OUT_OF_DATE);
        m_model->setIsLoadingScreenSharing(false);
        m_model->hostBridge().callPage(u"InstallPlugin_new"_s, {true});
    } else if (status == JavaStatus::NOT_ALLOWED || status == JavaStatus::PASS) {
        if (status == JavaStatus::NOT_ALLOWED)
            session::KissMetrics::recordEvent(KissMetricsEvents::SCREEN_SHARING_JAVA_NOT_ALLOWED);
        // Remembers the press until the plug-in answers, so that hasPluginAnswer() can open the
        // options without a second press. It must be set before getHasPlugin is sent, or a quick
        // answer would miss it.
        m_model->setClickedToStartSharing(true);
        m_model->hostCommand(u"loadScreenSharingPlugin_swfClick"_s);
        m_model->setIsLoadingScreenSharing(true);
        m_model->hostCommand(u"getHasPlugin"_s, {u"getHasPlugin"_s});
    }
}

void PresenterDisplayJava::toggle()
{
    if (!m_model->isScreenShareOn()) {
        // Both callers come here only with the plug-in present, so an arrow still pointing at the
        // permission prompt has served its purpose.
        JavaPermissionArrow::close(m_permission);
        showScreenSharingOptions();
    } else {
        stopScreenSharing();
    }
}

void PresenterDisplayJava::hasPluginAnswer(const QString &text)
{
    session::LogManager::infoLog(u"has plug-in: "_s + text, category);
    const HasPluginAnswer answer = HasPluginAnswer::parse(text);
    screenShareFileType = answer.fileType;
    // Either answer ends the loading phase, so this comes before the branch.
    m_model->setIsLoadingScreenSharing(false);
    if (!answer.present) {
        // Recording NOT_ALLOWED sends the next press of the share button down the path that loads
        // the applet and asks again. The remembered press is not cleared here, so a later positive
        // answer still opens the options.
        m_model->setSystemTestJavaStatus(JavaStatus::NOT_ALLOWED.toString());
        m_model->setHasScreenSharingPlugin(false);
        m_permission = JavaPermissionArrow::open();
        setState(State::NO_COMPONENT);
        return;
    }
    m_model->setHasScreenSharingPlugin(true);
    setState(State::NOT_SHARING);
    m_model->hostCommand(u"getScreenSize"_s, {u"getScreenSize"_s});
    if (m_model->clickedToStartSharing()) {
        toggle();
        // Used up once, so that a further plug-in answer without a new press does not toggle the
        // share.
        m_model->setClickedToStartSharing(false);
    }
}

void PresenterDisplayJava::screenSizeAnswer(const QString &text)
{
    const CaptureScreenSize size = CaptureScreenSize::parse(text);
    // The size goes to the server with the next callStart(); until an answer comes, 1280 x 1024
    // stands in.
    m_realWidth = size.width;
    m_realHeight = size.height;
    session::LogManager::infoLog(u"screen size: "_s + text, category);
}

void PresenterDisplayJava::settingsChosen(const amf::Value &settings)
{
    // The settings have to reach the page before the start command does, since that command does
    // not carry them.
    m_model->hostBridge().callPage(
        u"setCaptureSettings"_s,
        {settings[u"monitor"].toNumber(), settings[u"applicationName"].toString(), settings[u"quality"].toNumber()});
    startScreenSharing();
}

void PresenterDisplayJava::startScreenSharing()
{
    // For mp4 the view waits for Plugin_onStarting before it shows the initializing state. Every
    // other type, an unknown one included, shows it at once.
    if (screenShareFileType != u"mp4")
        enterInitializing();
    const QString argument = startArgument(m_model->isRecording(),
                                           slot(m_model, MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED).toNumber());
    // A value above zero means that a connection is awaited. statusReport() relies on it to accept
    // the success, and going on air or stopping sets it back to zero.
    m_connectionTries = 1;
    m_appletAsked = true;
    m_model->setIsStartingScreenSharing(true);
    // Once the applet has reported that it requires a restart, the other command is used until a
    // connection succeeds and clears the flag.
    m_model->hostCommand(m_blnRequiresRestart ? u"startScreenShareAfterSelectedOptions"_s : u"startScreenShare"_s,
                         {argument});
}

void PresenterDisplayJava::enterInitializing()
{
    // Both startScreenSharing() and Plugin_onStarting lead here. The second arrival returns, so
    // the server is not told twice about one start.
    if (state() == State::INITIALIZING)
        return;
    setState(State::INITIALIZING);
    session::LogManager::infoLog(u"initializing; sharing %1, screen %2 x %3"_s.arg(m_model->isScreenSharing())
                                     .arg(m_realWidth)
                                     .arg(m_realHeight),
                                 category);
    if (!m_model->isScreenSharing())
        callStart(false);
}

// A share that succeeds normally sends this record twice: with isPresenterStart false while
// initializing, and with true once the applet has connected. Without a server connection object
// the call is skipped.
void PresenterDisplayJava::callStart(bool isPresenterStart)
{
    session::ServerCalls *calls = m_model->serverCalls();
    if (!calls)
        return;
    const amf::Value record = amf::Value::object({
        {u"width"_s, m_realWidth},
        {u"height"_s, m_realHeight},
        {u"recordingPlaybackVersion"_s, screenShareVersion},
        {u"screenShareFileType"_s, screenShareFileType.isNull() ? amf::Value::null() : amf::Value(screenShareFileType)},
        {u"userName"_s, m_model->rootVariableVO()->screenName()},
        {u"isPresenterStart"_s, isPresenterStart},
    });
    calls->call(MeetingEvent::SCREEN_SHARE_START.toString(), nullptr, {}, {}, {record});
}

void PresenterDisplayJava::statusReport(const QString &text)
{
    const CaptureStatusReport report = CaptureStatusReport::parse(text);
    // Version and file type are taken from the report before its code is acted on, because
    // publishingStarted() passes them on to the server.
    screenShareVersion = report.version;
    screenShareFileType = report.fileType;
    session::LogManager::infoLog(u"status: "_s + text, category);
    if (report.code == u"NetConnection.Connect.Success") {
        session::KissMetrics::recordEvent(KissMetricsEvents::SCREEN_SHARING_CONNECTED);
        m_blnRequiresRestart = false;
        // A success that nobody awaits, such as a repeated report or one that comes after a stop,
        // must not put the view on air.
        if (m_connectionTries > 0)
            publishingStarted();
    } else if (report.code == u"NetStream.Unpublish.Success" || report.code == u"NetConnection.Connect.Closed") {
        publishingStopped();
    } else if (report.code == u"Plugin.RequiresRestart") {
        m_blnRequiresRestart = true;
        // The timer's id is kept so that stopScreenSharing() can cancel the restart during its
        // three seconds of waiting.
        m_restarts.push_back(m_model->scheduler().after(this, kRestartDelayMs, [this] { startScreenSharing(); }));
    } else if (report.code == u"NetConnection.Connect.Failed" ||
               report.code == u"NetConnection.Connect.Failed.NoAlert") {
        connectionFailed();
    }
}

void PresenterDisplayJava::publishingStarted()
{
    setState(State::SHARING);
    m_connectionTries = 0;
    // The model's flags change before the event is dispatched at the end, so listeners already
    // find the share on air and no longer starting.
    m_model->setIsScreenSharing(true);
    m_model->setIsStartingScreenSharing(false);
    callStart(true);
    dispatchPublished(MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STARTED);
}

void PresenterDisplayJava::publishingStopped()
{
    // The applet's report may follow the presenter's own stop. The flags are then already false,
    // and neither the server nor the presenter is told a second time.
    if (m_model->isScreenSharing() || m_model->isStartingScreenSharing())
        stopScreenSharing();
    m_connectionTries = 0;
    setState(State::NOT_SHARING);
    dispatchPublished(MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STOPPED);
}

void PresenterDisplayJava::connectionFailed()
{
    // Has to be read before publishingStopped(), which leads to the flag being cleared. Read
    // afterwards, a broken share would be reported as one that never started.
    const bool wasSharing = m_model->isScreenSharing();
    publishingStopped();
    if (wasSharing) {
        session::KissMetrics::recordEvent(KissMetricsEvents::SCREEN_SHARING_DISCONNECTED);
        controls::CustomAlert::show(
            u"We're sorry, your screen sharing session was interrupted because of a connection problem.  Please "
            u"check your internet connection ant try again, or check our support website for help on this issue."_s,
            u"Screen Sharing Stopped"_s);
    } else {
        session::KissMetrics::recordEvent(KissMetricsEvents::SCREEN_SHARING_COULDNT_START_FIREWALL);
        controls::CustomAlert::show(u"Unable to Start Screen Sharing.  You may be behind a firewall that is blocking "
                                    u"communication with the server.  Please check our support website for help on "
                                    u"this issue."_s,
                                    u"Couldn't Start Screen Sharing"_s);
    }
}

// May be called when nothing is shared: the server call and the notice are then left out, but the
// applet is still told to stop and the counters go back to their starting values.
void PresenterDisplayJava::stopScreenSharing()
{
    // A restart that is still waiting would share the screen again after the presenter stopped.
    for (device::Scheduler::TimerId &id : m_restarts)
        device::cancelTimer(m_model->scheduler(), id);
    m_restarts.clear();
    if (m_model->isScreenSharing() || m_model->isStartingScreenSharing()) {
        session::LogManager::infoLog(u"stopScreenSharing"_s, category);
        if (session::ServerCalls *calls = m_model->serverCalls())
            calls->call(MeetingEvent::SCREEN_SHARE_STOP.toString(), nullptr, {}, {}, {amf::Value::null()});
        m_model->setIsScreenSharing(false);
        m_model->setIsStartingScreenSharing(false);
        giveNotice(Notice::Stopped);
    }
    m_connectionTries = 0;
    m_appletAsked = false;
    m_model->hostCommand(u"stopScreenShare"_s, {u"stopScreenShare"_s});
    // The next share begins again with the wording for starting, not for resuming.
    m_isFirstPauseOrUnpausedCall = true;
}

void PresenterDisplayJava::forceKeyFrameLater()
{
    // Without a share on air there is no stream to refresh, so no timer is started.
    if (!m_model->isScreenSharing())
        return;
    m_model->scheduler().after(this, kKeyFrameDelayMs, [this] { m_model->hostCommand(u"forceKeyframe"_s); });
}

QString PresenterDisplayJava::noticeText(Notice notice)
{
    switch (notice) {
    case Notice::PausedStart:
        return u"Screen sharing is paused.\nClick on the selected application to start sharing."_s;
    case Notice::PausedResume:
        return u"Screen sharing is paused.\nClick on the selected application to resume sharing."_s;
    case Notice::Started:
        return u"Screen sharing has started."_s;
    case Notice::Resumed:
        return u"Screen sharing has resumed."_s;
    case Notice::Stopped:
        return u"Screen sharing is stopped."_s;
    }
    return {};
}

QUrl PresenterDisplayJava::noticeSound(Notice notice)
{
    // The enum value is the index, so the order must match Notice: Notice::Started is 2 and gives
    // started.wav. A new notice needs an entry here and a case in noticeText().
    static const char *const files[] = {"paused-start", "paused-resume", "started", "resumed", "stopped"};
    return QUrl(u"qrc:/Velmora/ScreenShare/notices/%1.wav"_s.arg(QLatin1StringView(files[int(notice)])));
}

void PresenterDisplayJava::giveNotice(Notice notice)
{
    playMp3Sound(noticeSound(notice));
    // The text is set even when the voice is silenced, since only playMp3Sound() looks at that
    // choice.
    setStateDescription(noticeText(notice));
}

void PresenterDisplayJava::playMp3Sound(const QUrl &sound)
{
    if (!voiceNoticesOn())
        return;
    stopMp3Sound();
    Q_EMIT playSound(sound);
}

void PresenterDisplayJava::stopMp3Sound() { Q_EMIT stopSound(); }

bool PresenterDisplayJava::voiceNoticesOn() const
{
    const auto &store = m_model->plLocalSharedObject();
    // Notices are on by default: a missing store or a choice never saved counts as on.
    if (!store || !store->contains(kVoiceKey))
        return true;
    return store->value(kVoiceKey).toBool();
}

bool PresenterDisplayJava::voiceNoticesSilenced() const { return !voiceNoticesOn(); }

void PresenterDisplayJava::toggleVoiceNotices()
{
    // This is the new state, while the store keeps the opposite sense, voice on. If notices are on
    // now, silenced becomes true, the playing sound is cut off and false is stored.
    const bool silenced = !voiceNoticesSilenced();
    if (silenced)
        stopMp3Sound();
    if (const auto &store = m_model->plLocalSharedObject())
        store->setValue(kVoiceKey, !silenced);
    Q_EMIT voiceNoticesSilencedChanged();
}

} // namespace screenshare
