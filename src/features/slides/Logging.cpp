/*
 * Defines the slides logging category, which logging rules select by name.
 */
#include "features/slides/Logging.h"

Q_LOGGING_CATEGORY(lcSlides, "velmora.slides")
