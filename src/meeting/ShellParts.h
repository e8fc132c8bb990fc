#pragma once

// The parts of the meeting screen that the feature folders build, as the
// running client makes them.

#include "meeting/ConnectedApplication.h"

namespace meeting {

ConnectedApplication::Parts featureParts();

} // namespace meeting
