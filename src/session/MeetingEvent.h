#pragma once

// The program's bus event: a type from the vocabulary (or any slot or server
// name) and one payload, null when made without data. EndOfMeetingEvent is
// the end of the participant's meeting, in its two kinds.

#include "session/BusEvent.h"
#include "session/MeetingEventTypes.h"

namespace session {

class MeetingEvent : public BusEvent, public MeetingEventTypes
{
public:
    explicit MeetingEvent(QStringView type, bool bubbles = false, bool cancelable = false,
                          amf::Value data = amf::Value::null());

    bool isMeetingEvent() const override { return true; }
};

class EndOfMeetingEvent : public MeetingEvent
{
public:
    // The server ended the meeting; the data is a record {endURL}.
    static constexpr QStringView END_OF_MEETING = u"disconnectedMeetingEnded";
    // The participant was removed or closed as idle or duplicate; the data is the notice text.
    static constexpr QStringView KICKED_FROM_MEETING = u"disconnectedKicked";

    using MeetingEvent::MeetingEvent;
};

} // namespace session
