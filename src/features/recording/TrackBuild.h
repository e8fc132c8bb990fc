#pragma once

// How playback start-up has a recording's media composition built: which
// commands feed the media tracks of a recording version, and the build
// itself, which makes the version's track factory, keeps it and the player
// in the model and returns whether the version has a factory at all.

#include "features/recording/RecordingCommand.h"

#include <QObject>

#include <functional>

namespace recording {

struct TrackBuild
{
    std::function<bool(const RecordingCommand &command, int version)> isTrackCommand;
    // False when no factory is registered for the version: nothing was built.
    std::function<bool(int version, const RecordingScript &trackItems)> build;
    // The display of the built composition (the factory's root container), if it has one.
    std::function<QObject *()> rootContainer;

    // The track factories registered for the recording versions, building into the model.
    static TrackBuild registered();
};

} // namespace recording
