/*
 * Builds the bus's events: MeetingEvent copies its type view into a string of its own, and
 * BusEvent moves type and payload into place.
 */
#include "session/BusEvent.h"
#include "session/MeetingEvent.h"

namespace session {

BusEvent::BusEvent(QString type, bool bubbles, bool cancelable, amf::Value data)
    : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable), m_eventData(std::move(data))
{}

BusEvent::~BusEvent() = default;

MeetingEvent::MeetingEvent(QStringView type, bool bubbles, bool cancelable, amf::Value data)
    : BusEvent(type.toString(), bubbles, cancelable, std::move(data))
{}

} // namespace session
