/*
 * Decides whether the participant hears the meeting by telephone or online, and keeps the dial-in
 * values. connect() joins the phone bridge's shared object, whose sync signal feeds synchronise();
 * that stores numbers and codes, shows errors and, the first time, makes the opening audio choice.
 * Switching goes through useTelephone() or useMicrophone(), which update the remembered choice,
 * the model's flags and the player before announcing the new mode. Bus events also stop the sound,
 * bring the set-up dialog up or down and refresh the muting state.
 */
#include "ConferenceCallManager.h"

#include "ConferenceCallEvent.h"

#include "FMSFreeSwitchAudioPlayer.h"
#include "Logging.h"
#include "WelcomeScreen.h"
#include "controls/CustomAlert.h"
#include "features/participants/MuteActions.h"
#include "platform/device/LocalStore.h"
#include "session/Constants.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace audio {

namespace {

using Event = session::MeetingEvent;
using Slot = ConferenceCallEvent;

// A missing value becomes empty text, which lets ConfCallNumber() fall through to the toll number.
QString textOf(const amf::Value &v) { return v.isMissing() ? QString(u""_s) : v.toString(); }

} // namespace

ConferenceCallManager::ConferenceCallManager(QObject *parent)
    : QObject(parent), m_model(*session::PL_ModelLocator::getInstance())
{
    // Read at once because the slot may have been set before this object began to listen; the
    // event covers later changes.
    readAssigned();
    auto *bus = m_model.messageTarget();
    bus->listen(Event::CONFERENCE_CALLING_ASSIGNED_TO_ACCOUNT, this, [this](const auto &) { readAssigned(); });
    bus->listen(Event::ON_CONF_CALL_JOINED, this, [this](const auto &) {
        // The bridge paired the call: the dial-in information has done its job.
        if (m_model.isListeningTelephone())
            dispatch(Event::ON_TALK_PREVIEW_CANCEL);
    });
    // Someone still set to telephone whose call has dropped gets the set-up dialog again:
    // AudioSetUp opens it on this event.
    bus->listen(Event::ON_CONF_CALL_LEFT, this, [this](const auto &) {
        if (m_model.isListeningTelephone())
            dispatch(Event::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
    });
    bus->listen(Event::ON_PRIVACY_ALLOW, this, [this](const auto &) { refreshMutingState(); });
    bus->listen(Event::ON_PRIVACY_DENY, this, [this](const auto &) { refreshMutingState(); });
    // The sound of a meeting that has ended stops with it.
    auto stopListening = [this](const auto &) {
        // The player is only stopped and stays in the model, so a later useMicrophone() can start
        // the same one again.
        if (auto *player = qobject_cast<FMSFreeSwitchAudioPlayer *>(m_model.fmsFreeSwitchAudioPlayer()))
            player->stop();
    };
    bus->listen(session::EndOfMeetingEvent::END_OF_MEETING, this, stopListening);
    bus->listen(session::EndOfMeetingEvent::KICKED_FROM_MEETING, this, stopListening);
}

ConferenceCallManager::~ConferenceCallManager() = default;

ConferenceCallManager *ConferenceCallManager::of(const session::PL_ModelLocator &model)
{
    // Null when the model holds no manager or an object of another type, so callers test the
    // result.
    return qobject_cast<ConferenceCallManager *>(model.conferenceCallManager());
}

void ConferenceCallManager::dispatch(QStringView type, const amf::Value &data)
{
    m_model.messageTarget()->dispatchEvent(Event(type, false, false, data));
}

void ConferenceCallManager::readAssigned()
{
    auto *slots = qobject_cast<session::SharedSlots *>(m_model.plMainSharedObject());
    // Without the main shared object the feature counts as not assigned.
    const bool assigned = slots && slots->getProperty(Event::CONFERENCE_CALLING_ASSIGNED_TO_ACCOUNT).toBool();
    if (assigned != m_assigned) {
        m_assigned = assigned;
        Q_EMIT isConferenceCallingAssignedToAccountChanged();
    }
}

void ConferenceCallManager::connect()
{
    const auto *root = m_model.rootVariableVO();
    // Playback and the recording app never join the bridge here, so connect() brings them no sync
    // and no opening audio choice.
    if (root->isRecordingPlayback() || root->isRecordingApp())
        return;
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model.plNetConnection());
    if (!connection)
        return;
    m_bridge = std::make_unique<rtmp::SharedObject>(connection->rtmpConnection(),
                                                    session::SharedObjectNames::CONFERENCE_CALL_SO.toString());
    QObject::connect(m_bridge.get(), &rtmp::SharedObject::sync, this, [this](const auto &changes) {
        synchronise(
            changes, [this](const QString &name) { return m_bridge->property(name); }, m_bridge.get());
    });
    // Comes last, so the sync handler is in place before the first values can arrive.
    m_bridge->connect();
}

