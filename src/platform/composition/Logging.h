/*
 * Declares the logging category that composition code passes to Qt's logging macros.
 */
#pragma once

#include <QLoggingCategory>

namespace composition {
Q_DECLARE_LOGGING_CATEGORY(lcComposition)
} // namespace composition
