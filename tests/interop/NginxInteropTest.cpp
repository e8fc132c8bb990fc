// Our client against Debian's nginx, with ffmpeg on the other side: what
// ffmpeg publishes we play with the same payloads, and what we publish
// ffmpeg reads back with the same payloads.

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include "Flv.h"
#include "NginxPeer.h"
#include "QtPrinters.h"
#include "Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using testing_support::FlvTag;
using testing_support::NginxPeer;
using testing_support::waitUntil;

namespace {

// Two seconds of picture at 25 frames a second, so 50 video tags, and a mono tone. The reference,
// the live publisher and the recorded file are all encoded from these same options, which is what
// lets payloads be compared byte for byte. A change here also touches the metadata and the frame
// count that the tests below spell out.
const QStringList kTestInput = {u"-f"_s,
                                u"lavfi"_s,
                                u"-i"_s,
                                u"testsrc=size=324x243:rate=25:duration=2"_s,
                                u"-f"_s,
                                u"lavfi"_s,
                                u"-i"_s,
                                u"sine=frequency=440:sample_rate=22050:duration=2"_s,
                                u"-c:v"_s,
                                u"flv"_s,
                                u"-c:a"_s,
                                u"nellymoser"_s,
                                u"-ac"_s,
                                u"1"_s,
                                u"-fflags"_s,
                                u"+bitexact"_s};

// Keeps sound (8) and picture (9) in their order and drops the rest, such as script tags, whose
// content depends on who wrote the file.
std::vector<FlvTag> media(const std::vector<FlvTag> &tags)
{
    std::vector<FlvTag> out;
    std::copy_if(
        tags.begin(), tags.end(), std::back_inserter(out), [](const FlvTag &t) { return t.type == 8 || t.type == 9; });
    return out;
}

// One nginx and one client connection for each test. The members are destroyed in reverse order,
// so the connection goes before the scheduler it was given, and the server goes last.
class NginxInterop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A machine without the programs skips the test, while an nginx that is there but does not
        // start fails it. Either way the test body does not run.
        if (const QString why = NginxPeer::missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
        connection.setProxyType(rtmp::Connection::ProxyType::None);
    }

    // Turns the event loop until the connection stands; false after five seconds without it.
    bool connectTo(const QString &app)
    {
        connection.connectTo(QUrl(nginx.url(app)));
        return waitUntil([this] { return connection.connected(); }, 5000);
    }

    // The reference: ffmpeg's own FLV of the same input.
    std::vector<FlvTag> referenceTags()
    {
        const QString path = nginx.dir() + u"/reference.flv"_s;
        // A function that returns a value cannot use ASSERT, so a failed run is only noted here.
        // An unreadable file then becomes an empty list, which the size checks in the tests stop.
        EXPECT_TRUE(testing_support::runProgram(u"ffmpeg"_s,
                                                QStringList{u"-v"_s, u"error"_s, u"-y"_s} + kTestInput +
                                                    QStringList{u"-f"_s, u"flv"_s, path}));
        return testing_support::readFlv(path).value_or(std::vector<FlvTag>{});
    }

    NginxPeer nginx;
    device::QtScheduler scheduler;
    rtmp::Connection connection{scheduler};
};

} // namespace

