/*
 * Keeps the participant rows in step with a shared object and writes the local participant's
 * changes back to it. Bus events and model signals are wired in the constructor; a connection
 * leads through onConnect to openSharedObject, and the store's change sets then arrive in merge,
 * which updates the rows, the counts and the selection before it tells the rest of the program.
 * Local changes go out in two ways: writeCurrentUser sends the model's current user, while
 * patchOwnSlot alters one field of the record already in the store. Row gestures name a
 * participant by id, since rows move as the list sorts.
 */
#include "AttendeeList.h"

#include "Logging.h"
#include "MeetingAudioMutingStates.h"
#include "MuteActions.h"
#include "MutingRules.h"
#include "RemoteSlotStore.h"
#include "UserSlot.h"
#include "controls/CustomAlert.h"
#include "features/devices/PrivacyPermissionsModalManager.h"
#include "features/devices/WebcamManager.h"
#include "platform/device/Scheduler.h"
#include "session/Constants.h"
#include "session/KissMetrics.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/ServerCalls.h"
#include "session/SharedObjectProxy.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace participants {

namespace {

const QString kCategory = u"AttendeeList"_s;
using Event = session::MeetingEvent;

// Gives an empty value when there is no main shared object, so callers must check the type before
// they use the result.
amf::Value mainSlot(const session::PL_ModelLocator &model, QStringView name)
{
    auto *slots = qobject_cast<session::SharedSlots *>(model.plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

// Asked of the camera manager's device list, so that reporting a camera opens none.
bool cameraOffered(const session::PL_ModelLocator &model)
{
    if (auto *cameras = devices::WebcamManager::getInstance())
        return cameras->offersCamera();
    // With no camera manager, the model's own flag decides.
    return !model.NO_CAMS_FOUND();
}

} // namespace

AttendeeList::AttendeeList(Opener opener, QObject *parent)
    : QObject(parent), m_model(session::PL_ModelLocator::getInstance()), m_opener(std::move(opener))
{
    listen(Event::CONNECT, [this] { onConnect(); });
    listen(Event::ATTENDANCE_PRIVATE, [this] { togglePrivate(); });

    // Start, stop and refresh can share one handler because it reads the broadcasting state from
    // the model, not from the event.
    auto broadcasting = [this] {
        m_model->currentUser()->setIsBroadcastingWebcam(m_model->isBroadcastingVideo());
        writeCurrentUser();
    };
    listen(u"onVideoConferencePublishStart", broadcasting);
    listen(u"onVideoConferencePublishStop", broadcasting);
    listen(u"UPDATE_VIDEO_BROADCASTING_INDICATOR_IN_THE_ATTENDEE_LIST", broadcasting);
    listen(u"onScreenSharePublishStarted", [this] {
        m_model->currentUser()->setIsScreenSharing(true);
        writeCurrentUser();
    });
    listen(u"onScreenSharePublishStopped", [this] {
        m_model->currentUser()->setIsScreenSharing(false);
        writeCurrentUser();
    });
    // This client never has a microphone.
    listen(u"onNoMicFound", [this] { patchOwnSlot(u"hasMic", false); });
    // The event alone does not clear the field: the slot still says true when the device list
    // offers a camera.
    listen(u"onNoCamFound", [this] { patchOwnSlot(u"hasCam", cameraOffered(*m_model)); });
    listen(u"ON_JAVA_SYSTEM_TEST_STATUS", [this] { patchOwnSlot(u"javaStatus", m_model->systemTestJavaStatus()); });
    auto privacy = [this] { patchOwnSlot(u"allowedFlashPermission", m_model->hasAllowedFlashPrivacy()); };
    listen(Event::ON_PRIVACY_ALLOW, privacy);
    listen(Event::ON_PRIVACY_DENY, privacy);
    listen(Event::CONFERENCE_CALL_MODE_CHANGED,
           [this] { patchOwnSlot(u"hasSelectedPhone", m_model->isListeningTelephone()); });
    // The rows show the muting state under the meeting's audio mode.
    listen(Event::MEETING_AUDIO_MUTING_STATE, [this] {
        m_rows.refreshAll();
        Q_EMIT audioModeChanged();
    });

    QObject::connect(m_model, &session::PL_ModelLocator::isPresenterChanged, this, &AttendeeList::roleChanged);
    QObject::connect(
        m_model, &session::PL_ModelLocator::isAttendeeListPrivateChanged, this, &AttendeeList::privacyChanged);
    QObject::connect(m_model,
                     &session::PL_ModelLocator::isAttendeeListSoundNotificationOnChanged,
                     this,
                     &AttendeeList::soundNotificationChanged);

    // The meeting may already be connected when this list is made. The CONNECT event would then
    // not come again for it, so the connect step is run at once.
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection());
    if (connection && connection->connected())
        onConnect();
    // Picks up the privacy value that is already set; later changes come through the
    // ATTENDANCE_PRIVATE event.
    togglePrivate();
}

AttendeeList::~AttendeeList() = default;

void AttendeeList::listen(QStringView type, std::function<void()> handler)
{
    m_model->messageTarget()->listen(
        type, this, [handler = std::move(handler)](const session::BusEvent &) { handler(); });
}

void AttendeeList::dispatch(QStringView type, const amf::Value &data)
{
    m_model->messageTarget()->dispatchEvent(Event(type, false, false, data));
}

bool AttendeeList::isPresenter() const { return m_model && m_model->isPresenter(); }
// The model is held by a QPointer, so these getters still answer once it is gone; the audio mode
// then falls back to 1, everyone unmuted.
int AttendeeList::audioMode() const { return m_model ? int(m_model->meetingAudioMutingState()) : 1; }

void AttendeeList::count()
{
    int presenters = 0, telephones = 0;
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        const session::User &u = *m_rows.at(row);
        presenters += u.isUserAPresenter();
        // Choosing the telephone is not enough to be counted; the participant must also be paired.
        telephones += u.hasSelectedPhone() && u.isPaired();
    }
    // The row total is compared as well because the attendee count is derived from it. Going from
    // 5 rows to 6 with 1 presenter in both leaves the other two numbers alone, yet attendees rise
    // from 4 to 5.
    if (presenters == m_presenters && telephones == m_telephones && m_rows.rowCount() == m_counted)
        return;
    m_presenters = presenters;
    m_telephones = telephones;
    m_counted = m_rows.rowCount();
    Q_EMIT countsChanged();
}
bool AttendeeList::isPrivate() const { return m_model && m_model->isAttendeeListPrivate(); }
bool AttendeeList::soundNotificationOn() const { return m_model && m_model->isAttendeeListSoundNotificationOn(); }
bool AttendeeList::hidden() const { return m_model && m_model->rootVariableVO()->isRecordingApp(); }

