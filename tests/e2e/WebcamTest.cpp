// Webcams end to end: the local service, real clients that go on air by touch
// with their test picture, ffmpeg as an independent player and encoder, and
// participants that hold the meeting's six seats.

#include "Meeting.h"
#include "Panels.h"
#include "RtmpTestPeer.h"

#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;
using testing_support::RtmpTestPeer;

namespace {

// Checks webcams from both ends of the line: clients are driven through their named screen items,
// while the service's log and ffmpeg's tools show what really went over the wire. Each test starts
// its own Meeting before its clients, so the service outlives them when the test's locals are
// destroyed in reverse order. Pictures flow two ways: probe() plays and measures a client's seat,
// and FlvRelay carries ffmpeg's encoded pictures through an RtmpTestPeer into a client's tile. The
// seat name, read from a tile or built from a participant's number, links the client, the service
// and ffmpeg.
constexpr int kJoinMs = 30000;

bool showsTheMeeting(ClientProcess &client) { return client.waitForVisible(u"groupAppContainer"_s, kJoinMs); }

// Returns the client even when a step fails: gtest's ASSERT macros need a function that returns
// void, so the EXPECTs here record the failure and the caller goes on to its own checks.
std::unique_ptr<ClientProcess> joinWithCamera(Meeting &meeting, const QString &name)
{
    auto client = meeting.join(u"demo"_s, name, {u"--camera"_s, u"test-picture"_s});
    // The stage, with the strip that answers the webcam button, follows the attendee list.
    EXPECT_TRUE(showsTheMeeting(*client) && client->waitForVisible(u"rightPanel"_s, kJoinMs))
        << client->log().toStdString();
    EXPECT_TRUE(Meeting::closeAudioSetUp(*client)) << client->log().toStdString();
    return client;
}

// Guards only the screenshot comparisons. Without a display the tests still check tiles, sizes and
// seats through the clients' properties.
bool hasX() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

// Sends the tags of the FLV that `encoder` writes, as they come, on a stream
// that `peer` publishes.
class FlvRelay
{
public:
    // Construct the relay before the encoder starts, so that no output arrives unheard. The
    // channels are kept apart because error text mixed into standard output would break the FLV
    // parsing. The lambda holds the encoder and the peer by reference, so both must outlive the
    // relay.
    FlvRelay(QProcess &encoder, RtmpTestPeer &peer, quint32 stream)
    {
        encoder.setReadChannel(QProcess::StandardOutput);
        encoder.setProcessChannelMode(QProcess::SeparateChannels);
        // The peer is the connection's context object, so its destruction also ends the
        // connection. Output moves only while this thread processes events or waits on the
        // process; a plain sleep in the test holds the pictures back.
        m_connection =
            QObject::connect(&encoder, &QProcess::readyReadStandardOutput, &peer, [this, &encoder, &peer, stream] {
                m_buffer += encoder.readAllStandardOutput();
                relay(peer, stream);
            });
    }
    // The lambda uses this object's buffer, so it must be disconnected before the buffer goes. A
    // process that is still running can emit more output while it is being destroyed.
    ~FlvRelay() { QObject::disconnect(m_connection); }

private:
    // Takes every complete tag off the front of the buffer and leaves a partial one for the next
    // call, since process output arrives in chunks that ignore tag boundaries.
    void relay(RtmpTestPeer &peer, quint32 stream)
    {
        // The cast through quint8 matters where char is signed: a byte of 0x80 or more would
        // otherwise be sign-extended and spoil the shifts and ors below.
        const auto byte = [this](qsizetype at) { return quint32(quint8(m_buffer.at(at))); };
        if (!m_headerRead) {
            // An FLV file opens with a 9-byte header and a 4-byte previous-tag size, 13 bytes
            // together.
            if (m_buffer.size() < 13)
                return;
            // Bytes 5 to 8 hold the header's own length, big-endian. With the usual length of 9
            // this removes 9 + 4 = 13 bytes, and the buffer then starts at the first tag.
            m_buffer.remove(0, qsizetype(byte(5) << 24 | byte(6) << 16 | byte(7) << 8 | byte(8)) + 4);
            m_headerRead = true;
        }
        // A tag has 11 bytes of header, its payload and a 4-byte trailing size, so 15 bytes is the
        // smallest complete tag, one with no payload.
        while (m_buffer.size() >= 15) {
            // The payload length is 24 bits, big-endian. Bytes 00 01 2C give 300, so the tag is
            // relayed once 315 bytes are buffered.
            const qsizetype size = qsizetype(byte(1) << 16 | byte(2) << 8 | byte(3));
            if (m_buffer.size() < 15 + size)
                return;
            // Type 9 is video. Tags of other types, such as the metadata ffmpeg writes first, are
            // not sent but are still removed below, which keeps the buffer aligned on a tag.
            if (byte(0) == 9) {
                rtmp::Message picture;
                picture.type = rtmp::MessageType::Video;
                picture.streamId = stream;
                // FLV stores the low 24 bits of the timestamp first and the high 8 bits after
                // them, in byte 7. Bytes 4 to 7 of 00 03 E8 00 give 1000 ms.
                picture.timestamp = byte(7) << 24 | byte(4) << 16 | byte(5) << 8 | byte(6);
                picture.payload = m_buffer.mid(11, size);
                peer.send(picture);
            }
            m_buffer.remove(0, 15 + size);
        }
    }

