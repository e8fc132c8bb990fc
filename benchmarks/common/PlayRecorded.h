#pragma once

// The measured side of the benchmarks that take in a recorded stream: connect,
// play one stream to its end, then report the process's own CPU time.

#include <QString>
#include <QUrl>

#include <functional>

class QCoreApplication;

namespace rtmp {
class Stream;
}

namespace bench {

struct PlayOptions
{
    // How much the client asks the server to send ahead, in milliseconds.
    int bufferTimeMs = 1000;
    // How long to go on after "Play.Stop" (media may still be on its way or being decoded).
    int settleAfterStopMs = 1000;
};

// Plays `name` from `url` until the stream ends; `attach` connects the
// stream's media before it plays. Returns 0 when the stream played to its end.
int playRecorded(QCoreApplication &app, const QUrl &url, const QString &name, PlayOptions options,
                 const std::function<void(rtmp::Stream &)> &attach);

// User and system CPU time of this process so far, in seconds.
double cpuSeconds();

} // namespace bench