SlotStore *AttendeeList::openRemote(AttendeeList &list)
{
    auto *connection = qobject_cast<session::PL_NetConnection *>(list.m_model->plNetConnection());
    if (!connection)
        return nullptr;
    auto *store = new RemoteSlotStore(
        connection->rtmpConnection(), session::SharedObjectNames::ATTENDEE_LIST_SO.toString(), &list);
    // Connected before the store is, so that the first change set cannot be missed.
    QObject::connect(store, &RemoteSlotStore::sync, &list, &AttendeeList::merge);
    store->connect();
    return store;
}

void AttendeeList::onConnect()
{
    // The recording app skips the connect call and opens the list directly. For other clients the
    // object is opened only once the server has answered that call.
    if (m_model->rootVariableVO()->isRecordingApp()) {
        openSharedObject();
        return;
    }
    session::ServerCalls *calls = m_model->serverCalls();
    if (!calls)
        return;
    calls->call(
        CONNECT_CALL.toString(),
        this,
        [this](const amf::Value &) { openSharedObject(); },
        [](const amf::Value &) {
            controls::CustomAlert::show(u"Could not connect to the meeting properly."_s, u"Could not connect"_s);
        },
        {});
}

void AttendeeList::openSharedObject()
{
    SlotStore *store = m_opener ? m_opener(*this) : openRemote(*this);
    if (!store)
        return;
    // Connecting again replaces the store. The old one is deleted only if this list is its parent
    // and the opener did not return the same store; one with another parent stays with its owner.
    if (m_store && m_store != store && m_store->parent() == this)
        m_store->deleteLater();
    m_store = store;
    m_model->setPlUserSharedObject(store);
}

