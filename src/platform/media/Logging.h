#pragma once

// The logging category of the media layer.

#include <QLoggingCategory>

namespace media {
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
}
