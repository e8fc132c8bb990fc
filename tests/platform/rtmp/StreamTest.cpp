/*
 * Plays, controls and publishes streams over a real local connection, with a scripted server peer
 * on the other side. A stream gets its id from the server after it is constructed, so calls made
 * right away are held back and sent in order once the id is known. The tests compare what the peer
 * received with the calls made, and inject server messages to see which signals they become. The
 * last one covers a connection that is already closed, where no id can arrive.
 */
#include "platform/rtmp/Stream.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"

#include "QtPrinters.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using rtmp::Stream;
using testing_support::ServerPeer;
using testing_support::waitUntil;
namespace Type = rtmp::MessageType;

namespace {

class StreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.setProxyType(rtmp::Connection::ProxyType::None);
        connection.connectTo(peer.url());
        ASSERT_TRUE(waitUntil([this] { return connection.connected(); }));
    }

    device::QtScheduler scheduler;
    rtmp::Connection connection{scheduler};
    ServerPeer peer;
};

} // namespace

TEST_F(StreamTest, PlayReportsStatusEventsMediaAndData)
{
    Stream stream(connection);
    // One log for all five signals, so the order between different kinds is checked too.
    std::vector<QString> log;
    QObject::connect(&stream, &Stream::status, [&](const Value &info) { log.push_back(info[u"code"].toString()); });
    QObject::connect(&stream, &Stream::streamEvent, [&](quint16 e) { log.push_back(u"event %1"_s.arg(e)); });
    QObject::connect(&stream, &Stream::data, [&](const QString &name, const std::vector<Value> &args, quint32) {
        log.push_back(name + u' ' + (args.empty() ? QString() : args[0][u"width"].toString()));
    });
    QObject::connect(&stream, &Stream::video, [&](quint32 t, const QByteArray &b) {
        log.push_back(u"video %1 "_s.arg(t) + QString::fromLatin1(b.toHex()));
    });
    QObject::connect(&stream, &Stream::audio, [&](quint32 t, const QByteArray &b) {
        log.push_back(u"audio %1 "_s.arg(t) + QString::fromLatin1(b.toHex()));
    });

    // This message names the stream it applies to, so like play it has to wait for the id.
    stream.setBufferTime(500);
    stream.play(u"live1"_s, Stream::kLiveOnly); // before the stream id is known: it waits
    const auto play = peer.expectCall(u"play"_s);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->arguments, (std::vector<Value>{Value(u"live1"_s), Value(-1000)}));
    ASSERT_TRUE(stream.isReady());
    const quint32 id = stream.id();
    // Play is the latest message at this point, and a stream's commands travel under its own id.
    EXPECT_EQ(peer.received().back().streamId, id);
    const auto buffer = std::find_if(peer.received().begin(), peer.received().end(), [](const rtmp::Message &m) {
        return m.type == Type::UserControl;
    });
    ASSERT_NE(buffer, peer.received().end());
    const auto event = rtmp::UserControl::decode(buffer->payload);
    EXPECT_EQ(event->event, rtmp::UserControl::SetBufferLength);
    EXPECT_EQ(event->value, id);
    EXPECT_EQ(event->extra, 500u);

    peer.inject(rtmp::UserControl::encode({rtmp::UserControl::StreamBegin, id, {}}));
    peer.injectStatus(id, u"NetStream.Play.Start"_s);
    peer.injectStatus(id + 1, u"NetStream.Play.Start"_s); // another stream's: not ours
    peer.inject(rtmp::encodeData(
        {u"onMetaData"_s, {Value::object({{u"width"_s, Value(324)}})}}, rtmp::ValueEncoding::Amf0, id));
    peer.inject({Type::Video, id, 40, 0, QByteArray::fromHex("1700")});
    // An aggregate packs several tagged messages with times of their own. The first, at 0x1388 =
    // 5000, is moved to the aggregate's timestamp 80; the second, at 0x13b0 = 5040, keeps its
    // distance of 40 and comes out at 120.
    peer.inject({Type::Aggregate,
                 id,
                 80,
                 0,
                 QByteArray::fromHex("08 000001 001388 00 000000 af 0000000c 09 000001 0013b0 00 000000 27 0000000c")});
    // This one arrives as data but is reported through the status signal, so the log holds its
    // code and no "onPlayStatus" entry.
    peer.inject(rtmp::encodeData({u"onPlayStatus"_s, {Value::object({{u"code"_s, u"NetStream.Play.Complete"_s}})}},
                                 rtmp::ValueEncoding::Amf0,
                                 id));
    peer.inject(rtmp::UserControl::encode({rtmp::UserControl::StreamEof, id, {}}));
    // The end-of-stream event is injected last and makes the eighth entry, so everything before it
    // has been logged as well.
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 8; }));
    const std::vector<QString> expected = {u"event 0"_s,
                                           u"NetStream.Play.Start"_s,
                                           u"onMetaData 324"_s,
                                           u"video 40 1700"_s,
                                           u"audio 80 af"_s,
                                           u"video 120 27"_s,
                                           u"NetStream.Play.Complete"_s,
                                           u"event 1"_s};
    EXPECT_EQ(log, expected);
}

