/*
 * Works out each panel's place from the meeting's shared switches and tells the view through
 * placementChanged. Bus events call the toggle methods, which despite their names flip nothing:
 * they read the current values again, so repeated calls do no harm. Each of the two panel toggles
 * also refreshes the left panel's visibility in the model before it signals.
 */
#include "meeting/AppLayoutManager.h"

#include "features/recording/RecordingPlaybackLogic.h"
#include "meeting/MainSlots.h"
#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using session::BusEvent;
using session::MeetingEvent;

namespace meeting {

namespace {
session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
bool inPlayback() { return model().rootVariableVO()->isRecordingPlayback(); }
} // namespace

AppLayoutManager::AppLayoutManager(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler)
{}

void AppLayoutManager::init()
{
    // The guard keeps a second init() from subscribing twice; the placement below is still worked
    // out again.
    if (!m_isInit) {
        m_isInit = true;
        auto *bus = model().messageTarget();
        bus->listen(MeetingEvent::ATTENDANCE_PRIVATE, this, [this](const BusEvent &) { toggleAttendance(); });
        bus->listen(MeetingEvent::CHAT_VISIBLE_STATUS, this, [this](const BusEvent &) { toggleChat(); });
        const auto update = [this](const BusEvent &) {
            toggleAttendance();
            toggleChat();
        };
        bus->listen(MeetingEvent::MAKE_PRESENTER_SCREEN, this, update);
        bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, update);
        bus->listen(MeetingEvent::TAB_FULLSCREEN_LOCAL, this, [this](const BusEvent &) { toggleFullScreenShare(); });
    }
    if (inPlayback()) {
        // Both panels start hidden in playback, until a later event of the recording places them.
        m_listShown = m_chatShown = false;
        Q_EMIT placementChanged();
        return;
    }
    toggleAttendance();
    toggleChat();
}

void AppLayoutManager::toggleAttendance()
{
    if (inPlayback()) {
        m_listShown = false;
    } else {
        const bool docked = model().isAttendeeListPrivate();
        // Compared before m_listDocked is overwritten, so only a real move starts a flight. The
        // field begins as false, so joining a meeting whose list is already private also flies it
        // into the dock.
        if (docked != m_listDocked)
            moved(Panel::AttendeeList, docked);
        m_listDocked = docked;
        // A docked panel stays closed until its bar button opens it.
        m_listShown = !m_listDocked;
    }
    checkLeftPanel();
    Q_EMIT placementChanged();
}

void AppLayoutManager::toggleChat()
{
    if (inPlayback()) {
        // A recording without chat lines leaves the panel, and the left panel with it, away.
        m_chatShown = recording::RecordingPlaybackLogic::hasRecordedChatCommands() &&
            mainSlot(MeetingEvent::CHAT_VISIBLE_STATUS).toBool();
    } else {
        // The slot says whether the chat is open, so its value is inverted: true means undocked
        // and shown.
        const bool docked = !mainSlot(MeetingEvent::CHAT_VISIBLE_STATUS).toBool();
        if (docked != m_chatDocked)
            moved(Panel::Chat, docked);
        m_chatDocked = docked;
        m_chatShown = !m_chatDocked;
    }
    checkLeftPanel();
    Q_EMIT placementChanged();
}

void AppLayoutManager::toggleFullScreenShare()
{
    // The event's data is not read: the model says whether the screen is full.
    const bool full = model().isFullScreen();
    if (full == m_screenShareFullScreen)
        return;
    m_screenShareFullScreen = full;
    Q_EMIT placementChanged();
}

void AppLayoutManager::moved(Panel panel, bool intoDock)
{
    // Never cancelled: two quick moves play both flights, in their order.
    m_scheduler.after(this, kFlightDelayMs, [this, panel, intoDock] {
        if (intoDock)
            Q_EMIT movedToDock(panel);
        else
            Q_EMIT movedFromDock(panel);
    });
}

void AppLayoutManager::checkLeftPanel()
{
    const bool listPrivate = mainSlot(MeetingEvent::ATTENDANCE_PRIVATE).toBool();
    const bool chatOpen = mainSlot(MeetingEvent::CHAT_VISIBLE_STATUS).toBool();
    // In a live meeting the left panel hides only when both panels have left it. A private list
    // with an open chat gives !(true && false), so it stays; a private list with a closed chat
    // gives !(true && true), so it goes. In playback the chat alone decides.
    model().setIsLeftPanelVisible(inPlayback() ? m_chatShown : !(listPrivate && !chatOpen));
}

} // namespace meeting