    QMetaObject::Connection m_connection;
    QByteArray m_buffer;
    bool m_headerRead = false;
};

// Waits up to 15 seconds for a tile and gives the seat it shows. An empty string means that no
// tile appeared, so callers check for that before using the name.
QString seatShownBy(ClientProcess &client)
{
    return client.waitForVisible(u"webcamTile"_s, 15000) ? client.property(u"webcamTile"_s, u"seat"_s).toString()
                                                         : QString();
}

// Reads the picture back from the file the client writes. If neither of two grabs can be read,
// both images are null and compare equal, so the callers' EXPECT_NE fails instead of passing on
// nothing.
QImage grab(ClientProcess &client, const QString &name)
{
    client.screenshot(name);
    return QImage(QStringLiteral(VELMORA_BINARY_DIR "/screenshots/") + name + u".png"_s);
}

// The input with which ffmpeg's tools play a seat of the demo meeting, as a participant.
QStringList playing(quint16 port, const QString &seat)
{
    // These are input options, so they must stand before -i, and callers put output options after
    // the whole list. In rtmp_conn, S marks a string, N a number and B a boolean, in the order the
    // service receives them.
    return {u"-rtmp_app"_s,
            u"VelmoraV1/demo/1"_s,
            u"-rtmp_playpath"_s,
            seat,
            u"-rtmp_live"_s,
            u"live"_s,
            u"-rtmp_conn"_s,
            u"S:Player S:player@velmora.example N:4999 N:3 B:1 S:127.0.0.1 S:desktop"_s,
            u"-i"_s,
            u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(port)};
}

// The defaults stand for nothing seen: if ffprobe or ffmpeg yields no output, the codec stays
// empty and the numbers stay zero, which fails the callers' expectations.
struct Probe
{
    QString codec;
    QSize size;
    double bytesPerSecond = 0;
    int decoded = 0;
};

// What ffmpeg sees of a seat over `seconds` of its pictures: the stream, its
// packets, and how many pictures it decodes.
Probe probe(quint16 port, const QString &seat, int seconds)
{
    Probe result;
    QProcess ffprobe;
    QStringList args{u"-v"_s,
                     u"error"_s,
                     u"-show_entries"_s,
                     u"stream=codec_name,width,height:packet=pts_time,size"_s,
                     u"-of"_s,
                     u"csv=p=0"_s,
                     u"-read_intervals"_s,
                     u"%+"_s + QString::number(seconds)};
    ffprobe.start(u"ffprobe"_s, args + playing(port, seat));
    // Allows three times the measured span, 30 seconds for a 10-second probe, for connecting and
    // for a live stream that delivers no faster than real time.
    ffprobe.waitForFinished(seconds * 3000);
    double bytes = 0, first = -1, last = 0, lastSize = 0;
    for (const QString &line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u',');
        // With p=0 the CSV lines carry no section name, so the number of fields tells them apart:
        // "flv1,324,243" describes the stream, "0.5,1000" is a packet's time and size.
        if (fields.size() == 3) {
            result.codec = fields[0];
            result.size = QSize(fields[1].toInt(), fields[2].toInt());
        } else if (fields.size() == 2) {
            const double at = fields[0].toDouble();
            if (first < 0)
                first = at;
            last = at;
            lastSize = fields[1].toDouble();
            bytes += lastSize;
        }
    }
    // The bytes from the first picture up to the last one's start.
    if (last > first)
        result.bytesPerSecond = (bytes - lastSize) / (last - first);

