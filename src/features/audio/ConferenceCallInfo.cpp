/*
 * Fills the dial-in panel in its constructor from the session model and the call manager. After
 * that, each press updates the panel's own state and passes the choice to the manager, which
 * changes the model and the sound.
 */
#include "ConferenceCallInfo.h"

#include "ConferenceCallManager.h"
#include "DialInTiles.h"
#include "session/Deployment.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

namespace audio {

ConferenceCallInfo::ConferenceCallInfo(QObject *parent) : QObject(parent)
{
    auto &model = *session::PL_ModelLocator::getInstance();
    auto *connection = qobject_cast<session::PL_NetConnection *>(model.plNetConnection());
    // Without a live connection the state keeps its default, ListenOnPhone.
    if (connection && connection->connected())
        m_state = model.isListeningTelephone() ? State::ListenOnPhone : State::ListenOnline;
    // With no manager the number and the access code stay empty; the audio PIN does not depend on
    // it.
    if (auto *manager = ConferenceCallManager::of(model)) {
        m_phoneNumber = manager->ConfCallNumber();
        m_accessCode =
            DialInTiles::accessCode(model.isPresenter() ? manager->PresenterPassCode() : manager->AttendeePassCode());
    }
    const auto &deployment = session::Deployment::current();
    m_audioPin = DialInTiles::audioPin(DialInTiles::buildAudioPin(
        deployment.audioPinPrefix, deployment.audioPinOffset, model.currentUser()->uniqueID()));
    // The device has no menu to hide; the host hook hears it all the same.
    model.messageTarget()->listen(session::EndOfMeetingEvent::END_OF_MEETING, this, [](const auto &) {
        session::PL_ModelLocator::getInstance()->hostCommand(QStringLiteral("menuHide"));
    });
}

void ConferenceCallInfo::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void ConferenceCallInfo::pressListenTelephone()
{
    auto &model = *session::PL_ModelLocator::getInstance();
    // Tested before useTelephone() sets this very flag; afterwards the condition could no longer
    // hold.
    if (!model.isListeningTelephone())
        setState(State::ListenOnPhone);
    if (auto *manager = ConferenceCallManager::of(model))
        manager->useTelephone();
}

void ConferenceCallInfo::pressListenOnline()
{
    auto &model = *session::PL_ModelLocator::getInstance();
    if (model.isListeningTelephone())
        setState(State::ListenOnline);
    // Called even when already listening online, since useMicrophone() also restarts a player that
    // has stopped.
    if (auto *manager = ConferenceCallManager::of(model))
        manager->useMicrophone();
}

} // namespace audio
