/*
 * Defines the logging category that the media code writes to.
 */
#include "platform/media/Logging.h"

namespace media {
Q_LOGGING_CATEGORY(lcMedia, "velmora.media")
}
