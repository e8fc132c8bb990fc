/*
 * Defines lcSwf, with debug messages off unless logging rules enable them.
 */
#include "platform/swf/Logging.h"

Q_LOGGING_CATEGORY(lcSwf, "velmora.swf", QtInfoMsg)
