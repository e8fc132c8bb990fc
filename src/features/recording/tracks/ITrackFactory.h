#pragma once

// The builder of a recorded meeting's media: from the script's media-relevant
// commands it makes the player over one parallel composition of tracks (the
// recording's length, the call audio, the shared screen, a webcam track a
// seat), each track on the recording's own timeline, and registers the
// containers that the views show. Each recording version names and times its
// streams in its own way, so there is one factory a version.

#include "features/recording/RecordingCommand.h"

#include <QObject>

#include <memory>

namespace composition {
class MediaContainer;
class SerialElement;
} // namespace composition

namespace recording {

class ITrackFactory : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The container that holds the root composition; none before processTrackArray.
    virtual composition::MediaContainer *getRootContainer() const = 0;
    // Builds the call-audio track into the root composition and registers it under "conferenceCall".
    virtual void createConferenceCallSerialElement(const RecordingScript &commands) = 0;
    // Builds the track as long as the recording and sets the model's timeline; the caller adds it.
    virtual std::unique_ptr<composition::SerialElement> createMainDurationElement(const RecordingScript &commands) = 0;
    // Builds the screen-share track into the root composition and registers it under "screenSharing".
    virtual void createScreenSharingSerialElement(const RecordingScript &commands) = 0;
    // Builds the player (the model's trackPlayer), the root composition with every track, and the
    // root container. Called once, with the commands for which isTrackCommand holds.
    virtual void processTrackArray(const RecordingScript &commands) = 0;
};

} // namespace recording
