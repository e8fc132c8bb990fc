/*
 * Declares lcSession, so that files including this can log under it.
 */
#pragma once

#include <QLoggingCategory>

namespace session {

Q_DECLARE_LOGGING_CATEGORY(lcSession)

} // namespace session
