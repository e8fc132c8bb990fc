/*
 * Writes both kinds of event to the session log category at debug level, and keeps no state
 * between calls.
 */
#include "session/KissMetrics.h"

#include "session/Logging.h"

namespace session {

void KissMetrics::recordEvent(QStringView name) { qCDebug(lcSession) << "analytics event" << name; }

void KissMetrics::recordEventWithProperty(QStringView name, QStringView key, QStringView value)
{
    qCDebug(lcSession) << "analytics event" << name << key << value;
}

} // namespace session
