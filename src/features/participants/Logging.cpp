/*
 * Defines the lcParticipants logging category, whose messages can be filtered by its name.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcParticipants, "velmora.participants")
