#pragma once

// Decides where the attendee list and the chat stand: in the meeting screen's
// left panel, or docked under the control bar, following the two switches
// that presenters set for the whole meeting (a private attendee list and a
// chat closed to attendees go to the dock). When both are docked the left
// panel hides. A moment after a panel moves, the bar flies a picture of it
// into or out of its button. In playback it only hides and shows the panels.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace device {
class Scheduler;
}

namespace meeting {

class AppLayoutManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the meeting screen")
    Q_PROPERTY(bool attendeeListDocked READ attendeeListDocked NOTIFY placementChanged)
    Q_PROPERTY(bool chatDocked READ chatDocked NOTIFY placementChanged)
    Q_PROPERTY(bool attendeeListShown READ attendeeListShown NOTIFY placementChanged)
    Q_PROPERTY(bool chatShown READ chatShown NOTIFY placementChanged)
    // The shared screen stands in the meeting screen's full-screen container.
    Q_PROPERTY(bool screenShareFullScreen READ screenShareFullScreen NOTIFY placementChanged)

public:
    enum class Panel { AttendeeList, Chat };
    Q_ENUM(Panel)

    // The pause between a panel's move and its flight.
    static constexpr int kFlightDelayMs = 100;

    explicit AppLayoutManager(device::Scheduler &scheduler, QObject *parent = nullptr);

    // Subscribes once and places both panels.
    void init();
    void toggleAttendance();
    void toggleChat();
    // Shows or hides the left panel from the two switches.
    void checkLeftPanel();
    // Moves the shared screen into the full-screen container, or back to its place.
    void toggleFullScreenShare();

    bool attendeeListDocked() const { return m_listDocked; }
    bool chatDocked() const { return m_chatDocked; }
    bool attendeeListShown() const { return m_listShown; }
    bool chatShown() const { return m_chatShown; }
    bool screenShareFullScreen() const { return m_screenShareFullScreen; }

Q_SIGNALS:
    void placementChanged();
    // A panel moved into the dock (or out of it) a moment ago: time for its flight.
    void movedToDock(meeting::AppLayoutManager::Panel panel);
    void movedFromDock(meeting::AppLayoutManager::Panel panel);

private:
    void moved(Panel panel, bool intoDock);

    device::Scheduler &m_scheduler;
    bool m_isInit = false;
    bool m_listDocked = false;
    bool m_chatDocked = false;
    bool m_listShown = true;
    bool m_chatShown = true;
    bool m_screenShareFullScreen = false;
};

} // namespace meeting
