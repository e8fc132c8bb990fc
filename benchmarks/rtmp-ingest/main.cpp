// Plays one stream and throws it away: the measured side of the ingest
// benchmark. Prints the bytes taken in and its own CPU time.
//
//   rtmp-ingest rtmp://host:port/app stream-name

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <QCoreApplication>
#include <QUrl>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: rtmp-ingest rtmp://host:port/app stream-name\n");
        return 2;
    }
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::None);
    std::unique_ptr<rtmp::Stream> stream;
    qint64 bytes = 0;
    qint64 messages = 0;
    int exitCode = 1;

    const auto count = [&](quint32, const QByteArray &payload) {
        bytes += payload.size();
        ++messages;
    };
    QObject::connect(&connection, &rtmp::Connection::status, &app, [&](const amf::Value &info) {
        const QString code = info[u"code"].toString();
        if (code == u"NetConnection.Connect.Success") {
            stream = std::make_unique<rtmp::Stream>(connection);
            // A long buffer lets the server send as fast as it can, as rtmpdump asks for too.
            stream->setBufferTime(36000000);
            QObject::connect(stream.get(), &rtmp::Stream::video, &app, count);
            QObject::connect(stream.get(), &rtmp::Stream::audio, &app, count);
            QObject::connect(stream.get(), &rtmp::Stream::status, &app, [&](const amf::Value &status) {
                const QString streamCode = status[u"code"].toString();
                // Complete comes first and Stop after it; media may still come between.
                if (streamCode == u"NetStream.Play.Stop") {
                    exitCode = 0;
                    app.quit();
                } else if (streamCode == u"NetStream.Play.Complete") {
                    exitCode = 0;
                    scheduler.after(&app, 1000, [&app] { app.quit(); });
                } else if (streamCode == u"NetStream.Play.StreamNotFound" || streamCode == u"NetStream.Play.Failed") {
                    std::fprintf(stderr, "%s\n", qPrintable(streamCode));
                    app.quit();
                }
            });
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
    std::printf(
        "bytes %lld messages %lld cpu %.3f\n", static_cast<long long>(bytes), static_cast<long long>(messages), cpu);
    return exitCode;
}