    QProcess decode;
    decode.start(u"ffmpeg"_s,
                 QStringList{u"-v"_s, u"error"_s} + playing(port, seat) +
                     QStringList{u"-t"_s, u"3"_s, u"-f"_s, u"framemd5"_s, u"-"_s});
    decode.waitForFinished(30000);
    for (const QByteArray &line : decode.readAllStandardOutput().split('\n'))
        result.decoded += !line.isEmpty() && !line.startsWith('#');
    return result;
}

TEST(Webcams, OneParticipantsTestPictureMovesInAnothersTile)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    auto ada = joinWithCamera(meeting, u"Ada"_s);
    auto bruno = joinWithCamera(meeting, u"Bruno"_s);
    ASSERT_EQ(Meeting::goOnAir(*ada), "");
    // On the air, the webcam button no longer offers to turn the webcam on.
    EXPECT_TRUE(ada->waitForProperty(u"btnWebcam"_s, u"toolTip"_s, u""_s));

    ASSERT_FALSE(seatShownBy(*bruno).isEmpty()) << bruno->log().toStdString();
    EXPECT_TRUE(bruno->waitForProperty(u"webcamTile"_s, u"pictureSize"_s, u"324x243"_s));
    EXPECT_TRUE(bruno->property(u"lblUserName"_s, u"text"_s).toString() == u"Ada");
    if (hasX()) {
        const QImage before = grab(*bruno, u"webcams-one-tile"_s);
        // Leaves the moving test picture time to change between the two grabs.
        QThread::msleep(700);
        const QImage after = grab(*bruno, u"webcams-one-tile-later"_s);
        EXPECT_NE(before, after) << "the picture does not move";
    }

    // The own tile goes off the air for everybody.
    ASSERT_TRUE(ada->tap(u"btnWebcam"_s));
    EXPECT_TRUE(bruno->waitForVisible(u"webcamTile"_s, 15000, false));
    EXPECT_TRUE(ada->waitForVisible(u"webcamTile"_s, 15000, false));
    EXPECT_TRUE(ada->waitForProperty(u"btnWebcam"_s, u"toolTip"_s, u"Turn on your webcam."_s));
}

// However the meeting ends, the camera goes off the air before the line does.
TEST(Webcams, TheEndOfTheMeetingTakesTheCameraOffTheAir)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto ada = joinWithCamera(meeting, u"Ada"_s);
    auto bruno = joinWithCamera(meeting, u"Bruno"_s);
    ASSERT_EQ(Meeting::goOnAir(*ada), "");
    const QString seat = seatShownBy(*bruno);
    ASSERT_FALSE(seat.isEmpty());

    ASSERT_TRUE(meeting.service().control(u"end?meeting=demo"_s));
    ASSERT_TRUE(ada->waitForVisible(u"endedScreen"_s, kJoinMs));
    EXPECT_FALSE(ada->isVisible(u"webcamTile"_s));
    const QString unpublished = u'"' + seat + u"\" is no longer published"_s;
    // Both lines must be in the log before their order is compared: indexOf gives -1 for a missing
    // line, which would pass as the earlier one.
    ASSERT_TRUE(testing_support::waitFor(
        [&] {
            const QString log = meeting.service().log();
            return log.contains(unpublished) && log.contains(u"the meeting ended"_s);
        },
        10000));
    // The client itself stopped it: the service had not hung up yet.
    const QString log = meeting.service().log();
    EXPECT_LT(log.indexOf(unpublished), log.indexOf(u"the meeting ended"_s)) << log.toStdString();
    EXPECT_TRUE(ada->log().contains("the camera is released"));
}

