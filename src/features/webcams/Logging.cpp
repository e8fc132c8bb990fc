/*
 * Defines the logging category that webcam code writes its messages to.
 */
#include "features/webcams/Logging.h"

Q_LOGGING_CATEGORY(lcWebcams, "velmora.webcams")