// The viewer subscribes first and the publisher starts after it, so the stream is seen from its
// first tag and can be held against the whole reference.
TEST_F(NginxInterop, PlaysWhatFfmpegPublishesWithTheSamePayloads)
{
    const std::vector<FlvTag> reference = media(referenceTags());
    // The 50 pictures alone would not reach this, so it also shows that the sound was encoded.
    ASSERT_GT(reference.size(), 100u);

    ASSERT_TRUE(connectTo(u"live"_s));
    rtmp::Stream stream(connection);
    std::vector<FlvTag> got;
    std::vector<QString> codes;
    // Both kinds go into one list with the FLV type numbers, so that received messages and file
    // tags have the same shape.
    QObject::connect(&stream, &rtmp::Stream::video, [&](quint32 t, const QByteArray &b) { got.push_back({9, t, b}); });
    QObject::connect(&stream, &rtmp::Stream::audio, [&](quint32 t, const QByteArray &b) { got.push_back({8, t, b}); });
    QObject::connect(&stream, &rtmp::Stream::status, [&](const Value &i) { codes.push_back(i[u"code"].toString()); });
    stream.play(u"x"_s, rtmp::Stream::kLiveOnly);
    // The first status shows that the server has taken the play request. Starting ffmpeg earlier
    // could lose the opening tags, as a live stream is not repeated for a late viewer.
    ASSERT_TRUE(waitUntil([&] { return !codes.empty(); }));

    // -re keeps the publisher at real time, so that nginx's queues never drop.
    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::MergedChannels);
    publisher.start(u"ffmpeg"_s,
                    QStringList{u"-v"_s, u"error"_s, u"-re"_s} + kTestInput +
                        QStringList{u"-f"_s, u"flv"_s, nginx.url(u"live/x"_s)});
    // At real time the two seconds of input take at least two seconds to send; the rest of the
    // limit is for starting and closing.
    ASSERT_TRUE(waitUntil([&] { return publisher.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(publisher.exitCode(), 0) << publisher.readAll().toStdString();
    // The publisher's exit does not mean that its last tags have come through nginx to us, so the
    // count is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return got.size() >= reference.size(); }, 5000))
        << got.size() << " of " << reference.size();
    // This status depends on "publish_notify on" in the configuration that NginxPeer writes.
    EXPECT_TRUE(
        waitUntil([&] { return std::count(codes.begin(), codes.end(), u"NetStream.Play.UnpublishNotify"_s) > 0; }));

    ASSERT_EQ(got.size(), reference.size());
    // Picture and sound are compared apart, so a different interleaving of the two on the way does
    // not matter, but the order within each kind does.
    std::vector<FlvTag> gotVideo, refVideo, gotAudio, refAudio;
    for (const FlvTag &t : got)
        (t.type == 9 ? gotVideo : gotAudio).push_back(t);
    for (const FlvTag &t : reference)
        (t.type == 9 ? refVideo : refAudio).push_back(t);
    ASSERT_EQ(gotVideo.size(), refVideo.size());
    ASSERT_EQ(gotAudio.size(), refAudio.size());
    for (std::size_t i = 0; i < gotVideo.size(); ++i) {
        ASSERT_EQ(gotVideo[i].payload, refVideo[i].payload) << "video " << i;
        // Times are taken from the first picture of each side, so a constant offset is allowed: 40
        // and 80 match 0 and 40.
        EXPECT_EQ(gotVideo[i].timestamp - gotVideo[0].timestamp, refVideo[i].timestamp - refVideo[0].timestamp);
    }
    for (std::size_t i = 0; i < gotAudio.size(); ++i)
        ASSERT_EQ(gotAudio[i].payload, refAudio[i].payload) << "audio " << i;
    // The status waited for before publishing must have been the start of play and not a refusal.
    EXPECT_EQ(codes.front(), u"NetStream.Play.Start"_s);
}

// The other direction: the reference tags go out through our publisher, ffmpeg saves what nginx
// relays, and the saved file must hold the same tags in the same order.
TEST_F(NginxInterop, FfmpegReadsWhatWePublishWithTheSamePayloads)
{
    const std::vector<FlvTag> source = media(referenceTags());
    ASSERT_GT(source.size(), 100u);

    ASSERT_TRUE(connectTo(u"live"_s));
    rtmp::Stream stream(connection);
    std::vector<QString> codes;
    QObject::connect(&stream, &rtmp::Stream::status, [&](const Value &i) { codes.push_back(i[u"code"].toString()); });
    stream.publish(u"ours"_s);
    ASSERT_TRUE(waitUntil([&] { return !codes.empty(); }));
    // Checked before ffmpeg is started, since a refused publish would leave it waiting for a
    // stream that does not come.
    ASSERT_EQ(codes.front(), u"NetStream.Publish.Start"_s);

    // ffmpeg joins as a viewer and copies what arrives into a file.
    const QString copy = nginx.dir() + u"/copy.flv"_s;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    // With "-c copy" ffmpeg stores the packets without encoding them again; otherwise the payloads
    // could not be equal.
    reader.start(u"ffmpeg"_s,
                 {u"-v"_s,
                  u"error"_s,
                  u"-y"_s,
                  u"-i"_s,
                  nginx.url(u"live/ours"_s),
                  u"-c"_s,
                  u"copy"_s,
                  u"-f"_s,
                  u"flv"_s,
                  copy});
    ASSERT_TRUE(reader.waitForStarted());
    QTest::qWait(1000); // ffmpeg needs a moment to connect and play; what comes before is not its

    // The metadata goes out before the media and has to agree with kTestInput: 324 by 243 pictures
    // and sound at 22050. The codec numbers are those FLV gives to the two encoders used there.
    stream.sendData(u"@setDataFrame"_s,
                    {Value(u"onMetaData"_s),
                     Value::object({{u"width"_s, Value(324)},
                                    {u"height"_s, Value(243)},
                                    {u"videocodecid"_s, Value(2)},
                                    {u"audiocodecid"_s, Value(6)},
                                    {u"audiosamplerate"_s, Value(22050)}})});
    // Four times real time: fast, yet within what nginx queues for a viewer.
    std::size_t next = 0;
    QElapsedTimer clock;
    clock.start();
    // The condition does the sending: each turn of the wait sends what has fallen due and then
    // lets the event loop move the sockets.
    ASSERT_TRUE(waitUntil(
        [&] {
            // After 100 ms on the clock, tags up to time 400 are due, so the two seconds of media
            // leave in about half a second. Tags keep their own times, only their sending is
            // faster.
            while (next < source.size() && source[next].timestamp <= clock.elapsed() * 4) {
                const FlvTag &tag = source[next++];
                if (tag.type == 9)
                    stream.sendVideo(tag.timestamp, tag.payload);
                else
                    stream.sendAudio(tag.timestamp, tag.payload);
            }
            return next == source.size();
        },
        10000));
    // Keeps the event loop turning with the stream still open, so the last tags can go out before
    // the stream is deleted.
    QTest::qWait(300);
    stream.deleteStream(); // the viewer gets UnpublishNotify and ends
    ASSERT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; }, 15000)) << "ffmpeg did not end";
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAll().toStdString();

    const auto copied = testing_support::readFlv(copy);
    ASSERT_TRUE(copied);
    const std::vector<FlvTag> got = media(*copied);
    // Equal counts mean that the viewer joined before the first tag and that nothing was dropped
    // on the way.
    ASSERT_EQ(got.size(), source.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Here one list is compared straight through, so the interleaving of sound and picture
        // must survive too. The times are not compared.
        ASSERT_EQ(got[i].type, source[i].type) << i;
        ASSERT_EQ(got[i].payload, source[i].payload) << i;
    }
}

