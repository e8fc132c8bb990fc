#pragma once

// What the track factories share with the rest of playback: which recorded
// commands feed the media tracks of a recording version, the commands last
// handed to a factory, and the track registry through which the views find
// the recorded media they show (the shared screen under "screenSharing",
// each webcam seat under the seat's name). The registry lives as long as the
// process; a later entry under a key replaces the earlier one, and an entry
// whose object has gone reads as none.

#include "features/recording/RecordingCommand.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace composition {
class MediaContainer;
}

namespace recording {

class TrackUtilities
{
public:
    TrackUtilities() = delete;

    static constexpr QStringView SCREEN_SHARING = u"screenSharing";
    static constexpr QStringView CONFERENCE_CALL = u"conferenceCall";
    static constexpr QStringView AUDIO_CHAT = u"audio_chat";

    // Whether `command` feeds a media track in recordings of `version` (1 and 2 have tracks).
    static bool isTrackCommand(const RecordingCommand &command, double version);

    // The media-relevant commands last handed to a factory.
    static RecordingScript &trackItemsArray();

    // The track registry: a media container or a stream element by key.
    static QHash<QString, QPointer<QObject>> &mediaElementsArray();
    // The container registered under `key`, if that entry is one.
    static composition::MediaContainer *mediaContainer(const QString &key);
};

} // namespace recording
