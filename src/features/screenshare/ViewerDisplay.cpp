/*
 * Switches between showing and hiding the shared screen as the meeting's events come in. The
 * constructor picks the events to follow, and they all end in setState(), which signals real
 * changes only. Overlapping events for one share therefore do no harm.
 */
#include "ViewerDisplay.h"

#include "ScreenShareDisplay.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {
const QString category = u"ViewerDisplay"_s;
}

ViewerDisplay::ViewerDisplay(QObject *parent, rtmp::Connection *connection)
    : QObject(parent), m_screenShareDisplay(new ScreenShareDisplay(this, connection))
{
    using session::BusEvent;
    using session::MeetingEvent;
    auto *model = session::PL_ModelLocator::getInstance();
    auto *bus = model->messageTarget();
    const auto onOff = [this](const BusEvent &event) {
        if (event.eventData().toBool())
            startViewer();
        else
            stopViewer();
    };
    // A recording replays start and stop as events of their own, so these are followed beside the
    // on/off event, and the model's current flag is not consulted.
    if (model->rootVariableVO()->isRecordingPlayback()) {
        bus->listen(MeetingEvent::SCREEN_SHARE_START, this, [this](const BusEvent &) { startViewer(); });
        bus->listen(MeetingEvent::SCREEN_SHARE_STOP, this, [this](const BusEvent &) { stopViewer(); });
        bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, onOff);
        return;
    }
    // Someone who joins during a share has missed the event that began it, so the flag is read
    // once. The signal sent here comes before anyone can connect to it: the creator must read
    // state().
    if (model->isScreenShareOn())
        startViewer();
    bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, onOff);
}

ViewerDisplay::~ViewerDisplay() = default;

void ViewerDisplay::startViewer() { setState(State::ScreenSharingOn); }

void ViewerDisplay::stopViewer() { setState(State::ScreenSharingOff); }

void ViewerDisplay::setState(State state)
{
    session::LogManager::debugLog(state == State::ScreenSharingOn ? u"screenSharingOn"_s : u"screenSharingOff"_s,
                                  category);
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

} // namespace screenshare
