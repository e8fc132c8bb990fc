// Plays one recorded stream and decodes its video into a video sink, as the
// shared-screen display does: the measured side of the video benchmark.
// Prints the pictures that reached the sink and its own CPU time.
//
//   video-cpu rtmp://host:port/app stream-name

#include "../common/PlayRecorded.h"
#include "platform/media/VideoDecoder.h"
#include "platform/rtmp/Stream.h"

#include <QGuiApplication>
#include <QVideoSink>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: video-cpu rtmp://host:port/app stream-name\n");
        return 2;
    }
    media::VideoDecoder decoder;
    QVideoSink sink;
    decoder.setVideoSink(&sink);
    qint64 pictures = 0;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &app, [&] { ++pictures; });

    // The server sends at the stream's own pace, as to a live viewer; the last
    // pictures are still being decoded when the stream stops.
    const int exitCode = bench::playRecorded(app, QUrl(args[1]), args[2], {1000, 1000}, [&](rtmp::Stream &stream) {
        QObject::connect(&stream, &rtmp::Stream::video, &app, [&](quint32 ms, const QByteArray &payload) {
            decoder.feed(ms, payload);
        });
        stream.receiveAudio(false);
    });
    std::printf("pictures %lld cpu %.3f\n", static_cast<long long>(pictures), bench::cpuSeconds());
    return exitCode;
}
