/*
 * Carries the publishing object in a QPointer, so publisher() returns null once that object is
 * destroyed.
 */
#include "ScreenSharePublishEvent.h"

namespace screenshare {

ScreenSharePublishEvent::ScreenSharePublishEvent(QStringView type, QObject *publisher)
    : MeetingEvent(type), m_publisher(publisher)
{}

} // namespace screenshare
