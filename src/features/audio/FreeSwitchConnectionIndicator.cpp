/*
 * Reports a fixed connection state, and on a tap first switches the audio choice to the telephone
 * and then dispatches the button's event.
 */
#include "FreeSwitchConnectionIndicator.h"

#include "ConferenceCallManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

namespace audio {

FreeSwitchConnectionIndicator::FreeSwitchConnectionIndicator(QObject *parent) : QObject(parent) {}

bool FreeSwitchConnectionIndicator::connected() const
{
    // No network-audio leg exists on this client.
    return false;
}

void FreeSwitchConnectionIndicator::press()
{
    auto &model = *session::PL_ModelLocator::getInstance();
    if (auto *manager = ConferenceCallManager::of(model))
        manager->useTelephone();
    // Dispatched even when the model has no manager to switch.
    model.messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY));
}

} // namespace audio
