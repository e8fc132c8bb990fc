/*
 * Defines the two logging categories under the names filter rules match.
 */
#include "ServiceLog.h"

namespace service {
Q_LOGGING_CATEGORY(lcService, "velmora.service")
Q_LOGGING_CATEGORY(lcServiceRtmp, "velmora.service.rtmp")
} // namespace service