TEST(Webcams, FfmpegDecodesWhatWePublishAtThePresetsSizeAndBandwidth)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto ada = joinWithCamera(meeting, u"Ada"_s);
    struct Preset
    {
        QString name;
        double bandwidth;
    };
    // The first pass goes through goOnAir, the second drives the buttons itself on a client that
    // has already been on the air.
    bool onAir = false;
    for (const Preset &preset : {Preset{u"Low"_s, 12800}, Preset{u"Medium"_s, 25600}}) {
        SCOPED_TRACE(preset.name.toStdString());
        if (onAir) {
            // Off the air, then on again with the other preset.
            ASSERT_TRUE(ada->tap(u"btnWebcam"_s));
            // The old tile must be gone first, or the wait for the new one below could be met by
            // the old.
            ASSERT_TRUE(ada->waitForVisible(u"webcamTile"_s, 15000, false));
            ASSERT_TRUE(ada->tap(u"btnWebcam"_s));
            ASSERT_TRUE(ada->tap(u"connectionType"_s + preset.name));
            ASSERT_TRUE(ada->tap(u"btnStartBroadcasting"_s));
            ASSERT_TRUE(ada->waitForVisible(u"webcamTile"_s, 15000));
        } else {
            ASSERT_EQ(Meeting::goOnAir(*ada, preset.name), "");
            onAir = true;
        }
        const QString seat = ada->property(u"webcamTile"_s, u"seat"_s).toString();
        ASSERT_FALSE(seat.isEmpty());
        const Probe seen = probe(meeting.service().rtmpPort(), seat, 10);
        EXPECT_EQ(seen.codec, u"flv1") << seat.toStdString();
        EXPECT_EQ(seen.size, QSize(324, 243));
        EXPECT_GE(seen.decoded, 5);
        // The 15 percent margins do not overlap: Low passes from 10880 to 14720 bytes a second,
        // Medium from 21760 to 29440. A preset that was not applied therefore fails.
        EXPECT_NEAR(seen.bytesPerSecond, preset.bandwidth, 0.15 * preset.bandwidth);
    }
}

// The device selection dialog opens only when the service raises its event on
// the client; what the participant picks in it by touch goes on the air at once.
TEST(Webcams, TheDeviceDialogTheServiceOpensChangesTheLiveCamerasPreset)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto ada = joinWithCamera(meeting, u"Ada"_s);
    ASSERT_EQ(Meeting::goOnAir(*ada, u"Low"_s), "");
    // Read before the dialog opens and probed after it closes, so the new rate must show on the
    // same seat.
    const QString seat = ada->property(u"webcamTile"_s, u"seat"_s).toString();
    ASSERT_FALSE(seat.isEmpty());

    // An event for a participant who is not in the meeting must be turned down, which shows that
    // the next call's success means something.
    EXPECT_FALSE(meeting.service().control(u"raise?meeting=demo&participant=Nobody&event=onBroadcastSettings"_s));
    ASSERT_TRUE(meeting.service().control(u"raise?meeting=demo&participant=Ada&event=onBroadcastSettings"_s));
    ASSERT_TRUE(ada->waitForVisible(u"multiCameraSelector"_s)) << ada->log().toStdString();
    EXPECT_EQ(ada->property(u"multiCameraSelector/connectionTypeLow"_s, u"kind"_s).toInt(), 0)
        << "not the preset in force";
    ASSERT_TRUE(ada->tap(u"connectionTypeMedium"_s));
    ASSERT_TRUE(ada->tap(u"btnSave"_s));
    ASSERT_TRUE(ada->waitForVisible(u"multiCameraSelector"_s, 5000, false));

    EXPECT_TRUE(ada->isVisible(u"webcamTile"_s));
    const Probe seen = probe(meeting.service().rtmpPort(), seat, 10);
    EXPECT_GE(seen.decoded, 5);
    EXPECT_NEAR(seen.bytesPerSecond, 25600, 0.15 * 25600);
}

