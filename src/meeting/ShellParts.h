#pragma once

// The parts of the meeting screen that the feature folders build, as the
// running client makes them.

#include "meeting/ConnectedApplication.h"

namespace meeting {

// `leave` ends the client's meeting without a reconnection (the bar's exit).
ConnectedApplication::Parts featureParts(const std::function<void()> &leave);

} // namespace meeting
