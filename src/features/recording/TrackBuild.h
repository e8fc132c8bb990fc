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
    std::function<bool(int version, const RecordingScript &trackItems, const RecordingScript &script)> build;
    // The display of the built composition (the factory's root container), if it has one.
    std::function<QObject *()> rootContainer;

    // The recording's clock alone: one composition as long as the recording,
    // with its timeline read from the start, end and edit markers. It plays
    // the commands on time and lets the bar seek, with no recorded media.
    static TrackBuild timelineOnly();
};

} // namespace recording