// Values are read through `slots`; `so` is merely passed on in the events and may be null.
void ConferenceCallManager::synchronise(const std::vector<rtmp::SharedObject::Change> &changes, const SlotReader &slots,
                                        rtmp::SharedObject *so)
{
    for (const auto &change : changes) {
        // A change with another code is skipped, and the stored value stays as it was.
        if (change.code != u"change" && change.code != u"success")
            continue;
        const QString &name = change.name;
        if (name == Slot::ERROR_TEXT) {
            controls::CustomAlert::show(u"We're sorry, the following error has occurred: "_s + textOf(slots(name)),
                                        u"An error has occurred..."_s);
        } else if (name == Slot::CONFERENCE_CALL_STATE) {
            // In the first sync the state is passed over, because firstAudioChoice() below settles
            // the mode for that round. Later changes of state choose again.
            if (!m_synced)
                continue;
            if (welcomeCondition())
                openWelcome();
            else
                useMicrophone();
        } else if (name == Slot::MODERATOR_CODE || name == Slot::PARTICIPANT_CODE || name == Slot::TOLL_FREE_NUMBER ||
                   name == Slot::TOLL_NUMBER) {
            const amf::Value value = slots(name);
            if (name == Slot::MODERATOR_CODE) {
                // Stored before the signal, so a listener that reads PresenterPassCode() gets the
                // new code. The other slots keep the same order.
                m_moderatorCode = value;
                Q_EMIT onPresenterPassCode();
            } else if (name == Slot::PARTICIPANT_CODE) {
                m_participantCode = value;
                Q_EMIT onAttendeePassCode();
            } else {
                (name == Slot::TOLL_FREE_NUMBER ? m_tollFree : m_toll) = value;
                // Both numbers share one signal, since ConfCallNumber() picks between them.
                Q_EMIT onConfCallNumber();
            }
            // Nobody on this client listens for it; the host hook never sees it either.
            m_model.messageTarget()->dispatchEvent(ConferenceCallEvent(name, false, false, so, value));
        }
    }
    // Placed after the loop so that the numbers and codes of the first batch are stored before a
    // dialog can open: ConferenceCallInfo reads them only once. The flag also keeps later syncs
    // from adding the two screen listeners again.
    if (!m_synced) {
        firstAudioChoice();
        m_model.messageTarget()->listen(
            Event::MAKE_PRESENTER_SCREEN, this, [this](const auto &) { refreshMutingState(); });
        m_model.messageTarget()->listen(
            Event::MAKE_VIEWER_SCREEN, this, [this](const auto &) { refreshMutingState(); });
        m_synced = true;
    }
}

bool ConferenceCallManager::welcomeCondition() const
{
    if (!m_model.isPresenter())
        return false;
    // Either flag is enough to make the meeting count as free; only when both are false is the
    // welcome screen ruled out.
    if (!m_model.rootVariableVO()->isAccountFreeMeeting() && !m_model.isAccountFreeMeeting())
        return false;
    auto *local = m_model.localSharedObjectManager();
    const amf::Value finished = local
        ? local->getSessionOnlyLocalVariable(session::LocalSharedObjectManager::WELCOME_SCREEN_FINISHED.toString())
        : amf::Value();
    // Only a boolean true counts as finished; anything else leaves the welcome screen due.
    return !(finished.isBool() && finished.boolValue());
}

void ConferenceCallManager::openWelcome() { WelcomeScreen::open(); }

