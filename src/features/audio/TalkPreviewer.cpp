#include "TalkPreviewer.h"

#include "ConferenceCallManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

namespace audio {

TalkPreviewer::TalkPreviewer(QObject *parent) : QObject(parent)
{
    auto &model = *session::PL_ModelLocator::getInstance();
    model.messageTarget()->listen(session::MeetingEvent::MEETING_AUDIO_MUTING_STATE, this, [this](const auto &) {
        ++m_redraws;
        Q_EMIT redrawn();
    });
    selectTab(model.isListeningTelephone() ? 1 : 0);
}

void TalkPreviewer::selectTab(int index)
{
    if (index != 0 && index != 1)
        return;
    if (index != m_tab) {
        m_tab = index;
        Q_EMIT stateChanged();
    }
    if (auto *manager = ConferenceCallManager::of(*session::PL_ModelLocator::getInstance())) {
        if (index == 0)
            manager->useMicrophone();
        else
            manager->useTelephone();
    }
    ++m_redraws;
    Q_EMIT redrawn();
}

void TalkPreviewer::pressClose()
{
    session::PL_ModelLocator::getInstance()->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_TALK_PREVIEW_CANCEL));
}

} // namespace audio
