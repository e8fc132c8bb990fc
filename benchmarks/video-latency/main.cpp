// The two sides of the webcam latency benchmark, each its own process, as
// participants of the local service's demo meeting.
//
//   video-latency publish RTMP_PORT SEAT CLOCK_FILE
//       takes a seat and publishes the test picture at the "high" preset, the
//       own tile's way: camera, encoder, stream. CLOCK_FILE gets the wall
//       clock of its first picture, from which the stream's times count.
//   video-latency view RTMP_PORT SECONDS WARMUP_MS SEAT=CLOCK_FILE...
//       plays every seat into a video sink, as the tiles do, and prints the
//       time from each picture's capture to its arrival in the sink.

#include "platform/device/QtScheduler.h"
#include "platform/media/TestPictureCamera.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoEncoder.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The "high" preset: bytes a second, quality, key-frame interval, frames a second.
constexpr int kBandwidth = 51200;
constexpr int kQuality = 95;
constexpr int kKeyFrameInterval = 240;
constexpr int kFrames = 24;

QUrl meeting(const QString &port) { return QUrl(u"rtmp://127.0.0.1:"_s + port + u"/VelmoraV1/demo/1"_s); }

// A publisher signs in as the participant whose seat it publishes ("vidConf" + id + "_mc").
std::vector<amf::Value> identity(const QString &name, double id)
{
    return {name, QString(name.toLower() + u"@velmora.example"_s), id, 3.0, true, u"127.0.0.1"_s, u"android_tablet"_s};
}

int publish(QGuiApplication &app, const QStringList &args)
{
    const QString seat = args[3];
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    media::TestPictureCamera camera(scheduler);
    camera.setCaptureMode({324, 243}, kFrames);
    media::VideoEncoder encoder(scheduler);
    encoder.configure({324, 243}, kFrames, kBandwidth, kQuality, kKeyFrameInterval);
    std::unique_ptr<rtmp::Stream> stream;
    QObject::connect(&camera, &media::Camera::frameCaptured, &encoder, &media::VideoEncoder::encode);
    // The encoder counts its times from the first picture; so does the clock file.
    QObject::connect(&camera, &media::Camera::frameCaptured, &app, [&, written = false]() mutable {
        if (written)
            return;
        written = true;
        QFile clock(args[4]);
        if (clock.open(QIODevice::WriteOnly))
            clock.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    });
    QObject::connect(&encoder, &media::VideoEncoder::tagEncoded, &app, [&](qint64 ms, const QByteArray &payload) {
        if (stream)
            stream->sendVideo(quint32(ms), payload);
    });
    QObject::connect(&connection, &rtmp::Connection::status, &app, [&] {
        if (!connection.connected() || stream)
            return;
        const QString method = u"FCAVPresence."_s + seat + u".startPublish"_s;
        connection.call(
            method,
            &app,
            [&](const amf::Value &answer) {
                if (!answer.toBool()) {
                    std::fprintf(stderr, "video-latency: the seat %s was refused\n", qPrintable(seat));
                    app.exit(1);
                    return;
                }
                stream = std::make_unique<rtmp::Stream>(connection);
                stream->publish(seat, u"live"_s);
                camera.start();
            },
            [&](const amf::Value &) { app.exit(1); },
            {amf::Value(seat), amf::Value(true), amf::Value(false), amf::Value(QString())});
    });
    connection.connectTo(meeting(args[2]), identity(seat, seat.sliced(7).chopped(3).toDouble()));
    return app.exec();
}

struct Seat
{
    QString name;
    QString clockFile;
    qint64 firstPicture = -1;
    std::unique_ptr<rtmp::Stream> stream;
    std::unique_ptr<media::VideoDecoder> decoder;
    std::unique_ptr<QVideoSink> sink;
};

int view(QGuiApplication &app, const QStringList &args)
{
    const int seconds = args[3].toInt();
    const qint64 warmUp = args[4].toLongLong();
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    std::vector<std::unique_ptr<Seat>> seats;
    for (const QString &arg : args.mid(5)) {
        auto seat = std::make_unique<Seat>();
        seat->name = arg.section(u'=', 0, 0);
        seat->clockFile = arg.section(u'=', 1);
        seats.push_back(std::move(seat));
    }
    std::vector<double> latencies;
    qint64 started = 0;
    QObject::connect(&connection, &rtmp::Connection::status, &app, [&] {
        if (!connection.connected() || started)
            return;
        started = QDateTime::currentMSecsSinceEpoch();
        for (auto &seat : seats) {
            Seat *s = seat.get();
            s->stream = std::make_unique<rtmp::Stream>(connection);
            s->decoder = std::make_unique<media::VideoDecoder>();
            s->sink = std::make_unique<QVideoSink>();
            s->decoder->setVideoSink(s->sink.get());
            QObject::connect(s->stream.get(), &rtmp::Stream::video, &app, [s](quint32 ms, const QByteArray &payload) {
                s->decoder->feed(ms, payload);
            });
            QObject::connect(s->sink.get(), &QVideoSink::videoFrameChanged, &app, [&, s](const QVideoFrame &frame) {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                if (s->firstPicture < 0) {
                    QFile clock(s->clockFile);
                    if (clock.open(QIODevice::ReadOnly))
                        s->firstPicture = clock.readAll().toLongLong();
                }
                // Pictures kept from before the viewer came arrive late by design: left out.
                if (s->firstPicture > 0 && now - started >= warmUp)
                    latencies.push_back(double(now - s->firstPicture) - double(frame.startTime()) / 1000);
            });
            s->stream->setBufferTime(0);
            s->stream->play(s->name, rtmp::Stream::kLiveOnly);
        }
        QTimer::singleShot(seconds * 1000, &app, [&] { app.quit(); });
    });
    connection.connectTo(meeting(args[2]), identity(u"Viewer"_s, 9000));
    const int code = app.exec();
    if (latencies.empty()) {
        std::fprintf(stderr, "video-latency: no picture reached a sink\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double share) {
        return latencies[std::min(latencies.size() - 1, size_t(share * latencies.size()))];
    };
    std::printf("pictures %zu p50 %.1f p95 %.1f max %.1f\n", latencies.size(), at(0.5), at(0.95), latencies.back());
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"publish")
        return publish(app, args);
    if (args.size() >= 6 && args[1] == u"view")
        return view(app, args);
    std::fprintf(stderr,
                 "usage: video-latency publish PORT SEAT CLOCK_FILE\n"
                 "       video-latency view PORT SECONDS WARMUP_MS SEAT=CLOCK_FILE...\n");
    return 2;
}