// A dropped line takes the own camera off the air; the rebuilt strips show no
// tile of the old seat, and going on air again shows one tile, not two.
TEST(Webcams, AfterTheServiceDropsEverybodyTheStripsStartAfreshFromTheServer)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto ada = joinWithCamera(meeting, u"Ada"_s);
    auto bruno = joinWithCamera(meeting, u"Bruno"_s);
    ASSERT_EQ(Meeting::goOnAir(*ada), "");
    ASSERT_FALSE(seatShownBy(*bruno).isEmpty());

    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    ASSERT_TRUE(testing_support::waitForRebuiltScreen(*ada) && testing_support::waitForRebuiltScreen(*bruno))
        << ada->log().toStdString();
    EXPECT_TRUE(ada->log().contains("the camera is released"));
    // The strips are empty, so the stage gives them no room.
    EXPECT_TRUE(bruno->waitForProperty(u"vidContainer"_s, u"tileCount"_s, 0));
    EXPECT_TRUE(ada->waitForProperty(u"vidContainer"_s, u"tileCount"_s, 0));
    EXPECT_FALSE(bruno->isVisible(u"webcamTile"_s));

    // The rebuilt screen takes the webcam button as the first one did.
    ASSERT_TRUE(ada->tap(u"btnWebcam"_s));
    // The privacy panel and the full-screen question may or may not appear after a rebuild, so
    // their absence is no failure here.
    if (ada->waitForVisible(u"privacyPanel"_s, 5000)) {
        ASSERT_TRUE(ada->tap(u"btnAllow"_s));
        if (ada->waitForVisible(u"displayAllowDenyFullScreen"_s, 3000))
            ada->command({{u"cmd"_s, u"tapAt"_s}, {u"x"_s, 20}, {u"y"_s, 400}});
    }
    // The button's text shows when the camera is ready to broadcast; a tap before that would come
    // too early.
    ASSERT_TRUE(ada->waitForProperty(u"btnStartBroadcasting"_s, u"text"_s, u"I'm ready! Broadcast my webcam!"_s));
    ASSERT_TRUE(ada->tap(u"btnStartBroadcasting"_s));
    ASSERT_TRUE(bruno->waitForProperty(u"vidContainer"_s, u"tileCount"_s, 1)) << ada->log().toStdString();
    ASSERT_TRUE(ada->waitForProperty(u"vidContainer"_s, u"tileCount"_s, 1));
    EXPECT_TRUE(bruno->waitForProperty(u"webcamTile"_s, u"pictureSize"_s, u"324x243"_s));
    // The waits above end as soon as the count is 1. This pause gives a duplicate tile time to
    // appear before the count is read again.
    QThread::msleep(1000);
    EXPECT_EQ(testing_support::intProperty(*bruno, u"vidContainer"_s, u"tileCount"_s), 1);
    // The rebuilt attendee list holds each participant once.
    EXPECT_FALSE(bruno->property(u"attendeeRow_1/labelDisplay"_s, u"text"_s).isUndefined());
    // Rows count from 0, so two participants fill rows 0 and 1, and a row 2 would be a duplicate.
    EXPECT_TRUE(bruno->property(u"attendeeRow_2/labelDisplay"_s, u"text"_s).isUndefined());
    // One set of meeting managers for each connection, however the line's speed is measured.
    EXPECT_EQ(ada->log().count("Velmora onConnectSuccess"), 2);
}

