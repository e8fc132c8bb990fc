// Plays one recorded stream and decodes its video into a video sink, as the
// shared-screen display does: the measured side of the video benchmark.
// Prints the pictures that reached the sink and its own CPU time.
//
//   video-cpu rtmp://host:port/app stream-name

#include "platform/device/QtScheduler.h"
#include "platform/media/VideoDecoder.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <QGuiApplication>
#include <QUrl>
#include <QVideoSink>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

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
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::None);
    media::VideoDecoder decoder;
    QVideoSink sink;
    decoder.setVideoSink(&sink);
    std::unique_ptr<rtmp::Stream> stream;
    qint64 pictures = 0;
    int exitCode = 1;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &app, [&] { ++pictures; });

    QObject::connect(&connection, &rtmp::Connection::status, &app, [&](const amf::Value &info) {
        const QString code = info[u"code"].toString();
        if (code == u"NetConnection.Connect.Success") {
            stream = std::make_unique<rtmp::Stream>(connection);
            // The server sends at the stream's own pace, as to a live viewer.
            stream->setBufferTime(1000);
            QObject::connect(stream.get(), &rtmp::Stream::video, &app, [&](quint32 ms, const QByteArray &payload) {
                decoder.feed(ms, payload);
            });
            QObject::connect(stream.get(), &rtmp::Stream::status, &app, [&](const amf::Value &status) {
                const QString streamCode = status[u"code"].toString();
                if (streamCode == u"NetStream.Play.Stop" || streamCode == u"NetStream.Play.Complete") {
                    exitCode = 0;
                    // The last pictures are still being decoded.
                    scheduler.after(&app, 1000, [&app] { app.quit(); });
                } else if (streamCode == u"NetStream.Play.StreamNotFound" || streamCode == u"NetStream.Play.Failed") {
                    std::fprintf(stderr, "%s\n", qPrintable(streamCode));
                    app.quit();
                }
            });
            stream->receiveAudio(false);
            stream->play(args[2], 0);
        } else if (code != u"NetConnection.Connect.Success") {
            std::fprintf(stderr, "%s %s\n", qPrintable(code), qPrintable(info[u"description"].toString()));
            app.quit();
        }
    });
    connection.connectTo(QUrl(args[1]));
    app.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("pictures %lld cpu %.3f\n", static_cast<long long>(pictures), cpu);
    return exitCode;
}
