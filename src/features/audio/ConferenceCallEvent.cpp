/*
 * Copies the slot's name into the event type, hands the value to BusEvent and tracks the shared
 * object without owning it.
 */
#include "ConferenceCallEvent.h"

#include "platform/rtmp/SharedObject.h"

namespace audio {

ConferenceCallEvent::ConferenceCallEvent(QStringView type, bool bubbles, bool cancelable, rtmp::SharedObject *so,
                                         amf::Value value)
    : BusEvent(type.toString(), bubbles, cancelable, std::move(value)), m_so(so)
{}

} // namespace audio