TEST_F(StreamTest, StreamCommandsKeepTheirScalarsInAmf0)
{
    Stream stream(connection);
    // With the id already known, the commands below go out directly; the other tests cover those
    // that wait.
    ASSERT_TRUE(waitUntil([&] { return stream.isReady(); }));
    stream.play(u"mp4:rec.mp4"_s, 0, 5000);
    stream.seek(1500);
    stream.pause(true, 2000);
    stream.receiveAudio(false);
    stream.receiveVideo(true);
    stream.closeStream();
    const std::vector<std::pair<QString, std::vector<Value>>> expected = {
        {u"play"_s, {Value(u"mp4:rec.mp4"_s), Value(0), Value(5000)}},
        {u"seek"_s, {Value(1500)}},
        {u"pause"_s, {Value(true), Value(2000)}},
        {u"receiveAudio"_s, {Value(false)}},
        {u"receiveVideo"_s, {Value(true)}},
        {u"closeStream"_s, {}},
    };
    for (const auto &[name, arguments] : expected) {
        const auto command = peer.expectCall(name);
        ASSERT_TRUE(command);
        // Transaction id 0 marks a command that expects no result.
        EXPECT_EQ(command->transactionId, 0);
        EXPECT_EQ(command->arguments, arguments);
    }
    // Nothing behind an AMF3 switch: the bodies hold no 11 marker after the name.
    for (const rtmp::Message &m : peer.received()) {
        // The byte 0x11 switches a value to AMF3. The whole payload is searched, so the arguments
        // above must not contain that byte themselves: a stream name of 17 characters would, in
        // its length.
        if (m.type == Type::CommandAmf3 && m.streamId == stream.id()) {
            EXPECT_FALSE(m.payload.contains('\x11')) << m.payload.toHex().toStdString();
        }
    }
    stream.deleteStream();
    const auto deleted = peer.expectCall(u"deleteStream"_s);
    ASSERT_TRUE(deleted);
    // The id travels as an argument here, and id() must still return it after the deletion.
    EXPECT_EQ(deleted->arguments.at(0).toNumber(), stream.id());
}

TEST_F(StreamTest, PublishSendsMediaOnItsStream)
{
    Stream stream(connection);
    std::vector<QString> codes;
    QObject::connect(&stream, &Stream::status, [&](const Value &info) { codes.push_back(info[u"code"].toString()); });
    // Nothing has run the event loop yet, so this and the three calls after it wait for the id
    // together. The type defaults to "live", as the arguments below show.
    stream.publish(u"cam1"_s);
    stream.sendData(u"@setDataFrame"_s, {Value(u"onMetaData"_s), Value::object({{u"duration"_s, Value(0)}})});
    stream.sendVideo(0, QByteArray(9000, 'v'));
    stream.sendAudio(23, QByteArray::fromHex("af01"));
    const auto publish = peer.expectCall(u"publish"_s);
    ASSERT_TRUE(publish);
    EXPECT_EQ(publish->arguments, (std::vector<Value>{Value(u"cam1"_s), Value(u"live"_s)}));
    // The id can be used here because the publish command, which needed it, has already arrived.
    peer.injectStatus(stream.id(), u"NetStream.Publish.Start"_s);
    // A data message is matched by its name, just as a command is.
    ASSERT_TRUE(peer.expectCall(u"@setDataFrame"_s));
    const auto video = peer.expectMessage(Type::Video);
    const auto audio = peer.expectMessage(Type::Audio);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->payload, QByteArray(9000, 'v'));
    EXPECT_EQ(video->streamId, stream.id());
    EXPECT_EQ(audio->timestamp, 23u);
    ASSERT_TRUE(waitUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes.front(), u"NetStream.Publish.Start"_s);
}

TEST_F(StreamTest, AStreamOnAClosedConnectionReportsAFailure)
{
    connection.close();
    Stream stream(connection);
    std::vector<QString> codes;
    QObject::connect(&stream, &Stream::status, [&](const Value &info) { codes.push_back(info[u"code"].toString()); });
    // The failure is reported through the status signal, with a code of the connection rather than
    // of the stream, and exactly once.
    stream.play(u"x"_s);
    ASSERT_TRUE(waitUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<QString>{u"NetConnection.Call.Failed"_s});
    EXPECT_FALSE(stream.isReady());
}
