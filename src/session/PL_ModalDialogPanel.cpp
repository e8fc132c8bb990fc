/*
 * Runs a dialog's life on a pop-up layer. openPanel() hands the dialog to the layer and then runs
 * the creation handler, which hides it in the recorder instance or else ties it to the meeting's
 * end and the view's size. Closing goes through closeDialogBox(), which asks the layer to take the
 * dialog away. The setters notify only on a real change, so the skin's bindings stay quiet
 * otherwise.
 */
#include "session/PL_ModalDialogPanel.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

namespace session {

PL_ModalDialogPanel::PL_ModalDialogPanel(QString title, QObject *parent) : QObject(parent), m_title(std::move(title)) {}

PL_ModalDialogPanel::~PL_ModalDialogPanel() = default;

controls::PopUpLayer *PL_ModalDialogPanel::shellLayer()
{
    if (QObject *shell = PL_ModelLocator::getInstance()->myAppMain()) {
        // A shell without this property, or with one of another type, gives null here and falls
        // through to the application's layer.
        if (auto *layer = shell->property("popUpLayer").value<controls::PopUpLayer *>())
            return layer;
    }
    return controls::PopUpLayer::main();
}

void PL_ModalDialogPanel::openPanel(controls::PopUpLayer &layer, std::unique_ptr<PL_ModalDialogPanel> dialog,
                                    bool modal)
{
    // Taken before the move below empties `dialog`; the layer must keep the dialog alive through
    // open(), since the handler is called on it afterwards.
    PL_ModalDialogPanel *raw = dialog.get();
    raw->m_layer = &layer;
    const QUrl skin = raw->skin();
    // In the recorder instance no shade may show either.
    const bool shaded = modal && !PL_ModelLocator::getInstance()->rootVariableVO()->isRecordingApp();
    layer.open(std::move(dialog), skin, shaded);
    raw->creationCompleteHandler();
}

void PL_ModalDialogPanel::creationCompleteHandler()
{
    auto *model = PL_ModelLocator::getInstance();
    if (model->rootVariableVO()->isRecordingApp()) {
        // Neither the dialog nor its shade may show in the recording.
        setVisible(false);
        // A hidden dialog registers neither the listener nor the recentring below.
        return;
    }
    // Neither is undone at the close: a dialog off the layer ignores both.
    model->messageTarget()->listen(
        EndOfMeetingEvent::END_OF_MEETING, this, [this](const BusEvent &) { closeDialogBox(); });
    if (m_layer)
        connect(m_layer, &controls::PopUpLayer::viewSizeChanged, this, &PL_ModalDialogPanel::centre);
}

void PL_ModalDialogPanel::closeOnDemotion()
{
    PL_ModelLocator::getInstance()->messageTarget()->listen(
        MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const BusEvent &) { closeDialogBox(); });
}

void PL_ModalDialogPanel::centre() { setOffset({}); }

void PL_ModalDialogPanel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void PL_ModalDialogPanel::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}

void PL_ModalDialogPanel::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

void PL_ModalDialogPanel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

// False before the dialog is opened and after its layer has gone, as the layer is held weakly.
bool PL_ModalDialogPanel::isOpen() const { return m_layer && m_layer->isOpen(this); }

void PL_ModalDialogPanel::closeDialogBox()
{
    if (m_layer)
        m_layer->close(this);
}

} // namespace session