void ConferenceCallManager::firstAudioChoice()
{
    if (welcomeCondition()) {
        openWelcome();
        // The welcome screen takes the place of the automatic choice, so neither the telephone nor
        // the microphone is selected here.
        return;
    }
    const auto &store = m_model.plLocalSharedObject();
    const amf::Value stored =
        store ? store->value(session::MeetingEvent::PREVIOUSLY_SELECTED_TELEPHONE.toString()) : amf::Value();
    const unsigned mode = m_model.meetingAudioMutingState();
    // The telephone is chosen on a stored boolean true, or when the user has no microphone and the
    // mode is 1 or 2. With nothing stored and no microphone, mode 2 leads to the telephone and
    // mode 0 to listening online.
    if ((stored.isBool() && stored.boolValue()) || (!m_model.currentUser()->hasMic() && (mode == 1 || mode == 2))) {
        // The model switches before the dialog is requested, so a panel made for it starts from
        // the telephone flag already set.
        useTelephone();
        dispatch(Event::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
        return;
    }
    useMicrophone();
    participants::MuteActions::setCurrentUserMicOrPhoneState(*m_model.currentUser(), true);
}

void ConferenceCallManager::refreshMutingState()
{
    participants::MuteActions::setCurrentUserMicOrPhoneState(*m_model.currentUser(), true);
}

amf::Value ConferenceCallManager::broadcastingSeat() const
{
    // The webcam strip's own tile travels as data; nobody here reads it.
    return amf::Value::null();
}

void ConferenceCallManager::useTelephone()
{
    // A repeated request writes nothing and announces nothing, unlike useMicrophone(), which runs
    // through every time.
    if (m_model.isListeningTelephone())
        return;
    if (const auto &store = m_model.plLocalSharedObject())
        store->setValue(session::MeetingEvent::PREVIOUSLY_SELECTED_TELEPHONE.toString(), true);
    m_model.setIsListeningTelephone(true);
    m_model.setIsBroadcastingAudio(false);
    if (auto *player = qobject_cast<FMSFreeSwitchAudioPlayer *>(m_model.fmsFreeSwitchAudioPlayer())) {
        // Stopped before the model lets go of it; the next useMicrophone() then finds no player
        // and makes a new one.
        player->stop();
        m_model.setFmsFreeSwitchAudioPlayer(nullptr);
    }
    // Sent last, so listeners find the flags and the player already settled.
    dispatch(Event::CONFERENCE_CALL_MODE_CHANGED, broadcastingSeat());
}

void ConferenceCallManager::useMicrophone()
{
    // There is no early return when already online, because the player may have been stopped in
    // the meantime and has to be started again below.
    if (const auto &store = m_model.plLocalSharedObject())
        store->setValue(session::MeetingEvent::PREVIOUSLY_SELECTED_TELEPHONE.toString(), false);
    m_model.setIsListeningTelephone(false);
    // Either switch clears the broadcasting flag: choosing to listen online does not by itself
    // start sending the participant's voice.
    m_model.setIsBroadcastingAudio(false);
    auto *player = qobject_cast<FMSFreeSwitchAudioPlayer *>(m_model.fmsFreeSwitchAudioPlayer());
    if (!player) {
        player = new FMSFreeSwitchAudioPlayer();
        m_model.setFmsFreeSwitchAudioPlayer(player);
    }
    // A player that is already running is left alone, so a repeated request does not start it a
    // second time.
    if (!player->isPlaying())
        player->play();
    dispatch(Event::CONFERENCE_CALL_MODE_CHANGED, broadcastingSeat());
}

QString ConferenceCallManager::ConfCallNumber() const
{
    const QString free = textOf(m_tollFree);
    // The toll-free number wins. With that one empty and a toll number of 1234 the result is 1234;
    // with both empty it is empty text.
    if (!free.isEmpty())
        return free;
    return textOf(m_toll);
}

QString ConferenceCallManager::PresenterPassCode() const { return textOf(m_moderatorCode); }

QString ConferenceCallManager::AttendeePassCode() const { return textOf(m_participantCode); }

} // namespace audio
