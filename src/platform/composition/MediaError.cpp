/*
 * Turns a media error's id into a fixed text for logging, with "unknown" for a value outside the
 * enumeration.
 */
#include "platform/composition/MediaError.h"

using namespace Qt::StringLiterals;

namespace composition {

QString MediaError::name() const
{
    switch (errorID) {
    case StreamNotFound:
        return u"streamNotFound"_s;
    case PlayFailed:
        return u"playFailed"_s;
    case ConnectionFailed:
        return u"connectionFailed"_s;
    case ConnectionLost:
        return u"connectionLost"_s;
    }
    return u"unknown"_s;
}

} // namespace composition
