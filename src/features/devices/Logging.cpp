/*
 * Defines the logging category that the camera code writes to.
 */
#include "features/devices/Logging.h"

Q_LOGGING_CATEGORY(lcDevices, "velmora.devices")
