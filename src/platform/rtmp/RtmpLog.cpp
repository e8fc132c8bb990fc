/*
 * Defines the lcRtmp logging category under the name "velmora.rtmp".
 */
#include "platform/rtmp/RtmpLog.h"

namespace rtmp {
Q_LOGGING_CATEGORY(lcRtmp, "velmora.rtmp")
}
