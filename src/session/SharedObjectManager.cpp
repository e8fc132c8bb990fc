/*
 * Carries changes of the meeting's main shared object onto the bus and from there into the model.
 * The constructor subscribes the handlers, makes the proxy and, when live, connects it; from then
 * on synchronise raises an event for each known slot that changed, and the handlers set up in
 * listenSlots update the model. Some of them use the event's data and others read the slot back
 * through the proxy, so a slot must hold its new value before its event goes out. Pushed links
 * arrive through invoke or as a bus event and meet in openURL.
 */
#include "session/SharedObjectManager.h"

#include "platform/device/Browser.h"
#include "session/Constants.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/SharedObjectProxy.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace session {

namespace {

void log(const QString &message) { LogManager::infoLog(message, SharedObjectManager::className.toString()); }

// The text form of a slot's data; a missing value stays none.
QString text(const amf::Value &data) { return data.isMissing() ? QString() : data.toString(); }

// The player state in which the shared web video counts as playing.
constexpr double kVideoPlaying = 1;

// The slots of the main object that the client hears as they change. Anybody
// who may write the object can name a slot as they like, and a slot's name is
// the type of the event it raises, so any other name would let a peer raise
// local events ("onEndMeetingPressed") or server calls on every client.
constexpr QStringView kSlots[] = {
    MeetingEvent::PRESENTER_NAME,
    MeetingEvent::SESSION_STATUS_ID,
    MeetingEvent::SESSION_ID,
    MeetingEvent::CONTENT_ARRAY,
    MeetingEvent::AUTO_ROTATE,
    MeetingEvent::END_URL,
    MeetingEvent::AUDIENCE_URL_PATH,
    MeetingEvent::IS_ACCOUNT_FREE_MEETING,
    MeetingEvent::DEFAULT_TO_CONFERENCE_CALLING,
    MeetingEvent::TOTAL_WEB_ATTENDEE_COUNT,
    MeetingEvent::TOTAL_CALLER_COUNT,
    MeetingEvent::TOTAL_UNMUTED_CALLER_COUNT,
    MeetingEvent::MEETING_AUDIO_MUTING_STATE,
    MeetingEvent::ENTRY_CHIMES,
    MeetingEvent::SESSION_LOCKED,
    MeetingEvent::PRESENTER_PRIVACY,
    MeetingEvent::CONFERENCE_CALLING_ASSIGNED_TO_ACCOUNT,
    MeetingEvent::MEETING_TITLE,
    MeetingEvent::MEETING_HOST,
    MeetingEvent::MEETING_DATE,
    MeetingEvent::MEETING_TIME,
    MeetingEvent::MEETING_WELCOME_MESSAGE,
    MeetingEvent::IS_RECORDING,
    MeetingEvent::RECORDING_START_PENDING,
    MeetingEvent::ATTENDANCE_PRIVATE,
    MeetingEvent::VID_CONF_LIVE_STATE,
    MeetingEvent::SCREEN_SHARING_ON,
    MeetingEvent::SCREEN_SHARING_SIZE,
    MeetingEvent::SCREEN_SHARING_RECORDING_PLAYBACK_VERSION,
    MeetingEvent::SCREEN_SHARING_FILE_TYPE,
    MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED,
    MeetingEvent::SCREEN_SHARING_USERNAME,
    MeetingEvent::SCREEN_SHARING_SESSION_ID,
    MeetingEvent::SCREEN_SHARE_START,
    MeetingEvent::YOU_TUBE_SHARING_ON,
    MeetingEvent::YOU_TUBE_VIDEO_ID,
    MeetingEvent::YOU_TUBE_CURRENT_STATE,
    MeetingEvent::YOU_TUBE_TIME,
    MeetingEvent::YOU_TUBE_CONTROLLER,
    MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME,
    MeetingEvent::FLEX_PAPER_SHARING_ON,
    MeetingEvent::FLEX_PAPER_URL,
    MeetingEvent::FLEX_PAPER_PAGE,
    MeetingEvent::FLEX_PAPER_SCROLL,
    MeetingEvent::CHAT_VISIBLE_STATUS,
    MeetingEvent::CHAT_PRIVATE,
    MeetingEvent::CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS,
    MeetingEvent::POLL_STATUS,
    MeetingEvent::POLL_PRIVATE,
};

// Slots of the main object that are read where they are needed (the upload
// address takes the account's user id) and raise no event of their own.
constexpr QStringView kReadInPlaceSlots[] = {u"account_userid"};

// Lets synchronise skip such a slot quietly instead of logging it as unknown.
bool isReadInPlace(QStringView name)
{
    return std::find(std::begin(kReadInPlaceSlots), std::end(kReadInPlaceSlots), name) != std::end(kReadInPlaceSlots);
}

} // namespace

