#pragma once

// A recording of the demo meeting that the service makes when it starts, so
// that playback has something to show before anybody has recorded: a minute
// in which a speaker's webcam (a moving picture with sound) goes on air,
// slides are shown and paged, two chat lines come in and a poll runs. Its
// streams are written as FLV files in the service's own simple codecs.

#include <QString>
#include <QUrl>

namespace service {

namespace demo {

inline constexpr auto kMarker = "made-by-the-service";
inline constexpr int kLengthS = 60;

// Writes the script, the webcam stream and the slides into `folder`, unless
// it holds a recording that somebody made. `slides` is where the folder's
// slides.swf is served. False (and `error`) when a file cannot be written.
bool write(const QString &folder, const QString &eventKey, const QString &sessionId, const QUrl &slides,
           QString *error = nullptr);

} // namespace demo
} // namespace service
