#pragma once

// Which recorded commands feed the media tracks of a recording version, and
// the list of them last handed to a track factory.

#include "features/recording/RecordingCommand.h"

namespace recording {

// Whether `command` feeds a media track in recordings of `version` (1 and 2 have tracks).
bool isTrackCommand(const RecordingCommand &command, double version);

// The media-relevant commands last handed to a factory.
RecordingScript &trackItemsArray();

} // namespace recording
