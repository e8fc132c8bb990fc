/*
 * Defines the logging category that the web video code writes to.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcWebVideo, "velmora.webvideo")
