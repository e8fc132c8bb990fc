#pragma once

// The stored screen-sharing start record, which viewers read from the main
// shared object and recordings replay, and the rule that names the stream
// a share is published under. It sits below the features because screen
// sharing publishes and plays that stream and playback builds its track.

#include "platform/amf/Value.h"

#include <QString>

namespace session {

struct ScreenSharingVO
{
    double recordingPlaybackVersion = 2;
    double screenSharingSessionsConducted = 0;
    QString fileType;
    QString userName;
    double width = 0;
    double height = 0;
    bool isPresenterStart = false;

    // Copies the record's keys into the fields. A missing number key leaves
    // that field without a value (NaN), a missing text key leaves it empty.
    void loadFromRecordingCommandArguments(const amf::Value &record);
};

// The name of the stream a start record's share is published under, in the
// model's presentation session; empty for versions that name none.
QString determineStreamNameFromScreenSharingVO(const ScreenSharingVO &record);

} // namespace session
