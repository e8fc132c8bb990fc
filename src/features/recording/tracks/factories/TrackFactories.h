#pragma once

// The track factory of each recording version. Only versions 1 and 2 have one.

#include "features/recording/tracks/ITrackFactory.h"

#include <memory>

namespace recording {

// A new factory for recordings of `version`, or none when no factory is registered for it.
std::unique_ptr<ITrackFactory> createTrackFactory(double version);

} // namespace recording
