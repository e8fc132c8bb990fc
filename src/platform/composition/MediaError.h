#pragma once

// What went wrong with an element's media: an id to act on, and texts to log.

#include <QMetaType>
#include <QString>

namespace composition {

struct MediaError
{
    enum Id {
        StreamNotFound = 1, // the media server does not have the stream
        PlayFailed,         // the server refused to play it
        ConnectionFailed,   // the media server could not be reached
        ConnectionLost,     // the media server went away while the stream played
    };

    Id errorID = PlayFailed;
    QString message;
    QString detail;

    QString name() const;
};

} // namespace composition

Q_DECLARE_METATYPE(composition::MediaError)
