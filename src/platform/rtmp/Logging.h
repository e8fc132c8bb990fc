/*
 * Declares lcRtmp, so that several sources can log under one category.
 */
#pragma once

#include <QLoggingCategory>

namespace rtmp {
Q_DECLARE_LOGGING_CATEGORY(lcRtmp)
}
