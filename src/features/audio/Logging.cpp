/*
 * Defines the logging category lcAudio under the name "velmora.audio".
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio")
