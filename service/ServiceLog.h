/*
 * Declares the logging categories that the service's sources write to.
 */
#pragma once

#include <QLoggingCategory>

namespace service {
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcServiceRtmp)
} // namespace service
