/*
 * Keeps one process-wide registry of objects by name; entries turn null when their object is
 * destroyed.
 */
#include "session/TrackUtilities.h"

namespace session {

QHash<QString, QPointer<QObject>> &TrackUtilities::mediaElementsArray()
{
    static QHash<QString, QPointer<QObject>> registry;
    return registry;
}

} // namespace session
