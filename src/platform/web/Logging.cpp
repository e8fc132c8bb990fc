/*
 * Defines lcWeb, the category this module's messages are logged under.
 */
#include "platform/web/Logging.h"

Q_LOGGING_CATEGORY(lcWeb, "velmora.web")