void AttendeeList::upsertEntry(const QString &name, const amf::Value &record, bool &upserted)
{
    // The id must be a finite number because rows are found, selected and removed by it. NaN, for
    // one, equals nothing, not even itself.
    if (!UserSlot::isRecord(record) || !std::isfinite(record[u"uniqueID"].toNumber()) ||
        !record[u"uniqueID"].isNumber()) {
        qCWarning(lcParticipants) << "skipping slot" << name.left(64) << "that holds no participant record";
        return;
    }
    if (m_model->isAttendeeListSoundNotificationOn())
        Q_EMIT notifySound();
    // Set only for an accepted record, so a change set of skipped slots does not announce an
    // attendee.
    upserted = true;
    session::User &row = m_rows.upsert(record);
    // What follows concerns the local participant alone: it carries the server's view of the own
    // slot over to the model's current user.
    if (row.uniqueID() != m_model->uniqueUserId())
        return;
    session::User &current = *m_model->currentUser();
    // A different member id shows that the telephone leg changed; whether it joined or left is
    // read from the new row's pairing.
    if (!session::sameValue(current.freeSwitchMemberID(), row.freeSwitchMemberID()))
        dispatch(row.isPaired() ? Event::ON_CONF_CALL_JOINED : Event::ON_CONF_CALL_LEFT);
    // The bridge's actual state of the telephone leg, which only the server writes, is kept
    // apart from the muting fields the own-slot check compares: a change of it applies
    // nothing, but the forced checks of the current participant (the audio mode or the role
    // changed, the talk button) decide by it, and its write-back carries it unchanged. Without
    // it a leg muted in the listen-only mode would stay muted once everyone may speak again.
    current.setIsFreeSwitchMuted(row.isFreeSwitchMuted());
    MuteActions::setCurrentUserMicOrPhoneState(row, false);
    current.setStatus(row.status());
    if (m_model->myAllowSharing() != row.allowSharing()) {
        m_model->setMyAllowSharing(row.allowSharing());
        current.setAllowSharing(row.allowSharing());
    }
}

void AttendeeList::merge(const std::vector<rtmp::SharedObject::Change> &changes)
{
    session::LogManager::debugLog(u"plUserSharedObject_SyncEventHandler: %1 entries"_s.arg(changes.size()), kCategory);
    bool upserted = false, deleted = false;
    m_rows.beginBatch();
    for (const auto &change : changes) {
        session::LogManager::debugLog(change.code + u" "_s + change.name.left(64), kCategory);
        // The entry gives only the slot's name, and the record is read from the store. After
        // "reject" the row therefore shows what the store holds, not the value that was refused.
        if (change.code == u"success" || change.code == u"reject" || change.code == u"change") {
            upsertEntry(change.name, m_store ? m_store->slot(change.name) : amf::Value(), upserted);
        } else if (change.code == u"delete") {
            if (m_model->isAttendeeListSoundNotificationOn())
                Q_EMIT notifySound();
            // The record is gone by now, so the id has to come from the slot's name.
            const double id = UserSlot::idOfSlot(change.name);
            if (m_rows.remove(id) && id == m_selected)
                select(0);
            deleted = true;
        }
    }
    m_rows.endBatch();
    // Counting and placing the selection read the rows, so both wait until the batch is closed.
    count();
    placeSelected();

    if (m_model->isPresenter()) {
        // The button is looked up inside the callback, and a missing bar or button is simply
        // passed over. The number is capped, so 1200 rows show as 999.
        m_model->scheduler().nextFrame(this, [this] {
            QObject *bar = m_model->sessionMainControls();
            QObject *button = bar ? bar->property("btnAttendees").value<QObject *>() : nullptr;
            if (button)
                button->setProperty("notificationCount", std::clamp(m_rows.rowCount(), 0, 999));
        });
    }
    // At most one event of each kind goes out per change set, carrying the total number of rows,
    // not how many entries changed. An update to an existing row counts as an upsert too.
    if (upserted)
        dispatch(Event::ATTENDEE_ADDED, m_rows.rowCount());
    if (deleted)
        dispatch(Event::ATTENDEE_REMOVED, m_rows.rowCount());
    // The list counts as initialised at the first set whose last entry is a "change"; a set ending
    // in "delete", say, leaves it waiting. The flag is not reset, so this happens once in the
    // list's life. The current user is filled in and written before ATTENDANCE_LIST_INIT, so its
    // listeners find those fields set.
    if (!m_firstChangeOccurred && !changes.empty() && changes.back().code == u"change") {
        m_firstChangeOccurred = true;
        initCurrentUser();
        dispatch(Event::ATTENDANCE_LIST_INIT);
    }
    dispatch(Event::ATTENDANCE_UPDATE, mainSlot(*m_model, u"chat_private_participants"));
}

void AttendeeList::initCurrentUser()
{
    session::User &current = *m_model->currentUser();
    current.setHasMic(false); // no microphone on this client
    current.setHasCam(cameraOffered(*m_model));
    current.setJavaStatus(m_model->systemTestJavaStatus());
    current.setAllowedFlashPermission(m_model->hasAllowedFlashPrivacy());
    // One write after all the setters sends the four fields together.
    writeCurrentUser();
}

void AttendeeList::writeCurrentUser() { UserSlot::updateUserOnServer(*m_model->currentUser(), m_store); }

void AttendeeList::patchOwnSlot(QStringView field, const amf::Value &value)
{
    if (!m_store)
        return;
    const QString name = UserSlot::slotName(m_model->uniqueUserId());
    amf::Value record = m_store->slot(name);
    // Nothing is patched before the own slot exists; initCurrentUser reads the camera, Java and
    // permission values afresh later. An unchanged value is not written, which spares a needless
    // round of changes.
    if (!record.isObject() || record[field] == value)
        return;
    // The slot is written as a whole, so the field is set on a copy of the stored record and the
    // other fields keep their values.
    record.set(field.toString(), value);
    m_store->writeSlot(name, record);
}

