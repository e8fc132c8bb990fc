// One participant's test picture reaches another's tile over loopback: the
// own tile asks its seat to publish, goes on air with the camera's settings,
// and the other tile plays the seat's stream into its video surface.

#include "features/devices/WebcamManager.h"
#include "features/webcams/ParticipantDisplay.h"

#include "RtmpTestPeer.h"
#include "SessionFixture.h"
#include "Wait.h"
#include "platform/device/QtScheduler.h"
#include "platform/media/TestPictureCamera.h"
#include "platform/rtmp/Connection.h"
#include "service/Attendance.h"
#include "service/MediaServer.h"
#include "service/MeetingDirectory.h"
#include "service/Misbehaviour.h"
#include "service/WebcamSeats.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>

using namespace Qt::StringLiterals;
using testing_support::waitUntil;
using webcams::ParticipantDisplay;

namespace {

// The meeting's calls over one plain connection, as the model reaches them.
class ConnectionCalls : public QObject, public session::ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
public:
    explicit ConnectionCalls(rtmp::Connection &connection) : m_connection(connection) {}
    // Passes the call on unchanged. The handlers and arguments are moved, as this object has no
    // further use for them.
    void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
              amf::Elements args) override
    {
        m_connection.call(method, context, std::move(onResult), std::move(onFault), std::move(args));
    }

private:
    // Held by reference, so the connection must outlive this object; the fixture therefore
    // declares `ann` before `annCalls`.
    rtmp::Connection &m_connection;
};

// One test picture, or two where a test needs a second camera.
struct TestPicture final : media::CameraDevices
{
    explicit TestPicture(device::Scheduler &scheduler) : scheduler(scheduler) {}
    // With `count` at 1 only the first name is listed, with 2 both. open() uses the same limit, so
    // a listed index can be opened and one outside gives null.
    QStringList names() const override { return QStringList{u"Test picture"_s, u"Second picture"_s}.mid(0, count); }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return index >= 0 && index < count ? std::make_unique<media::TestPictureCamera>(scheduler) : nullptr;
    }
    device::Scheduler &scheduler;
    // A test that needs the second camera raises this before it selects one by index.
    int count = 1;
};

class WebcamStream : public ::testing::Test
{
protected:
    // Builds a fresh model on the real scheduler, starts the server and connects both
    // participants. The meeting is added before anyone connects to it, and the model gets its
    // calls only once Ann's connection is up.
    void SetUp() override
    {
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, {}, {}, {}, {}});
        meetings.add({u"demo"_s, u"Demo"_s, {}, {}});
        // Port 0 lets the system choose a free port, so test runs do not collide; the returned
        // number goes into each URL.
        port = server.listen(0);
        ASSERT_NE(port, 0);
        for (auto *connection : {&ann, &bob}) {
            const QString name = connection == &ann ? u"Ann"_s : u"Bob"_s;
            // Ann is participant 1, whose seat is "vidConf1_mc".
            std::vector<amf::Value> identity = testing_support::RtmpTestPeer::identity(name);
            // The third identity value is the participant's number, a double as in AMF. It ties
            // Ann to the seat she publishes on.
            identity[2] = connection == &ann ? 1.0 : 2.0;
            connection->connectTo(QUrl(u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(port)), identity);
        }
        ASSERT_TRUE(waitUntil([this] { return ann.connected() && bob.connected(); }));
        // Calls made by the model travel over Ann's connection, while Bob's tile is given `bob`
        // directly.
        model().setPlNetConnection(&annCalls);
        cameras.access().allow();
    }
    // The model is cut off from `annCalls` and the configuration from `scheduler` here, because
    // both are members of the fixture and are destroyed after this returns.
    void TearDown() override
    {
        model().setPlNetConnection(nullptr);
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({});
    }
    static session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

    // Members are built in this order and destroyed in reverse. The scheduler comes first because
    // the server, the connections and the cameras refer to it, and the directory, attendance and
    // misbehaviour come before the server that uses them.
    device::QtScheduler scheduler;
    service::MeetingDirectory meetings;
    service::Misbehaviour misbehaviour;
    service::Attendance attendance;
    service::MediaServer server{meetings, attendance, scheduler, misbehaviour, {u"1"_s, 10'000, 5'000}};
    service::WebcamSeats seats{server};
    quint16 port = 0;
    rtmp::Connection ann{scheduler};
    rtmp::Connection bob{scheduler};
    ConnectionCalls annCalls{ann};
    TestPicture devices{scheduler};
    devices::WebcamManager cameras{devices};
};

