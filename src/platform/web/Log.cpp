/*
 * Defines the logging category lcWeb, which carries the name velmora.web.
 */
#include "platform/web/Log.h"

Q_LOGGING_CATEGORY(lcWeb, "velmora.web")