TEST(Webcams, WhatFfmpegPublishesInEitherCodecShowsInATile)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto bruno = joinWithCamera(meeting, u"Bruno"_s);
    for (const QString &codec : {u"flv"_s, u"libx264"_s}) {
        SCOPED_TRACE(codec.toStdString());
        // A participant takes her own seat and publishes on it what ffmpeg encodes.
        const QString number = codec == u"flv" ? u"7001"_s : u"7002"_s;
        // The number is both the participant's id and part of the seat's name: 7001 gives
        // vidConf7001_mc.
        const QString seat = u"vidConf"_s + number + u"_mc"_s;
        RtmpTestPeer holder;
        ASSERT_TRUE(holder.join(meeting.service().rtmpPort(), u"Fern"_s, u"VelmoraV1/demo/1"_s, number.toDouble()));
        const quint32 stream = holder.createStream();
        ASSERT_NE(stream, 0u);
        holder.notify(u"publish"_s, {seat, u"live"_s}, stream);
        ASSERT_TRUE(holder.awaitStatus(stream, u"NetStream.Publish.Start"_s));
        QProcess ffmpeg;
        // Declared after the peer and the process, so it is destroyed before them and also
        // disconnects in time when an ASSERT leaves the test early.
        FlvRelay relay(ffmpeg, holder, stream);
        QStringList args{u"-hide_banner"_s,
                         u"-loglevel"_s,
                         u"error"_s,
                         u"-re"_s,
                         u"-f"_s,
                         u"lavfi"_s,
                         u"-i"_s,
                         u"testsrc=size=320x240:rate=15"_s,
                         u"-t"_s,
                         u"30"_s,
                         u"-c:v"_s,
                         codec};
        // The test source is RGB, which x264 would otherwise encode with full 4:4:4 colour. At 15
        // pictures a second, -g 15 gives a key frame at least once a second, so a viewer who joins
        // midway soon has one to start from.
        if (codec == u"libx264")
            args << u"-tune"_s << u"zerolatency"_s << u"-pix_fmt"_s << u"yuv420p"_s << u"-g"_s << u"15"_s;
        args << u"-f"_s << u"flv"_s << u"pipe:1"_s;
        ffmpeg.start(u"ffmpeg"_s, args);
        ASSERT_TRUE(ffmpeg.waitForStarted());
        const double id = holder.call(u"FCAVPresence."_s + seat + u".startPublish"_s,
                                      {amf::Value(seat), amf::Value(true), amf::Value(false), amf::Value(QString())});
        const auto answer = holder.awaitResult(id);
        // The service's verdict is the last argument of the answer. The size is checked first
        // because back() on an empty list is undefined.
        ASSERT_TRUE(answer && answer->arguments.size() > 0 && answer->arguments.back().toBool());

        EXPECT_EQ(seatShownBy(*bruno), seat);
        // This size differs from the 324x243 that the clients publish, so it identifies ffmpeg's
        // picture.
        EXPECT_TRUE(bruno->waitForProperty(u"webcamTile"_s, u"pictureSize"_s, u"320x240"_s, 20000))
            << bruno->property(u"webcamTile"_s, u"pictureSize"_s).toString().toStdString();
        if (hasX()) {
            const QImage before = grab(*bruno, u"webcams-ffmpeg-"_s + codec);
            QThread::msleep(700);
            EXPECT_NE(before, grab(*bruno, u"webcams-ffmpeg-"_s + codec + u"-later"_s));
        }
        holder.call(u"FCAVPresence."_s + seat + u".stopPublish"_s);
        // The tile must go before the next codec's pass, where seatShownBy would otherwise find
        // this seat again.
        EXPECT_TRUE(bruno->waitForVisible(u"webcamTile"_s, 15000, false));
        ffmpeg.kill();
        ffmpeg.waitForFinished();
    }
}

TEST(Webcams, TheSeventhBroadcasterIsToldThatSixAreOnAir)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    // Keeps the six peers connected, and so in their seats, until the test ends.
    std::vector<std::unique_ptr<RtmpTestPeer>> six;
    for (int i = 0; i < 6; ++i) {
        auto peer = std::make_unique<RtmpTestPeer>();
        // Each guest takes the seat of their own id.
        ASSERT_TRUE(peer->join(meeting.service().rtmpPort(), u"Guest %1"_s.arg(i), u"VelmoraV1/demo/1"_s, 8000 + i));
        const QString seat = u"vidConf%1_mc"_s.arg(8000 + i);
        // Claiming the seat is enough to count as on the air; the loop publishes no pictures. The
        // guests take vidConf8000_mc to vidConf8005_mc.
        const double id = peer->call(u"FCAVPresence."_s + seat + u".startPublish"_s,
                                     {amf::Value(seat), amf::Value(true), amf::Value(false), amf::Value(QString())});
        const auto answer = peer->awaitResult(id);
        ASSERT_TRUE(answer && answer->arguments.back().toBool());
        six.push_back(std::move(peer));
    }
    auto greta = joinWithCamera(meeting, u"Greta"_s);
    ASSERT_TRUE(greta->tap(u"btnWebcam"_s));
    ASSERT_TRUE(greta->waitForVisible(u"btnAllow"_s));
    ASSERT_TRUE(greta->tap(u"btnAllow"_s));
    greta->command({{u"cmd"_s, u"tapAt"_s}, {u"x"_s, 20}, {u"y"_s, 400}});
    ASSERT_TRUE(greta->waitForProperty(u"btnStartBroadcasting"_s, u"text"_s, u"I'm ready! Broadcast my webcam!"_s));
    ASSERT_TRUE(greta->tap(u"btnStartBroadcasting"_s));
    ASSERT_TRUE(greta->waitForVisible(u"customAlert"_s, 15000)) << greta->log().toStdString();
    EXPECT_EQ(greta->property(u"message"_s, u"text"_s).toString(),
              u"Only 6 people can share their mic and webcam at once.");
    greta->screenshot(u"webcams-seventh"_s);
}

} // namespace
