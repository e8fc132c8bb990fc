/*
 * Drives a panel's view state from the model's bus. creationComplete() leads to the creation
 * handler, which registers the listeners and calls onConnect() itself when the connection is
 * already up; onConnect() picks the presenter or viewer operation, and both end in
 * enterViewState(). The base version enters nothing, so a subclass with states overrides it.
 */
#include "session/PL_CustomPanel.h"

#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

namespace session {

PL_CustomPanel::PL_CustomPanel(QObject *parent) : QObject(parent), m_model(PL_ModelLocator::getInstance()) {}

PL_CustomPanel::~PL_CustomPanel() = default;

void PL_CustomPanel::creationComplete()
{
    if (m_created)
        return;
    // Set before the virtual handler runs, so that a nested call returns at once instead of
    // registering the listeners twice.
    m_created = true;
    PL_CustomPanel_creationCompleteHandler();
}

void PL_CustomPanel::PL_CustomPanel_creationCompleteHandler()
{
    if (!m_model)
        return;
    // The listeners end with the panel: the bus holds them by their context.
    MessageTarget *bus = m_model->messageTarget();
    bus->listen(MeetingEvent::MAKE_PRESENTER_SCREEN, this, [this](const BusEvent &e) { makePresenterScreen(&e); });
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const BusEvent &e) { makeViewerScreen(&e); });
    bus->listen(MeetingEvent::CONNECT, this, [this](const BusEvent &e) { onConnect(&e); });
    bus->listen(MeetingEvent::DISCONNECT, this, [this](const BusEvent &e) { onDisconnect(&e); });
    // A CONNECT sent before the listeners existed never reaches this panel, so its first state is
    // set here.
    const auto *connection = qobject_cast<PL_NetConnection *>(m_model->plNetConnection());
    if (connection && connection->connected())
        onConnect();
}

void PL_CustomPanel::removedFromParent() { onDisconnect(); }

void PL_CustomPanel::onConnect(const BusEvent *event)
{
    // Once the model is gone, the panel falls back to the viewer screen.
    if (m_model && m_model->isPresenter())
        makePresenterScreen(event);
    else
        makeViewerScreen(event);
}

void PL_CustomPanel::onDisconnect(const BusEvent *) {}

void PL_CustomPanel::makePresenterScreen(const BusEvent *) { enterViewState(PRESENTER); }

void PL_CustomPanel::makeViewerScreen(const BusEvent *) { enterViewState(VIEWER); }

QString PL_CustomPanel::returnState() const { return {}; }

bool PL_CustomPanel::enterViewState(QStringView) { return false; }

} // namespace session
