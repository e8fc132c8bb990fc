/*
 * Shows the participant's audio choice as two tabs and passes a selected tab on to the
 * ConferenceCallManager. The constructor takes the starting tab from the model, and
 * creationCompleteHandler then selects that same tab to apply it. Muting events and tab selections
 * both raise the redraw counter, which tells the skin to refresh.
 */
#include "TalkPreviewer.h"

#include "ConferenceCallManager.h"
#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace audio {

TalkPreviewer::TalkPreviewer(QObject *parent) : PL_ModalDialogPanel(u"Audio"_s, parent)
{
    auto &model = *session::PL_ModelLocator::getInstance();
    // The listener goes with the dialog, which the layer deletes once it is closed.
    model.messageTarget()->listen(session::MeetingEvent::MEETING_AUDIO_MUTING_STATE, this, [this](const auto &) {
        ++m_redraws;
        Q_EMIT redrawn();
    });
    m_tab = model.isListeningTelephone() ? 1 : 0;
}

TalkPreviewer *TalkPreviewer::open(controls::PopUpLayer *layer) { return openNew<TalkPreviewer>(layer); }

QUrl TalkPreviewer::skin() const { return QUrl(u"qrc:/Velmora/Audio/TalkPreviewerSkin.qml"_s); }

void TalkPreviewer::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    // Opening applies the participant's current choice once more.
    selectTab(m_tab);
}

void TalkPreviewer::selectTab(int index)
{
    if (index != 0 && index != 1)
        return;
    // Selecting the current tab again emits no stateChanged but still reaches the manager below;
    // creationCompleteHandler depends on that.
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

// Announces the cancellation on the message bus; the dialog is not closed here.
void TalkPreviewer::pressClose()
{
    session::PL_ModelLocator::getInstance()->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_TALK_PREVIEW_CANCEL));
}

} // namespace audio