SharedObjectManager::SharedObjectManager(QObject *parent) : QObject(parent), m_model(PL_ModelLocator::getInstance())
{
    // The handlers are in place before the object can deliver its first change set. Several of
    // them read through m_proxy, so no slot event may be raised until the proxy below exists.
    listenSlots();

    const bool playback = m_model->rootVariableVO()->isRecordingPlayback();
    // The cast gives null for a missing connection and for an object of another class; both end in
    // the in-memory proxy.
    auto *connection = qobject_cast<PL_NetConnection *>(m_model->plNetConnection());
    if (playback || !connection) {
        if (!playback)
            LogManager::errorLog(u"no connection for the main shared object"_s, className.toString());
        // Without a connection the proxy opens nothing and serves the slots from its own map.
        m_proxy = std::make_unique<SharedObjectProxy>(QString(), nullptr);
    } else {
        // The last argument asks for an object that is not persistent.
        m_proxy = std::make_unique<SharedObjectProxy>(SharedObjectNames::MAIN_SO.toString(), connection, false);
        // The first `this` is the context whose lifetime bounds the delivery, the second the
        // receiver of the messages.
        m_proxy->setClient(this, this);
    }
    // The model is handed the pointer, while ownership stays with m_proxy.
    m_model->setPlMainSharedObject(m_proxy.get());
    QObject::connect(m_proxy.get(), &SharedObjectProxy::sync, this, &SharedObjectManager::synchronise);
    // Connecting comes last: by now the client is set, the model knows the proxy and the sync
    // signal is wired, so the first change set finds everything ready.
    if (!playback && connection)
        m_proxy->connect();
}

// Defined here because the header only declares SharedObjectProxy, and unique_ptr needs the
// complete type to delete it.
SharedObjectManager::~SharedObjectManager() = default;

// A returned value, even a default one, says the method was taken; nullopt says it is none of the
// three names handled here.
std::optional<amf::Value> SharedObjectManager::invoke(const QString &method, const std::vector<amf::Value> &arguments)
{
    // A call without arguments still raises its event, with a default value as data.
    const amf::Value first = arguments.empty() ? amf::Value() : arguments.front();
    if (method == MeetingEvent::VID_CONF_START_PUBLISH || method == MeetingEvent::VID_CONF_STOP_PUBLISH) {
        // The method's name doubles as the type of the event.
        m_model->messageTarget()->dispatchEvent(MeetingEvent(method, true, false, first));
        return amf::Value();
    }
    if (method == MeetingEvent::OPEN_URL) {
        // The target is optional; when it is left out, openURL gets an empty one.
        openURL(text(first), arguments.size() > 1 ? text(arguments[1]) : QString());
        return amf::Value();
    }
    return std::nullopt;
}

void SharedObjectManager::synchronise(const std::vector<rtmp::SharedObject::Change> &changes)
{
    log(u"plMainSharedObject_SyncEventHandler"_s);
    // The model and its bus may be replaced by a handler; the change set goes
    // on to the ones this manager belongs to.
    QPointer<SharedObjectManager> alive(this);
    // Lists the whole set as name and code pairs, including changes the loop below skips. It goes
    // out as the data of SYNC, so the first change set, which ends in CONNECT, does not use it.
    amf::Value changeList = amf::Value::array();
    for (const rtmp::SharedObject::Change &change : changes)
        changeList.append(amf::Value::object({{u"name"_s, change.name}, {u"code"_s, change.code}}));

    for (const rtmp::SharedObject::Change &change : changes) {
        // A handler of the previous event may have destroyed this manager or the model. The
        // guarded pointers are null then, and going on would reach members that no longer exist.
        if (!alive || !m_model)
            return;
        // A nameless change raises no slot event, yet a set made up of such changes still ends in
        // CONNECT or SYNC.
        if (change.name.isEmpty())
            continue;
        if (!isMeetingSlot(change.name)) {
            if (isReadInPlace(change.name))
                continue;
            LogManager::errorLog(u"a change of a slot the client does not know was not passed on: "_s + change.name,
                                 className.toString());
            continue;
        }
        log(u"name: "_s + change.name);
        // The value is read from the object and not from the change, so two changes of one slot in
        // a set both raise the current value.
        amf::Value value = m_proxy->getProperty(change.name);
        if (value.isUndefined())
            value = amf::Value::null(); // a deleted slot's event carries no value
        m_model->messageTarget()->dispatchEvent(MeetingEvent(change.name, true, false, value));
    }
    if (!alive || !m_model)
        return;
    // The flag is kept in the model and cleared by the DISCONNECT handler, so the first set after
    // a disconnect gives CONNECT again. It is set before the event, so listeners to CONNECT
    // already find it true.
    if (!m_model->plMainSharedObjectSynced()) {
        m_model->setPlMainSharedObjectSynced(true);
        m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONNECT, true));
    } else {
        m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::SYNC, true, false, changeList));
    }
}

