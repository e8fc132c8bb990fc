// Plays one stream and throws it away: the measured side of the ingest
// benchmark. Prints the bytes taken in and its own CPU time.
//
//   rtmp-ingest rtmp://host:port/app stream-name

#include "../common/PlayRecorded.h"
#include "platform/rtmp/Stream.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: rtmp-ingest rtmp://host:port/app stream-name\n");
        return 2;
    }
    qint64 bytes = 0;
    qint64 messages = 0;
    const auto count = [&](quint32, const QByteArray &payload) {
        bytes += payload.size();
        ++messages;
    };
    // A long buffer lets the server send as fast as it can, as rtmpdump asks for too.
    const int exitCode = bench::playRecorded(app, QUrl(args[1]), args[2], {36000000, 0}, [&](rtmp::Stream &stream) {
        QObject::connect(&stream, &rtmp::Stream::video, &app, count);
        QObject::connect(&stream, &rtmp::Stream::audio, &app, count);
    });
    std::printf("bytes %lld messages %lld cpu %.3f\n",
                static_cast<long long>(bytes),
                static_cast<long long>(messages),
                bench::cpuSeconds());
    return exitCode;
}
