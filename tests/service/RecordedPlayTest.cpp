// The service's recorded streams and scripts, served to independent peers:
// FFmpeg and rtmpdump play a recorded file from its start and from a time,
// our own RTMP stream pauses and resumes it, and no name or path from a
// client leads outside the recordings directory.

#include "ServiceProcess.h"

#include "service/CommandScript.h"
#include "service/FlvFile.h"

#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaSink.h"
#include "platform/composition/Player.h"
#include "platform/composition/StreamElement.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

// True only when the program starts, ends in time, exits normally and returns 0, so a missing
// tool, a crash and a timeout all count as one failure. Its error output goes straight to the
// test's own, which is where the reason can be read.
bool runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60'000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // A program that overran its time is killed and then waited for, so that it has ended before
    // the QProcess is destroyed.
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // An exit code means something only after a normal exit, so the exit status is asked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Each test starts its own service process and makes its own clip. At 25 pictures a second for
// three seconds the clip holds 75 pictures, 40 ms apart, with key frames at 0, 1000 and 2000 ms;
// the counts and times that the tests expect follow from these numbers.
class RecordedPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and keeps the test body from running, so the tests
        // can rely on a running service and a finished clip.
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        // A client reaches this folder in two parts: "demo" ends the address that url() gives, and
        // "1/clip" is the stream name, which together lead to recordings/demo/1/clip.flv.
        folder = service.directory() + u"/recordings/demo/1"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        // Three seconds of pictures and sound, a key frame each second.
        ASSERT_TRUE(runTool(u"ffmpeg"_s,
                            {u"-v"_s,
                             u"error"_s,
                             u"-y"_s,
                             u"-f"_s,
                             u"lavfi"_s,
                             u"-i"_s,
                             u"testsrc=size=324x243:rate=25:duration=3"_s,
                             u"-f"_s,
                             u"lavfi"_s,
                             u"-i"_s,
                             u"sine=frequency=440:sample_rate=22050:duration=3"_s,
                             u"-c:v"_s,
                             u"flv"_s,
                             u"-g"_s,
                             u"25"_s,
                             u"-c:a"_s,
                             u"nellymoser"_s,
                             u"-ac"_s,
                             u"1"_s,
                             folder + u"/clip.flv"_s}));
    }

    // The port is asked of the running service, and the stream name is left out because each
    // client passes it separately.
    QString url() const { return u"rtmp://127.0.0.1:%1/pelorinRecorderFlex/demo"_s.arg(service.rtmpPort()); }

    // A function that returns a value cannot use ASSERT, so this only marks the failure and may
    // return null; callers assert the pointer before they use it.
    std::unique_ptr<service::FlvIndex> dumped(const QString &file)
    {
        auto index = service::FlvIndex::open(file);
        EXPECT_TRUE(index) << file.toStdString();
        return index;
    }

    // Type 9 is a video tag in FLV. A file without pictures gives 0, which fails the lower bound
    // that the caller sets.
    static quint32 firstVideo(const service::FlvIndex &file)
    {
        for (const auto &tag : file.tags()) {
            if (tag.type == 9)
                return tag.timestamp;
        }
        return 0;
    }

    ServiceProcess service;
    QString folder;
};

TEST_F(RecordedPlayTest, FfmpegAndRtmpdumpPlayFromTheStartAndFromATime)
{
    const QString whole = service.directory() + u"/whole.flv"_s;
    // Copying the streams without encoding them again keeps the served pictures and their times,
    // so the checks below speak of what the service sent.
    ASSERT_TRUE(runTool(u"ffmpeg"_s,
                        {u"-v"_s,
                         u"error"_s,
                         u"-y"_s,
                         u"-rtmp_app"_s,
                         u"pelorinRecorderFlex/demo"_s,
                         u"-rtmp_playpath"_s,
                         u"1/clip"_s,
                         u"-i"_s,
                         url(),
                         u"-c"_s,
                         u"copy"_s,
                         u"-f"_s,
                         u"flv"_s,
                         whole}));
    const auto all = dumped(whole);
    ASSERT_TRUE(all);
    EXPECT_GE(all->tags().size(), 70u); // 75 pictures and the sound
    // The last of the 75 pictures starts at 74 * 40 = 2960 ms, so 2800 allows for a few lost at
    // the end but not for a stream that stops early.
    EXPECT_GE(all->duration(), 2800u);

    // From 1.5 s: nothing of the first second, on the file's own clock (rtmpdump
    // itself drops what comes before the time it asked for).
    const QString later = service.directory() + u"/later.flv"_s;
    ASSERT_TRUE(runTool(u"rtmpdump"_s,
                        {u"-q"_s,
                         u"-r"_s,
                         url(),
                         u"-a"_s,
                         u"pelorinRecorderFlex/demo"_s,
                         u"-y"_s,
                         u"1/clip"_s,
                         u"-A"_s,
                         u"1.5"_s,
                         u"-o"_s,
                         later}));
    const auto part = dumped(later);
    ASSERT_TRUE(part);
    // The key frame before 1500 ms is at 1000 ms. The bound of 900 holds whether the first picture
    // kept is that key frame or a later one, and fails if the stream began at 0.
    EXPECT_GE(firstVideo(*part), 900u);
    EXPECT_LT(part->tags().size(), all->tags().size());
    // About 1.5 s of material is left, yet the duration stays near 3000 ms: the times were not
    // counted anew from the point where play began.
    EXPECT_GE(part->duration(), 2800u);
}

