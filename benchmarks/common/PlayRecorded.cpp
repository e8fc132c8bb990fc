/*
 * Plays one recorded stream over a fresh connection inside the application's event loop and turns
 * the outcome into an exit code. A successful connect creates the stream, lets the caller attach
 * its media handlers and starts playback; from then on the stream's status decides when the loop
 * ends. The code starts at 1 and becomes 0 only once the stream reports its end.
 */
#include "PlayRecorded.h"

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

int playRecorded(QCoreApplication &app, const QUrl &url, const QString &name, PlayOptions options,
                 const std::function<void(rtmp::Stream &)> &attach)
{
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::None);
    // Declared after the connection it is built on, so it is destroyed first.
    std::unique_ptr<rtmp::Stream> stream;
    int exitCode = 1;

    QObject::connect(&connection, &rtmp::Connection::status, &app, [&](const amf::Value &info) {
        const QString code = info[u"code"].toString();
        if (code == u"NetConnection.Connect.Success") {
            stream = std::make_unique<rtmp::Stream>(connection);
            stream->setBufferTime(options.bufferTimeMs);
            attach(*stream);
            QObject::connect(stream.get(), &rtmp::Stream::status, &app, [&](const amf::Value &status) {
                const QString streamCode = status[u"code"].toString();
                // Complete comes first and Stop after it; media may still come between.
                if (streamCode == u"NetStream.Play.Stop" || streamCode == u"NetStream.Play.Complete") {
                    exitCode = 0;
                    // Each of the two codes starts its own timer and the first to fire quits. With
                    // a settle time of 0, a Stop 200 ms after Complete ends the run then, not at
                    // 1000 ms.
                    const int settle = streamCode == u"NetStream.Play.Stop" ? options.settleAfterStopMs : 1000;
                    scheduler.after(&app, settle, [&app] { app.quit(); });
                } else if (streamCode == u"NetStream.Play.StreamNotFound" || streamCode == u"NetStream.Play.Failed") {
                    std::fprintf(stderr, "%s\n", qPrintable(streamCode));
                    app.quit();
                }
            });
            stream->play(name, 0);
        } else if (code != u"NetConnection.Connect.Success") {
            // Any other connection status ends the run, even during playback; the exit code stays
            // 0 if the end was already reported.
            std::fprintf(stderr, "%s %s\n", qPrintable(code), qPrintable(info[u"description"].toString()));
            app.quit();
        }
    });
    connection.connectTo(url);
    QCoreApplication::exec();
    return exitCode;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