// The name must match a listed one exactly, including case.
bool SharedObjectManager::isMeetingSlot(QStringView name)
{
    return std::find(std::begin(kSlots), std::end(kSlots), name) != std::end(kSlots);
}

amf::Value SharedObjectManager::slot(QStringView name) const { return m_proxy->getProperty(name); }

// Subscribes with this manager as context and checks the model at each event. That check is what
// lets the handlers in listenSlots hold a bare model pointer: none of them runs once m_model is
// null.
void SharedObjectManager::on(QStringView type, std::function<void(const amf::Value &data)> handler)
{
    m_model->messageTarget()->listen(type, this, [this, handler = std::move(handler)](const BusEvent &event) {
        if (m_model)
            handler(event.eventData());
    });
}

void SharedObjectManager::listenSlots()
{
    PL_ModelLocator *m = m_model.data();
    on(MeetingEvent::PRESENTER_NAME, [m](const amf::Value &data) { m->setPresenterName(text(data)); });
    on(MeetingEvent::SESSION_STATUS_ID, [m](const amf::Value &data) { m->setSessionStatusID(data.toNumber()); });
    on(MeetingEvent::SESSION_ID, [m](const amf::Value &data) { m->setSessionID(data.toNumber()); });
    // Data of another type is stored as null, so readers of the field meet an array or null.
    on(MeetingEvent::CONTENT_ARRAY,
       [m](const amf::Value &data) { m->setContantArray(data.isArray() ? data : amf::Value::null()); });
    on(MeetingEvent::END_URL, [m](const amf::Value &data) { m->setEndURL(text(data)); });
    on(MeetingEvent::SCREEN_SHARING_SESSION_ID,
       [m](const amf::Value &data) { m->setScreenSharingSessionID(data.toNumber()); });
    // The choice is made from the flags as they stand when this event arrives: if either marks the
    // account as free, the meeting code address is used and the slot's own text is ignored.
    on(MeetingEvent::AUDIENCE_URL_PATH, [m](const amf::Value &data) {
        const PL_RootVariableVO &p = *m->rootVariableVO();
        const bool free = m->isAccountFreeMeeting() || p.isAccountFreeMeeting();
        m->setAudiencePath(free ? p.meetingCodeUrl() : text(data));
    });

    // Ties a slot to a boolean setter of the model. The event's data is ignored and the slot read
    // back. The captured name is a view that does not own its text, so pass constants, not
    // temporary strings.
    const auto flag = [this](QStringView name, void (PL_ModelLocator::*setter)(const bool &)) {
        on(name, [this, name, setter](const amf::Value &) { (m_model->*setter)(slot(name).toBool()); });
    };
    flag(MeetingEvent::IS_ACCOUNT_FREE_MEETING, &PL_ModelLocator::setIsAccountFreeMeeting);
    flag(MeetingEvent::DEFAULT_TO_CONFERENCE_CALLING, &PL_ModelLocator::setDefaultToConferenceCalling);
    flag(MeetingEvent::ENTRY_CHIMES, &PL_ModelLocator::setEntryChimesOn);
    flag(MeetingEvent::SESSION_LOCKED, &PL_ModelLocator::setIsSessionLocked);
    flag(MeetingEvent::PRESENTER_PRIVACY, &PL_ModelLocator::setPresenterPrivacyOn);

    // The cast keeps the 32 bits and drops the sign: -1 becomes 4294967295.
    on(MeetingEvent::MEETING_AUDIO_MUTING_STATE, [this](const amf::Value &) {
        // ECMAScript's ToUint32: a missing slot gives 0.
        m_model->setMeetingAudioMutingState(uint(slot(MeetingEvent::MEETING_AUDIO_MUTING_STATE).toInt32()));
    });
    // A missing value becomes an empty object, not null.
    on(MeetingEvent::AUTO_ROTATE,
       [m](const amf::Value &data) { m->setSlidesRotating(data.isMissing() ? amf::Value::object() : data); });

    // Playing depends on two slots that can change in either order, so both share this handler,
    // which works out the result from their current values. Sharing on with state 1 gives true;
    // sharing off, or state 2, gives false.
    const auto videoPlaying = [this](const amf::Value &) {
        m_model->setIsYouTubeVideoPlaying(slot(MeetingEvent::YOU_TUBE_SHARING_ON).toBool() &&
                                          slot(MeetingEvent::YOU_TUBE_CURRENT_STATE).toNumber() == kVideoPlaying);
    };
    on(MeetingEvent::YOU_TUBE_SHARING_ON, videoPlaying);
    on(MeetingEvent::YOU_TUBE_CURRENT_STATE, videoPlaying);

    // The counterpart of `flag` for numeric slots, with the same demand on the name's lifetime.
    const auto count = [this](QStringView name, void (PL_ModelLocator::*setter)(const double &)) {
        on(name, [this, name, setter](const amf::Value &) { (m_model->*setter)(slot(name).toNumber()); });
    };
    count(MeetingEvent::TOTAL_WEB_ATTENDEE_COUNT, &PL_ModelLocator::setTotalWebAttendeeCount);
    count(MeetingEvent::TOTAL_CALLER_COUNT, &PL_ModelLocator::setTotalCallerCount);
    on(MeetingEvent::TOTAL_UNMUTED_CALLER_COUNT, [this](const amf::Value &) {
        // Stored before the event below, so its listeners read the new count.
        m_model->setUnmutedCallerCount(slot(MeetingEvent::TOTAL_UNMUTED_CALLER_COUNT).toNumber());
        m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::SEND_BROADCAST_BUTTON_EVENT, true));
    });

    on(MeetingEvent::DISCONNECT, [m](const amf::Value &) { m->setPlMainSharedObjectSynced(false); });
    on(MeetingEvent::OPEN_URL, [this](const amf::Value &data) {
        // The data has the form "link,target". An absent piece reads as an empty string, so a link
        // alone comes without a target.
        const QStringList pieces = text(data).split(u',');
        openURL(pieces.value(0), pieces.value(1));
    });
}