void AttendeeList::togglePrivate()
{
    const amf::Value value = mainSlot(*m_model, Event::ATTENDANCE_PRIVATE);
    session::LogManager::infoLog(u"togglePrivate: "_s + value.toString(), kCategory);
    // Anything but a true boolean, a missing value included, means the list is not private.
    if (m_model->currentUser())
        m_model->setIsAttendeeListPrivate(value.isBool() && value.boolValue());
}

void AttendeeList::pressMute(double uniqueID)
{
    // The participant may have left between the touch and this call; the press is then dropped.
    session::User *u = m_rows.find(uniqueID);
    if (!u)
        return;
    const MutingContext meeting = MutingContext::fromModel(*m_model);
    if (meeting.isOwn(*u)) {
        // Only unmuting is held back by this rule; someone who is not muted may go on to mute
        // themselves.
        if (MutingRules::isMuted(*u, meeting).isMuted() && !MutingRules::getCanUnmuteSelf(*u, meeting))
            return;
        // Speaking needs either the microphone permission or the telephone. With neither, the
        // permission dialog opens and the muting state is left as it was.
        if (!u->allowedFlashPermission() && !u->hasSelectedPhone()) {
            devices::PrivacyPermissionsModalManager::getInstance()->showPermissionDialogUsingSecurityPanel();
            return;
        }
        session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_TALK);
    }
    MuteActions::toggleMute(*u);
}

void AttendeeList::pressPromote(double uniqueID)
{
    session::User *u = m_rows.find(uniqueID);
    if (!u)
        return;
    if (u->deviceType() == u"ipad" || u->deviceType() == u"android_tablet") {
        controls::CustomAlert::show(u"We're sorry, at this time a mobile attendee cannot be promote to presenter."_s,
                                    u"Cannot Promote"_s);
        return;
    }
    // A priority of 3 or more asks for a promotion, 2 or less for a demotion. The local
    // participant's own row is left out of the second case, so presenters cannot demote themselves
    // here.
    if (u->priority() > 2)
        dispatch(MAKE_PRESENTER, uniqueID);
    else if (uniqueID != m_model->currentUser()->uniqueID())
        dispatch(MAKE_VIEWER, uniqueID);
}

void AttendeeList::pressRow(double uniqueID)
{
    // Pressing the selected row again clears the selection, as does an id that no longer has a
    // row.
    select(uniqueID == m_selected || !m_rows.find(uniqueID) ? 0 : uniqueID);
}

void AttendeeList::select(double uniqueID)
{
    if (m_selected == uniqueID)
        return;
    m_selected = uniqueID;
    Q_EMIT selectedChanged();
    // The index follows after selectedChanged, so a handler of that signal still reads the
    // previous selectedIndex.
    placeSelected();
}

void AttendeeList::placeSelected()
{
    const int index = m_selected == 0 ? -1 : m_rows.indexOf(m_selected);
    // The index can change while the selection does not: if a row above the selected one leaves,
    // index 3 becomes 2 and only selectedIndexChanged is emitted.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

// This and the disconnect below only put a request on the bus; the rows change when the shared
// object does.
void AttendeeList::pressResetMood(double uniqueID) { dispatch(CLEAR_STATUS, uniqueID); }

void AttendeeList::pressDisconnect(double uniqueID) { dispatch(DISCONNECT_CLIENT, uniqueID); }

void AttendeeList::pressPresenterOnly()
{
    if (!m_model->isPresenter())
        return;
    // The new value is written to the main shared object, not to the model. The model's flag
    // follows in togglePrivate, when ATTENDANCE_PRIVATE arrives.
    if (auto *main = qobject_cast<session::SharedObjectProxy *>(m_model->plMainSharedObject()))
        main->setProperty(Event::ATTENDANCE_PRIVATE.toString(), amf::Value(!m_model->isAttendeeListPrivate()));
}

void AttendeeList::pressSoundNotification(bool on) { m_model->setIsAttendeeListSoundNotificationOn(on); }

void AttendeeList::pressMeetingOptions() { MeetingAudioMutingStates::open(); }

void AttendeeList::showListInControlBar() { setDockedAndShowing(true); }

void AttendeeList::hideListInControlBar() { setDockedAndShowing(false); }

void AttendeeList::setDockedAndShowing(bool docked)
{
    if (m_docked == docked)
        return;
    m_docked = docked;
    Q_EMIT dockedChanged();
}

} // namespace participants