TEST_F(RecordedPlayTest, OurStreamPausesAndResumesFromTheTimeItAsks)
{
    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::None);
    connection.connectTo(QUrl(url()));
    ASSERT_TRUE(waitFor([&] { return connection.connected(); }, 10'000));
    rtmp::Stream stream(connection);
    std::vector<QString> codes;
    std::vector<quint32> pictures;
    // Both handlers are connected before play() is called, so no status and no picture can be
    // missed.
    QObject::connect(
        &stream, &rtmp::Stream::status, [&](const amf::Value &info) { codes.push_back(info[u"code"].toString()); });
    QObject::connect(&stream, &rtmp::Stream::video, [&](quint32 ms, const QByteArray &) { pictures.push_back(ms); });
    stream.play(u"1/clip"_s, 0);
    ASSERT_TRUE(waitFor([&] { return pictures.size() >= 5; }, 10'000));

    // Five pictures at 40 ms reach 160 ms, so 200 is close to the point that has been received
    // when the pause is asked for.
    stream.pause(true, 200);
    ASSERT_TRUE(waitFor([&] { return std::count(codes.begin(), codes.end(), u"NetStream.Pause.Notify"_s) == 1; }));
    // Counted only after the pause has been confirmed, so pictures that were already on their way
    // before the notice are not held against it.
    const size_t paused = pictures.size();
    // The condition never holds, so the whole two seconds pass. Unpaused play would bring about 50
    // pictures in that time.
    waitFor([] { return false; }, 2000); // more than the lead the server keeps
    EXPECT_LT(pictures.size() - paused, 3u) << "pictures kept coming while paused";
    // With 75 pictures in the clip, fewer than 60 shows that some were still unsent; had the whole
    // clip arrived before the pause, the silence above would prove nothing.
    EXPECT_LT(pictures.size(), 60u);

    // Emptied so that front() below is the first picture after the resume.
    pictures.clear();
    stream.pause(false, 2100);
    ASSERT_TRUE(waitFor([&] { return !pictures.empty(); }, 5000));
    // Read as soon as the first picture is in, so the notice must have come by then and no other
    // status may have followed it.
    EXPECT_EQ(codes.back(), u"NetStream.Unpause.Notify");
    EXPECT_NEAR(pictures.front(), 2000, 50); // the key frame before the time asked

    // Less than a second of the clip is left after 2100 ms, so its end is reached well within the
    // wait.
    ASSERT_TRUE(waitFor([&] { return std::count(codes.begin(), codes.end(), u"NetStream.Play.Stop"_s) == 1; }, 5000));
}

// What the player shows of one clip, with the time of the step it followed.
struct ShownSink : QObject, composition::MediaSink
{
    // Pictures handed over with `present` false are left out. After a seek to 1500 ms, for
    // example, decoding has to begin at the key frame at 1000 ms, and the pictures between the two
    // must not count as shown.
    void video(qint64 ms, const QByteArray &, bool present) override
    {
        if (present)
            shown.emplace_back(step, ms);
    }
    void audio(qint64, const QByteArray &, bool) override {}
    int step = 0;
    std::vector<std::pair<int, qint64>> shown;
};

TEST_F(RecordedPlayTest, OurPlayerPlaysTheServedStreamsAndSeeksBothWays)
{
    device::QtScheduler scheduler;
    // Declared before the player, so the connections are destroyed after it and outlive the stream
    // elements built on them. Holding them by pointer keeps the returned references valid while
    // the vector grows.
    std::vector<std::unique_ptr<rtmp::Connection>> connections;
    const auto connection = [&]() -> rtmp::Connection & {
        auto &made = connections.emplace_back(std::make_unique<rtmp::Connection>(scheduler));
        made->setProxyType(rtmp::Connection::ProxyType::None);
        made->connectTo(QUrl(url()));
        EXPECT_TRUE(waitFor([&] { return made->connected(); }, 10'000));
        return *made;
    };
    ShownSink first;
    ShownSink second;
    // Both elements play the same clip, so a picture's time alone cannot tell which of them showed
    // it; the two sinks can.
    auto a = std::make_unique<composition::StreamElement>(connection(), u"1/clip"_s, 0);
    auto b = std::make_unique<composition::StreamElement>(connection(), u"1/clip"_s, 0);
    // The sinks are set before the elements move into the serial, since `a` and `b` are null
    // afterwards.
    a->setSink(&first, &first);
    b->setSink(&second, &second);
    auto serial = std::make_unique<composition::SerialElement>();
    serial->append(std::move(a));
    serial->append(std::make_unique<composition::GapElement>(1000));
    serial->append(std::move(b));
    composition::Player player(scheduler, std::move(serial));
    ASSERT_TRUE(waitFor([&] { return player.playState() == composition::Player::PlayState::Ready; }, 10'000));
    // The timeline runs from 0 to 3000 ms for the first clip, to 4000 for the gap and to 7000 for
    // the second clip. The 200 ms allow for clips that are not exactly three seconds long.
    EXPECT_NEAR(player.duration(), 3000 + 1000 + 3000, 200);

    ASSERT_TRUE(player.play());
    ASSERT_TRUE(waitFor([&] { return player.currentTime() >= 800; }, 10'000));
    EXPECT_FALSE(first.shown.empty());

    // Forward into the second clip, then back into the first.
    first.step = second.step = 1;
    // 5500 ms on the timeline is 1500 ms into the second clip.
    ASSERT_TRUE(player.seek(3000 + 1000 + 1500));
    ASSERT_TRUE(waitFor([&] { return !second.shown.empty(); }, 10'000));
    // A sink gets times on the clip's own clock, so the comparison is with 1500 and not with 5500;
    // the 50 ms cover a little more than one picture.
    EXPECT_GE(second.shown.front().second, 1500 - 50);
    first.step = second.step = 2;
    ASSERT_TRUE(player.seek(2000));
    // The first sink still holds the pictures of the opening play, so only those marked with step
    // 2 show that the seek back has worked.
    ASSERT_TRUE(waitFor(
        [&] { return std::any_of(first.shown.begin(), first.shown.end(), [](const auto &s) { return s.first == 2; }); },
        10'000));
    // Every picture after the seek is checked, not just the first: a late one from the earlier
    // play, say at 840 ms, would fail here.
    for (const auto &[step, ms] : first.shown) {
        if (step == 2) {
            EXPECT_GE(ms, 2000 - 50);
        }
    }
}

TEST_F(RecordedPlayTest, NamesAndPathsNeverLeaveTheRecordings)
{
    // A file beside the recordings that no name may reach.
    QFile outside(service.directory() + u"/secret.flv"_s);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(QByteArray::fromHex("464c5601050000000900000000"));
    outside.close();
    // The link has an ordinary name inside the recording's folder, so looking at the name alone
    // cannot catch it; only where it leads gives it away.
    ASSERT_TRUE(QFile::link(outside.fileName(), folder + u"/link.flv"_s));

    // The names try climbing with and without a valid start, an absolute path, the link, slashes
    // in percent form, a hidden file and a type prefix before the path.
    for (const QString &name : {u"../../../secret"_s,
                                u"1/../../../secret"_s,
                                u"/etc/passwd"_s,
                                u"1/link"_s,
                                u"..%2F..%2Fsecret"_s,
                                u"1/.hidden"_s,
                                u"mp4:../../secret.mp4"_s}) {
        const QString out = service.directory() + u"/out.flv"_s;
        // Removed each time, so that what an earlier name left behind is not measured for this
        // one.
        QFile::remove(out);
        // The result is not looked at, because a refused play may well make the tool fail; the
        // size of its output decides.
        runTool(u"rtmpdump"_s,
                {u"-q"_s, u"-r"_s, url(), u"-a"_s, u"pelorinRecorderFlex/demo"_s, u"-y"_s, name, u"-o"_s, out},
                20'000);
        // An FLV header of 9 bytes and the 4-byte size field after it make 13, which hold no tag
        // yet. A file that was not written at all has size 0 and passes too.
        EXPECT_LE(QFileInfo(out).size(), 13) << name.toStdString() << " was served";
    }

    // Over HTTP only the two scripts of a recording folder, and only when there.
    QNetworkAccessManager http;
    // Without a response in time the status attribute is empty and the code becomes 0, which
    // matches neither 200 nor 404.
    const auto get = [&](const QString &path) {
        QNetworkReply *reply = http.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1"_s.arg(service.httpPort()) + path)));
        waitFor([&] { return reply->isFinished(); }, 5000);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return code;
    };
    QFile script(folder + u"/commands.xml"_s);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("<recordedCommands ek=\"demo\" psid=\"1\" d=\"0\"/>");
    script.close();
    // This request must succeed first: it shows that the route works, so the refusals below are
    // about their paths.
    EXPECT_EQ(get(u"/streams/demo/1/commands.xml"_s), 200);
    EXPECT_EQ(get(u"/streams/demo/1/CustomCommands.xml"_s), 404);
    // The clip does lie in this folder, so the 404 means that it is not given out over HTTP, not
    // that it is absent.
    EXPECT_EQ(get(u"/streams/demo/1/clip.flv"_s), 404);
    EXPECT_EQ(get(u"/streams/demo/..%2F..%2F/commands.xml"_s), 404);
    EXPECT_EQ(get(u"/streams/../1/commands.xml"_s), 404);
}

// SetUp writes only clip.flv, so the script, the slides and the webcam stream asked for here are
// the service's own.
TEST_F(RecordedPlayTest, TheDemoRecordingIsServedWithItsWebcamSlidesChatAndPoll)
{
    QNetworkAccessManager http;
    const auto get = [&](const QString &path) {
        QNetworkReply *reply = http.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1"_s.arg(service.httpPort()) + path)));
        waitFor([&] { return reply->isFinished(); }, 5000);
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    };
    const QByteArray served = get(u"/streams/demo/1/commands.xml"_s);
    const auto commands = service::script::read(served);
    ASSERT_TRUE(commands);

    // The same over HTTPS, for a client that trusts the service's certificate.
    QNetworkRequest secure(QUrl(u"https://127.0.0.1:%1/streams/demo/1/commands.xml"_s.arg(service.httpsPort())));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The service's certificate is the only authority accepted for this request, so the system's
    // own list plays no part and a certificate that does not match ends in an error.
    tls.setCaCertificates({service.certificate()});
    secure.setSslConfiguration(tls);
    QNetworkReply *reply = http.get(secure);
    waitFor([&] { return reply->isFinished(); }, 5000);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), served);
    reply->deleteLater();
    QStringList names;
    for (const auto &c : *commands)
        names.push_back(c.name);
    // Only the presence of each command is checked, not its order or how often it occurs.
    for (const QString &needed : {u"startRecording"_s,
                                  u"vidConfStartPublish"_s,
                                  u"startRecordingStream"_s,
                                  u"swfFile"_s,
                                  u"frameNum"_s,
                                  u"chatMessage"_s,
                                  u"createPoll"_s,
                                  u"pollVote"_s,
                                  u"poll_status"_s,
                                  u"stopRecordingStream"_s,
                                  u"endRecording"_s})
        EXPECT_TRUE(names.contains(needed)) << needed.toStdString();

    // Its slides are where its script says, and its webcam decodes with sound and pictures.
    for (const auto &c : *commands) {
        if (c.name == u"swfFile") {
            // The address is taken from the script as a player would take it. Its port has to be
            // this run's HTTP port, or the slides could not be loaded.
            const QUrl slides(c.arguments[u"Url"].toString());
            EXPECT_EQ(slides.port(), service.httpPort());
            const QByteArray movie = get(slides.path());
            // A Flash movie begins with FWS when it is uncompressed and with CWS when it is
            // compressed.
            EXPECT_TRUE(movie.startsWith("FWS") || movie.startsWith("CWS")) << movie.left(20).toStdString();
        }
    }
    // Started here and not through runTool, which forwards the error output, while this test has
    // to read it.
    QProcess probe;
    // The null output makes FFmpeg decode two seconds without writing a file, and at this log
    // level only errors are printed.
    probe.start(u"ffmpeg"_s,
                {u"-v"_s,
                 u"error"_s,
                 u"-rtmp_app"_s,
                 u"pelorinRecorderFlex/demo"_s,
                 u"-rtmp_playpath"_s,
                 u"1/vidConfDemo_mc.1"_s,
                 u"-i"_s,
                 url(),
                 u"-t"_s,
                 u"2"_s,
                 u"-f"_s,
                 u"null"_s,
                 u"-"_s});
    ASSERT_TRUE(probe.waitForFinished(60'000));
    EXPECT_EQ(probe.exitCode(), 0);
    // FFmpeg can meet damaged pictures and still exit with 0, so the error output has to be empty
    // as well.
    EXPECT_TRUE(probe.readAllStandardError().isEmpty()); // no decoding errors
}

} // namespace
