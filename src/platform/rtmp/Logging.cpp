/*
 * Defines the logging category behind lcRtmp, named "velmora.rtmp".
 */
#include "platform/rtmp/Logging.h"

namespace rtmp {
Q_LOGGING_CATEGORY(lcRtmp, "velmora.rtmp")
}