TEST_F(WebcamStream, TheTestPictureMovesInAnotherParticipantsTile)
{
    // The camera values are put in the model before updateCameraSettings() is called for the
    // webcam.
    model().setCAM_BANDWIDTH(25600);
    model().setCAM_QUALITY(0);
    model().setCAM_KEYFRAME(15);
    model().setCAM_FRAMES(15);
    const QString seat = u"vidConf1_mc"_s;

    ParticipantDisplay own;
    own.connect(&ann, seat, u"Ann"_s, true);
    // The seat counts as broadcasting after connect() alone, before any picture is sent.
    // startWebcam() waits for this, so that the server has accepted the seat first.
    ASSERT_TRUE(waitUntil([this] { return seats.broadcasting(u"demo/1"_s) == 1; }));
    cameras.updateCameraSettings(cameras.webcam(), true);
    own.startWebcam();
    own.setUp();
    EXPECT_TRUE(own.isPublishing());
    EXPECT_TRUE(cameras.webcam()->device().isActive());

    ParticipantDisplay other;
    QVideoSink sink;
    // The sink is set before the stream is requested, so the first decoded picture already has
    // somewhere to go.
    other.setVideoSink(&sink);
    other.connect(&bob, seat, u"Ann"_s, false);
    other.startReceive(amf::Value::object({{u"seat"_s, seat}}));
    other.setUp();

    std::vector<QImage> pictures;
    // Only valid frames are kept, and as images, because the first and last are compared by
    // content below.
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        if (frame.isValid())
            pictures.push_back(frame.toImage());
    });
    ASSERT_TRUE(waitUntil([&] { return pictures.size() >= 10; }, 15'000)) << pictures.size() << " pictures";
    EXPECT_EQ(pictures.back().size(), QSize(324, 243));
    // Ten pictures alone could be one still picture repeated; a difference between first and last
    // shows that the stream carries motion.
    EXPECT_NE(pictures.front(), pictures.back()) << "the picture does not move";
    EXPECT_TRUE(waitUntil([&] { return other.isReceivingVideo(); }));

    own.stopWebcam();
    EXPECT_FALSE(cameras.webcam()->device().isActive());
    // Giving the seat back reaches the server over the network, so this waits, while the camera
    // above must be off at once.
    EXPECT_TRUE(waitUntil([this] { return seats.broadcasting(u"demo/1"_s) == 0; }));
}

TEST_F(WebcamStream, ChoosingAnotherCameraOnAirKeepsPublishingFromIt)
{
    devices.count = 2;
    cameras.setWebcamIndex(u"0"_s);
    const QString seat = u"vidConf1_mc"_s;
    ParticipantDisplay own;
    own.connect(&ann, seat, u"Ann"_s, true);
    ASSERT_TRUE(waitUntil([this] { return seats.broadcasting(u"demo/1"_s) == 1; }));
    cameras.updateCameraSettings(cameras.webcam(), true);
    own.startWebcam();
    own.setUp();
    // The bandwidth is lowered before the switch, so the check on the second camera can tell an
    // inherited setting from a default one.
    cameras.reduceBandwidth(cameras.webcam()); // content is shown meanwhile

    ParticipantDisplay other;
    QVideoSink sink;
    other.setVideoSink(&sink);
    other.connect(&bob, seat, u"Ann"_s, false);
    other.startReceive(amf::Value::object({{u"seat"_s, seat}}));
    other.setUp();
    int pictures = 0;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        pictures += frame.isValid() ? 1 : 0;
    });
    ASSERT_TRUE(waitUntil([&] { return pictures >= 3; }, 15'000));

    // A QPointer turns null when its object is destroyed, which lets the test see that the first
    // camera was really closed and not just stopped.
    QPointer<media::Camera> first = &cameras.webcam()->device();
    // Switches while on air, with no second startWebcam(). The checks that follow do not wait, so
    // the whole change has to happen within this call.
    cameras.setWebcamIndex(u"1"_s);
    ASSERT_EQ(cameras.webcam()->index(), 1);
    EXPECT_TRUE(own.isPublishing());
    EXPECT_TRUE(cameras.webcam()->device().isActive());
    EXPECT_FALSE(first) << "the first camera stays open";
    // The second camera goes on at the lowered bandwidth the first one had.
    EXPECT_EQ(cameras.webcam()->settings().bandwidth, devices::WebcamManager::kReducedBandwidth);
    // Pictures from the first camera may still be under way at the switch, so five more are
    // required rather than one.
    const int before = pictures;
    EXPECT_TRUE(waitUntil([&] { return pictures >= before + 5; }, 15'000)) << "the picture froze at the switch";

    own.stopWebcam();
    EXPECT_FALSE(cameras.webcam()->device().isActive());
}

// What an independent publisher sends, in either codec a seat may carry, shows in a tile.
TEST_F(WebcamStream, WhatFfmpegPublishesShowsInATile)
{
    // "flv" is ffmpeg's name for its Sorenson H.263 encoder, and libx264 makes H.264. Each codec
    // publishes to a seat name of its own, so the second pass cannot pick up the first one's
    // stream.
    for (const QString &codec : {u"flv"_s, u"libx264"_s}) {
        SCOPED_TRACE(codec.toStdString());
        const QString seat = u"vidConf_"_s + (codec == u"flv" ? u"h263"_s : u"h264"_s) + u"_mc"_s;
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -re sends the generated picture at its own rate of 15 a second, like a live camera,
        // instead of as fast as it can be encoded. -t 20 ends ffmpeg by itself if the test does
        // not.
        QStringList args{u"-hide_banner"_s,
                         u"-loglevel"_s,
                         u"error"_s,
                         u"-re"_s,
                         u"-f"_s,
                         u"lavfi"_s,
                         u"-i"_s,
                         u"testsrc=size=320x240:rate=15"_s,
                         u"-t"_s,
                         u"20"_s,
                         u"-c:v"_s,
                         codec};
        // zerolatency turns off the encoder's look-ahead, and yuv420p avoids the 4:4:4 output
        // libx264 may choose for an RGB source. -g 15 gives a key frame each second at 15 frames a
        // second, so a tile that joins late soon has a picture to start from.
        if (codec == u"libx264")
            args << u"-tune"_s << u"zerolatency"_s << u"-pix_fmt"_s << u"yuv420p"_s << u"-g"_s << u"15"_s;
        // The application and the stream name are given separately, because ffmpeg's own split of
        // a path this long would differ. -rtmp_conn adds the identity to the connect call: S is a
        // string, N a number and B a boolean, with the participant number 43 in third place.
        args << u"-f"_s << u"flv"_s << u"-rtmp_app"_s << u"VelmoraV1/demo/1"_s << u"-rtmp_playpath"_s << seat
             << u"-rtmp_conn"_s << u"S:Ffmpeg S:ffmpeg@example.org N:43 N:3 B:1 S:127.0.0.1 S:desktop"_s
             << u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(port);
        ffmpeg.start(u"ffmpeg"_s, args);
        ASSERT_TRUE(ffmpeg.waitForStarted());

        ParticipantDisplay tile;
        QVideoSink sink;
        tile.setVideoSink(&sink);
        tile.connect(&bob, seat, u"Ffmpeg"_s, false);
        tile.startReceive(amf::Value::object({{u"seat"_s, seat}}));
        int pictures = 0;
        QSize size;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
            if (frame.isValid()) {
                ++pictures;
                size = frame.size();
            }
        });
        // The tile plays before the stream starts, as it does for a seat announced early.
        const bool shown = waitUntil([&] { return pictures >= 5; }, 15'000);
        // This check lets the test go on after a failure, so that the tile and the ffmpeg process
        // below are still stopped.
        EXPECT_TRUE(shown) << pictures << " pictures";
        EXPECT_EQ(size, QSize(320, 240));
        tile.stopReceive();
        ffmpeg.kill();
        // Waits for the killed process to end before its QProcess object goes out of scope.
        ffmpeg.waitForFinished();
    }
}

// ffmpeg, as an independent player, decodes what the own tile publishes: at
// the capture size, and near the preset's bandwidth on the moving test picture.
TEST_F(WebcamStream, FfmpegDecodesWhatWePublishAtThePresetsSizeAndBandwidth)
{
    // The bandwidth is in bytes a second, the unit in which the recorded stream is measured below.
    struct Preset
    {
        const char *name;
        double bandwidth, quality, keyframe, frames;
    };
    // Both presets run against the same server and seat, so each pass has to leave the seat free
    // for the next.
    for (const Preset &preset : {Preset{"low", 12800, 0, 100, 5}, Preset{"medium", 25600, 0, 150, 15}}) {
        SCOPED_TRACE(preset.name);
        model().setCAM_BANDWIDTH(preset.bandwidth);
        model().setCAM_QUALITY(preset.quality);
        model().setCAM_KEYFRAME(preset.keyframe);
        model().setCAM_FRAMES(preset.frames);
        const QString seat = u"vidConf1_mc"_s; // Ann's own
        QTemporaryDir dir;
        const QString file = dir.filePath(u"seat.flv"_s);
        // Read before the player starts, so that one more session can only mean the player has
        // connected.
        const int sessions = server.sessionCount();
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -c copy stores the packets as they arrive, so their sizes in the file are those that
        // were published. -rtmp_live asks for a live stream, and -t 8 limits the recording, after
        // which the player exits by itself.
        player.start(u"ffmpeg"_s,
                     {u"-hide_banner"_s,
                      u"-loglevel"_s,
                      u"error"_s,
                      u"-rtmp_app"_s,
                      u"VelmoraV1/demo/1"_s,
                      u"-rtmp_playpath"_s,
                      seat,
                      u"-rtmp_live"_s,
                      u"live"_s,
                      u"-rtmp_conn"_s,
                      u"S:Player S:player@example.org N:44 N:3 B:1 S:127.0.0.1 S:desktop"_s,
                      u"-i"_s,
                      u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(port),
                      u"-t"_s,
                      u"8"_s,
                      u"-c"_s,
                      u"copy"_s,
                      u"-y"_s,
                      file});
        ASSERT_TRUE(player.waitForStarted());
        // The player waits for the stream, so that it sees the first key frame.
        ASSERT_TRUE(waitUntil([&] { return server.sessionCount() == sessions + 1; }));
        ParticipantDisplay own;
        own.connect(&ann, seat, u"Ann"_s, true);
        ASSERT_TRUE(waitUntil([this] { return seats.broadcasting(u"demo/1"_s) == 1; }));
        cameras.updateCameraSettings(cameras.webcam(), true);
        own.startWebcam();

        // The server and the publisher run in this process and need its event loop. A blocking
        // waitForFinished() on the player would stall the very stream it is recording.
        ASSERT_TRUE(waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30'000));
        own.stopWebcam();
        // Without this wait the next pass could take the old broadcast for its own, since it also
        // waits for a count of 1.
        ASSERT_TRUE(waitUntil([this] { return seats.broadcasting(u"demo/1"_s) == 0; }));

        QProcess probe;
        // The csv output without section names has one line of time and size for each packet and
        // one line for the stream, such as "flv1,324,243". ffprobe only reads a finished file, so
        // blocking on it is harmless.
        probe.start(u"ffprobe"_s,
                    {u"-v"_s,
                     u"error"_s,
                     u"-select_streams"_s,
                     u"v:0"_s,
                     u"-show_entries"_s,
                     u"stream=codec_name,width,height:packet=size,pts_time"_s,
                     u"-of"_s,
                     u"csv=p=0"_s,
                     file});
        ASSERT_TRUE(probe.waitForFinished(30'000));
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << "ffmpeg ended with " << player.exitCode() << ", " << QFileInfo(file).size()
                                      << " bytes";
        EXPECT_TRUE(lines.contains(u"flv1,324,243"_s)) << lines.first().toStdString();
        // -1 marks that no packet has been seen yet, so the first time read replaces it even when
        // it is 0.
        double bytes = 0, first = -1, last = 0;
        for (const QString &line : lines) {
            const QStringList fields = line.split(u',');
            // Packet lines have two fields; the stream line has three and is left out of the sum.
            if (fields.size() != 2)
                continue;
            const double at = fields[0].toDouble();
            if (first < 0 || at < first)
                first = at;
            last = std::max(last, at);
            bytes += fields[1].toDouble();
        }
        // A span of more than 4 seconds rules out a division by zero and gives the encoder's rate
        // time to level out.
        ASSERT_GT(last - first, 4.0);
        const double rate = bytes / (last - first);
        // The tolerance is 15 percent: for the low preset 12800 plus or minus 1920, so 10880 to
        // 14720 bytes a second pass, and for medium 21760 to 29440.
        EXPECT_NEAR(rate, preset.bandwidth, 0.15 * preset.bandwidth) << rate << " bytes a second";
    }
}

} // namespace

#include "WebcamStreamTest.moc"
