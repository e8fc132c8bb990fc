/*
 * Drives the recording dialog from two bus events and the model. Opening it sends a status
 * request; the answering event re-reads the model and picks the button label, the text and the
 * view state, which pass through one setter that notifies the skin. A press on a button sends a
 * start or stop command and asks for the status again. The main button's label doubles as state,
 * since the press handler compares it to decide what to do.
 */
#include "RecordingModal.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace recording {
namespace {

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

void raise(QStringView type, const amf::Value &data = amf::Value::null())
{
    model().messageTarget()->dispatchEvent(MeetingEvent(type, true, false, data));
}

} // namespace

RecordingModal::RecordingModal(QObject *parent)
    : PL_ModalDialogPanel(u"Record This Meeting"_s, parent), m_main(WAIT.toString()), m_status(TEXT_ASKING.toString())
{
    closeOnDemotion();
}

RecordingModal *RecordingModal::open(controls::PopUpLayer *layer)
{
    if (!layer)
        layer = shellLayer();
    if (!layer)
        return nullptr;
    return PL_ModalDialogPanel::open(*layer, std::make_unique<RecordingModal>());
}

QUrl RecordingModal::skin() const { return QUrl(u"qrc:/Velmora/Recording/RecordingModalSkin.qml"_s); }

void RecordingModal::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    requestStatus();
}

void RecordingModal::requestStatus()
{
    raise(session::NetConnectionEventHandler::GET_RECORDING_STATUS);
    // Listening again replaces the earlier registration: each event reaches the dialog once.
    session::MessageTarget *bus = model().messageTarget();
    bus->unlisten(MeetingEvent::INIT_RECORDING_WIZARD, this);
    bus->unlisten(MeetingEvent::RECORDING_START_PENDING, this);
    bus->listen(MeetingEvent::INIT_RECORDING_WIZARD, this, [this](const session::BusEvent &) { initialise(); });
    bus->listen(MeetingEvent::RECORDING_START_PENDING, this, [this](const session::BusEvent &) { onStartPending(); });
}

bool RecordingModal::startPending() const
{
    const auto *slots = qobject_cast<session::SharedSlots *>(model().plMainSharedObject());
    return slots && slots->getProperty(MeetingEvent::RECORDING_START_PENDING).toBool();
}

// The order of the tests matters: a pending start outranks a running recording, which outranks an
// existing one. With the pending slot set and isRecording() also true, the button reads "Please
// wait..." and not "Stop Recording".
void RecordingModal::initialise()
{
    const session::PL_ModelLocator &m = model();
    if (startPending())
        set(ViewState::Standard, WAIT.toString(), TEXT_PENDING.toString());
    else if (m.isRecording())
        set(ViewState::Standard, STOP.toString(), TEXT_RECORDING.toString());
    else if (m.hasRecording())
        set(ViewState::Overwrite, START.toString(), m_status);
    else
        set(ViewState::Standard, START.toString(), TEXT_START.toString());
}

// A slot that is no longer pending is taken as a running recording, so the button turns to "Stop
// Recording" without waiting for a status answer. The view state stays as it was in both cases.
void RecordingModal::onStartPending()
{
    if (startPending())
        set(m_state, WAIT.toString(), m_status);
    else
        set(m_state, STOP.toString(), TEXT_RECORDING.toString());
}

// While the label is "Please wait..." neither test matches and the press is dropped, which keeps a
// second start from going out.
void RecordingModal::pressRecording()
{
    if (m_main == START)
        start(false);
    else if (m_main == STOP)
        stop();
}

void RecordingModal::pressAppend()
{
    set(ViewState::Standard, m_main, m_status);
    start(false);
}

void RecordingModal::pressOverwrite()
{
    set(ViewState::Standard, m_main, m_status);
    start(true);
}

void RecordingModal::start(bool overwrite)
{
    raise(session::NetConnectionEventHandler::RECORD_SESSION, amf::Value(overwrite));
    requestStatus();
}

void RecordingModal::stop()
{
    raise(session::NetConnectionEventHandler::STOP_RECORD_SESSION);
    requestStatus();
    close();
}

void RecordingModal::close() { closeDialogBox(); }

void RecordingModal::set(ViewState state, QString main, QString status)
{
    if (state == m_state && main == m_main && status == m_status)
        return;
    m_state = state;
    m_main = std::move(main);
    m_status = std::move(status);
    Q_EMIT changed();
}

} // namespace recording
