/*
 * Defines the logging category that the track code writes to.
 */
#include "features/recording/tracks/Logging.h"

namespace recording {
Q_LOGGING_CATEGORY(lcTracks, "velmora.tracks")
} // namespace recording
