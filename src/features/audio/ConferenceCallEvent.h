#pragma once

// The bus event that tells of a changed dial-in value: its type is the slot's
// name in the phone bridge's shared object, its data the slot's new value, and
// it names the shared object so that a listener can read the others.

#include "session/BusEvent.h"

#include <QPointer>

namespace rtmp {
class SharedObject;
}

namespace audio {

class ConferenceCallEvent : public session::BusEvent
{
public:
    // The bridge's slots.
    static constexpr QStringView MODERATOR_CODE = u"MPassCode";
    static constexpr QStringView PARTICIPANT_CODE = u"PPassCode";
    static constexpr QStringView TOLL_FREE_NUMBER = u"TollFree";
    static constexpr QStringView TOLL_NUMBER = u"Toll";
    static constexpr QStringView ERROR_TEXT = u"ErrorText";
    static constexpr QStringView CONFERENCE_CALL_STATE = u"ConferenceCallState";

    explicit ConferenceCallEvent(QStringView type, bool bubbles = false, bool cancelable = false,
                                 rtmp::SharedObject *so = nullptr, amf::Value value = amf::Value::null());

    // The bridge's shared object, or null (gone, or never joined).
    rtmp::SharedObject *so() const { return m_so.data(); }

private:
    QPointer<rtmp::SharedObject> m_so;
};

} // namespace audio