void SharedObjectManager::openURL(const QString &url, const QString &target)
{
    if (!m_model || m_model->rootVariableVO()->isRecordingApp())
        return;
    // Both ways in pass through this check, so a new source of pushed links should call openURL
    // and not the browser.
    const std::optional<QUrl> address = framesetAddress(m_model->rootVariableVO()->websrv(), url);
    if (!address) {
        LogManager::errorLog(u"a pushed link that is not a web address was not opened: "_s + url, className.toString());
        return;
    }
    m_model->browser().open(*address, target);
}

std::optional<QUrl> SharedObjectManager::framesetAddress(const QString &webHost, const QString &url)
{
    // The closing slash makes a relative link such as "docs/a.html" resolve from the root of the
    // host. The empty host is tested separately below.
    const std::optional<QUrl> base = device::webAddress(u"http://"_s + webHost + u'/');
    if (!base || webHost.isEmpty() || url.trimmed().isEmpty())
        return std::nullopt;
    // Browsers drop blanks and control characters inside an address
    // ("java\tscript:"), so a link holding any is not what it seems.
    const QString trimmed = url.trimmed();
    // Trimming came first, so blanks around the link are forgiven and those inside refuse it. The
    // range up to 0x20 covers space, tab and newline; 0x7f is the delete character.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; }))
        return std::nullopt;
    // The frame page shows the link itself, so the link has to be a web
    // address too: relative ones are on the meeting's web host.
    const QUrl link = base->resolved(QUrl(trimmed, QUrl::TolerantMode));
    // Resolving leaves an absolute link its own scheme, so "mailto:someone" is still a mail link
    // here and is refused.
    if (!device::webAddress(link.toString()))
        return std::nullopt;
    // The trimmed text is appended, not the resolved link, which serves the check above alone.
    return device::webAddress(base->toString() + FRAMESET_PAGE + trimmed);
}

// Callers must be ready for none, which is the answer when the model's end address is not a web
// address.
std::optional<QUrl> SharedObjectManager::endAddress()
{
    return device::webAddress(PL_ModelLocator::getInstance()->endURL());
}

} // namespace session
