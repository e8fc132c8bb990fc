#pragma once

// The track registry of playback: the recorded media that the track factory
// builds, by key, for the views that show them (the shared screen under
// "screenSharing", each webcam seat under the seat's name). It sits below
// the features because the factory that fills it and the views that read it
// belong to different ones, and knows its entries only as objects, so that
// the media stack stays out of the session. The registry lives as long as
// the process; a later entry under a key replaces the earlier one, and an
// entry whose object has gone reads as none.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace session {

class TrackUtilities
{
public:
    TrackUtilities() = delete;

    static constexpr QStringView SCREEN_SHARING = u"screenSharing";
    static constexpr QStringView CONFERENCE_CALL = u"conferenceCall";
    static constexpr QStringView AUDIO_CHAT = u"audio_chat";

    // A media container or a stream element by key.
    static QHash<QString, QPointer<QObject>> &mediaElementsArray();
    // The entry under `key` as a `T` (a media container, say), if it is one.
    template <typename T>
    static T *mediaElement(const QString &key)
    {
        return qobject_cast<T *>(mediaElementsArray().value(key).data());
    }
};

} // namespace session
