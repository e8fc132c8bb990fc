/*
 * Defines the one logging category that the composition code shares.
 */
#include "platform/composition/Logging.h"

namespace composition {
Q_LOGGING_CATEGORY(lcComposition, "velmora.composition")
} // namespace composition
