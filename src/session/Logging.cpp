/*
 * Gives the program its single definition of the lcSession logging category.
 */
#include "session/Logging.h"

namespace session {

Q_LOGGING_CATEGORY(lcSession, "velmora.session")

} // namespace session
