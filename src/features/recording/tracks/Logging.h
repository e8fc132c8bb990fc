/*
 * Declares the logging category shared by the track code's sources.
 */
#pragma once

#include <QLoggingCategory>

namespace recording {
Q_DECLARE_LOGGING_CATEGORY(lcTracks)
} // namespace recording
