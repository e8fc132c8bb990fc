#pragma once

// What the control bar asks of the views and managers above and beside it:
// the current participant's muting rules, the phone bridge, the docked
// attendee list and chat, the feature dialogs, the own webcam tile and the
// application. The meeting screen implements it over the real features;
// tests use a fake. The bar never includes a feature.

#include "platform/amf/Value.h"

#include <QString>
#include <QUrl>

namespace controls {
class PopUpLayer;
}

namespace meeting {

class ControlBarPeers
{
public:
    enum class Panel { AttendeeList, Chat };
    enum class Dialog { Recording, Invite, MeetingOptions };

    virtual ~ControlBarPeers() = default;

    // The current participant's muting state, as its muting rules give it.
    virtual bool isMuted() const = 0;
    virtual QString mutingStateText() const = 0;
    virtual bool canUnmuteSelf() const = 0;
    virtual void toggleMute() = 0;
    virtual void setCurrentUserMicOrPhoneState(bool announce) = 0;

    // The phone bridge.
    virtual void useTelephone() = 0;
    virtual void useMicrophone() = 0;

    // The attendee list and the chat while parked in the bar.
    virtual bool isDockedAndShowing(Panel panel) const = 0;
    virtual void showListInControlBar(Panel panel) = 0;
    virtual void hideListInControlBar(Panel panel) = 0;

    // The seat of the own webcam tile; undefined while there is none.
    virtual amf::Value myBroadcastingSeat() const = 0;

    // Opens a feature's dialog over the meeting screen.
    virtual void openDialog(Dialog dialog) = 0;
    // Where the meeting's own dialogs open; null before the meeting screen exists.
    virtual controls::PopUpLayer *meetingPopUps() = 0;

    // When the meeting screen finished its start sequence, in the scheduler's
    // milliseconds; negative while it has not.
    virtual qint64 timeLoaded() const = 0;

    // Forgets the remembered launch string and leaves without reconnecting.
    virtual void leaveMeeting() = 0;
    virtual QUrl supportSite() const = 0;
};

} // namespace meeting
