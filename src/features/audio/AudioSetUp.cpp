/*
 * Turns bus events into opening and closing a single TalkPreviewer dialog on the pop-up layer. The
 * layer owns the dialog; m_dialog only tracks it, and doubles as the test for whether one is open.
 */
#include "AudioSetUp.h"

#include "ConferenceCallManager.h"
#include "TalkPreviewer.h"
#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace audio {

using session::MeetingEvent;

AudioSetUp::AudioSetUp(controls::PopUpLayer *layer, QObject *parent) : QObject(parent), m_layer(layer)
{
    session::MessageTarget &bus = *session::PL_ModelLocator::getInstance()->messageTarget();
    const auto show = [this](const session::BusEvent &) { this->show(); };
    bus.listen(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY, this, show);
    bus.listen(MeetingEvent::ON_BUTTON_BROADCAST_MIC_NO_STOP, this, show);
    bus.listen(MeetingEvent::ON_TALK_PREVIEW_CANCEL, this, [this](const session::BusEvent &) { remove(); });
    // Arrives only by name: closes the dialog unless asked to keep it, then listens online.
    bus.listen(MeetingEvent::ON_TALK_PREVIEW_START_BROADCASTING, this, [this](const session::BusEvent &event) {
        const amf::Value keep = event.eventData()[u"hideTalkPreviewer"];
        // Only an explicit boolean false keeps the dialog; a missing value or one of another type
        // closes it.
        if (!(keep.isBool() && !keep.boolValue()))
            remove();
        if (auto *manager = ConferenceCallManager::of(*session::PL_ModelLocator::getInstance()))
            manager->useMicrophone();
    });
}

void AudioSetUp::show()
{
    if (!m_layer || m_dialog || session::PL_ModelLocator::getInstance()->rootVariableVO()->isRecordingApp())
        return;
    auto dialog = std::make_unique<TalkPreviewer>();
    // Taken before the move empties the unique_ptr; the QPointer clears itself should the layer
    // destroy the dialog.
    m_dialog = dialog.get();
    m_layer->open(std::move(dialog), QUrl(u"qrc:/Velmora/Audio/TalkPreviewerSkin.qml"_s));
}

void AudioSetUp::remove()
{
    if (m_layer && m_dialog)
        m_layer->close(m_dialog);
    // Cleared at once, so the next request can open a new dialog however long the layer takes over
    // the old one.
    m_dialog = nullptr;
}

} // namespace audio
