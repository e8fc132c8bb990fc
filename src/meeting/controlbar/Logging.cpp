/*
 * Defines the logging category that the control bar's warnings go to.
 */
#include "meeting/controlbar/Logging.h"

Q_LOGGING_CATEGORY(lcControlBar, "velmora.controlbar")
