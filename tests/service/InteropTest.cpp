// FFmpeg, a peer written elsewhere, publishes to the media server and plays
// from it, directly and through the HTTP tunnel: the packets that come out
// are the packets that went in.

#include "ServiceProcess.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

constexpr int kRunMs = 60'000;

// FFmpeg takes only the first path part as the application when the path has
// three parts, so the application and the stream are given apart.
QStringList connectOptions(const QString &name, int userType)
{
    return {u"-rtmp_app"_s,
            u"VelmoraV1/demo/1"_s,
            u"-rtmp_playpath"_s,
            u"cam"_s,
            u"-rtmp_conn"_s,
            u"S:%1 S:%1@example.org N:7 N:%2 B:1 S:127.0.0.1 S:test"_s.arg(name).arg(userType)};
}

bool run(QProcess &process, const QStringList &arguments)
{
    process.start(u"ffmpeg"_s,
                  QStringList{u"-hide_banner"_s, u"-nostdin"_s, u"-loglevel"_s, u"error"_s, u"-y"_s} + arguments);
    return process.waitForStarted();
}

bool finish(QProcess &process)
{
    waitFor([&] { return process.state() == QProcess::NotRunning; }, kRunMs);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Stream, size and checksum of every packet: what a relay must not change.
QStringList packets(const QString &framemd5)
{
    QFile file(framemd5);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() >= 6)
            out.append(
                QString::fromLatin1(fields[0].trimmed() + ' ' + fields[4].trimmed() + ' ' + fields[5].trimmed()));
    }
    return out;
}

class Interop : public ::testing::TestWithParam<bool>
{};

TEST_P(Interop, FfmpegPlaysWhatFfmpegPublishes)
{
    const bool tunnel = GetParam();
    ServiceProcess service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    const QString dir = service.directory();
    const QString source = dir + u"/source.flv"_s;

    QProcess make;
    ASSERT_TRUE(run(make,
                    {u"-f"_s,
                     u"lavfi"_s,
                     u"-i"_s,
                     u"testsrc=duration=2:size=320x240:rate=10"_s,
                     u"-f"_s,
                     u"lavfi"_s,
                     u"-i"_s,
                     u"sine=duration=2"_s,
                     u"-c:v"_s,
                     u"flv"_s,
                     u"-c:a"_s,
                     u"nellymoser"_s,
                     source}));
    ASSERT_TRUE(finish(make)) << make.readAllStandardError().toStdString();
    QProcess sum;
    ASSERT_TRUE(run(sum, {u"-i"_s, source, u"-c"_s, u"copy"_s, u"-f"_s, u"framemd5"_s, dir + u"/sent.md5"_s}));
    ASSERT_TRUE(finish(sum));

    // The viewer comes first and waits for the publisher.
    const QString viewerUrl =
        tunnel ? u"rtmpt://127.0.0.1:%1"_s.arg(service.httpPort()) : u"rtmp://127.0.0.1:%1"_s.arg(service.rtmpPort());
    QProcess viewer;
    ASSERT_TRUE(
        run(viewer,
            connectOptions(u"Viewer"_s, 3) +
                QStringList{u"-i"_s, viewerUrl, u"-c"_s, u"copy"_s, u"-f"_s, u"framemd5"_s, dir + u"/received.md5"_s}));
    ASSERT_TRUE(waitFor([&] { return service.log().contains(u"plays \"cam\""_s); }, kRunMs))
        << service.log().toStdString();

    QProcess publisher;
    ASSERT_TRUE(run(publisher,
                    QStringList{u"-re"_s, u"-i"_s, source, u"-c"_s, u"copy"_s, u"-f"_s, u"flv"_s} +
                        connectOptions(u"Presenter"_s, 1) +
                        QStringList{u"rtmp://127.0.0.1:%1"_s.arg(service.rtmpPort())}));
    EXPECT_TRUE(finish(publisher)) << publisher.readAllStandardError().toStdString();
    // The viewer ends when it hears that the stream is no longer published.
    EXPECT_TRUE(finish(viewer)) << viewer.readAllStandardError().toStdString() << service.log().toStdString();

    const QStringList sent = packets(dir + u"/sent.md5"_s);
    ASSERT_GT(sent.size(), 100);
    EXPECT_EQ(packets(dir + u"/received.md5"_s), sent);
}

INSTANTIATE_TEST_SUITE_P(Transports, Interop, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Tunnelled" : "Direct"; });

} // namespace
