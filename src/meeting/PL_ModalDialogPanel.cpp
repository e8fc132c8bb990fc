#include "meeting/PL_ModalDialogPanel.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

namespace meeting {

PL_ModalDialogPanel::PL_ModalDialogPanel(QString title, QObject *parent) : QObject(parent), m_title(std::move(title)) {}

PL_ModalDialogPanel::~PL_ModalDialogPanel() = default;

void PL_ModalDialogPanel::openPanel(controls::PopUpLayer &layer, std::unique_ptr<PL_ModalDialogPanel> dialog,
                                    bool modal)
{
    PL_ModalDialogPanel *raw = dialog.get();
    raw->m_layer = &layer;
    const QUrl skin = raw->skin();
    // In the recorder instance no shade may show either.
    const bool shaded = modal && !session::PL_ModelLocator::getInstance()->rootVariableVO()->isRecordingApp();
    layer.open(std::move(dialog), skin, shaded);
    raw->creationCompleteHandler();
}

void PL_ModalDialogPanel::creationCompleteHandler()
{
    auto *model = session::PL_ModelLocator::getInstance();
    if (model->rootVariableVO()->isRecordingApp()) {
        // Neither the dialog nor its shade may show in the recording.
        m_visible = false;
        Q_EMIT visibleChanged();
        return;
    }
    model->messageTarget()->listen(
        session::EndOfMeetingEvent::END_OF_MEETING, this, [this](const session::BusEvent &) { closeDialogBox(); });
}

void PL_ModalDialogPanel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

bool PL_ModalDialogPanel::isOpen() const { return m_layer && m_layer->isOpen(this); }

void PL_ModalDialogPanel::closeDialogBox()
{
    if (m_layer)
        m_layer->close(this);
}

} // namespace meeting
