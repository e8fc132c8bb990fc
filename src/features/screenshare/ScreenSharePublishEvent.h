#pragma once

// The events that tell the meeting the participant's own screen stream is on
// air or has ended.

#include "session/MeetingEvent.h"

#include <QObject>
#include <QPointer>

namespace screenshare {

// "onScreenSharePublishStarted" and "onScreenSharePublishStopped": the object
// that runs the share travels with them (a display, or the capture controls).
class ScreenSharePublishEvent : public session::MeetingEvent
{
public:
    ScreenSharePublishEvent(QStringView type, QObject *publisher);
    QObject *publisher() const { return m_publisher.data(); }

private:
    QPointer<QObject> m_publisher;
};

} // namespace screenshare