// Plays a file from nginx's disk instead of a live stream, first to its end and then again from a
// seek, and checks the order of the reports at the start.
TEST_F(NginxInterop, RecordedPlayReportsItsEventsAndSeeks)
{
    const QString file = nginx.mediaDir() + u"/rec.flv"_s;
    // The file goes where the "vod" application looks for it. A keyframe every 25 frames puts one
    // at each full second, and the keyframe index gives the server something to seek by.
    ASSERT_TRUE(
        testing_support::runProgram(u"ffmpeg"_s,
                                    QStringList{u"-v"_s, u"error"_s, u"-y"_s} + kTestInput +
                                        QStringList{u"-g"_s, u"25"_s, u"-flvflags"_s, u"add_keyframe_index"_s, file}));
    ASSERT_TRUE(connectTo(u"vod"_s));
    rtmp::Stream stream(connection);
    stream.setBufferTime(60000); // lets nginx send ahead, so that the test is quick
    std::vector<QString> log;
    std::vector<quint32> videoTimes;
    QObject::connect(&stream, &rtmp::Stream::status, [&](const Value &i) { log.push_back(i[u"code"].toString()); });
    // Stream events and status codes share one log, so that their order relative to each other can
    // be checked.
    QObject::connect(&stream, &rtmp::Stream::streamEvent, [&](quint16 e) { log.push_back(u"event %1"_s.arg(e)); });
    QObject::connect(&stream, &rtmp::Stream::data, [&](const QString &name, const std::vector<Value> &, quint32) {
        log.push_back(name);
    });
    QObject::connect(&stream, &rtmp::Stream::video, [&](quint32 t, const QByteArray &) { videoTimes.push_back(t); });
    stream.play(u"rec.flv"_s, 0);
    ASSERT_TRUE(waitUntil([&] { return std::count(log.begin(), log.end(), u"NetStream.Play.Stop"_s) > 0; }, 15000));
    // The copy is limited to what has come, so a log of fewer than five entries fails the
    // comparison below instead of running past its end.
    const std::vector<QString> start(log.begin(), log.begin() + std::min<std::size_t>(log.size(), 5));
    // Event 0 announces that the stream begins and event 4 that it is a recorded one.
    EXPECT_EQ(start,
              (std::vector<QString>{
                  u"event 0"_s, u"NetStream.Play.Start"_s, u"event 4"_s, u"|RtmpSampleAccess"_s, u"onMetaData"_s}));
    EXPECT_TRUE(std::count(log.begin(), log.end(), u"NetStream.Play.Complete"_s) > 0);
    // Two seconds at 25 frames a second, with no picture lost or sent twice.
    EXPECT_EQ(videoTimes.size(), 50u);

    // Emptied before the seek, so that the waits below cannot be met by entries of the first pass.
    log.clear();
    videoTimes.clear();
    stream.seek(1000);
    ASSERT_TRUE(waitUntil([&] { return std::count(log.begin(), log.end(), u"NetStream.Seek.Notify"_s) > 0; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return !videoTimes.empty(); }, 5000));
    EXPECT_GE(videoTimes.front(), 1000u); // the next keyframe, with the file's times
}
