// Live streams between real clients: players that come before or after the
// publisher, what a late one gets first, and receiveAudio/receiveVideo.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include "platform/rtmp/Protocol.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;

namespace {

// Builds a message by hand so that a test picks type, stream and time itself. The payload is taken
// by value and moved in, so the shared constants below stay intact for later comparison.
rtmp::Message media(quint8 type, quint32 streamId, quint32 time, QByteArray payload)
{
    return rtmp::Message{type, streamId, time, 0, std::move(payload)};
}

// AVC: a key frame's configuration record, then frames; AAC likewise.
const QByteArray kVideoConfig = QByteArray::fromHex("1700000000014d401fffe1");
const QByteArray kVideoFrame = QByteArray::fromHex("2701000000aabbccdd");
const QByteArray kAudioConfig = QByteArray::fromHex("af001210");
const QByteArray kAudioFrame = QByteArray::fromHex("af01deadbeef");

// The type is captured by value, so the returned predicate stays valid after this call and can be
// handed straight to await().
auto ofType(quint8 type)
{
    return [type](const rtmp::Message &m) { return m.type == type; };
}

// Matches a data message only once it decodes and its name is exactly onMetaData. A message that
// still carried the @setDataFrame prefix as its name would be passed over.
auto metadata()
{
    return [](const rtmp::Message &m) {
        const auto data = m.type == rtmp::MessageType::Data ? rtmp::decodeData(m) : std::nullopt;
        return data && data->name == u"onMetaData";
    };
}

// Each test gets a new fixture, and so its own service process with no streams left over from
// another test. The peers are declared after the service and are therefore destroyed before it.
class RelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port is asked for only after a successful start. A fatal failure here keeps the test
        // body from running, so the tests can take three joined clients for granted.
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        ASSERT_TRUE(presenter.join(service.rtmpPort(), u"Pat"_s));
        ASSERT_TRUE(early.join(service.rtmpPort(), u"Eve"_s));
        ASSERT_TRUE(late.join(service.rtmpPort(), u"Lou"_s));
    }

    // Needs no publisher: the Start status is expected even when nobody publishes the name yet.
    // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    quint32 play(RtmpTestPeer &peer)
    {
        const quint32 stream = peer.createStream();
        peer.notify(u"play"_s, {u"cam"_s, -2000.0}, stream);
        EXPECT_TRUE(peer.awaitStatus(stream, u"NetStream.Play.Start"_s));
        return stream;
    }

    ServiceProcess service;
    RtmpTestPeer presenter;
    RtmpTestPeer early;
    RtmpTestPeer late;
};

TEST_F(RelayTest, PlayersGetThePublishersMediaAndLateOnesTheConfigurationFirst)
{
    // Playing before the publish is what makes this the early player: it must later be told of the
    // publisher by PublishNotify.
    const quint32 earlyStream = play(early);

    const quint32 out = presenter.createStream();
    // The returned call id is dropped, since the outcome of a publish is read from onStatus on the
    // stream.
    presenter.call(u"publish"_s, {u"cam"_s, u"live"_s}, out);
    ASSERT_TRUE(presenter.awaitStatus(out, u"NetStream.Publish.Start"_s));
    EXPECT_TRUE(early.awaitStatus(earlyStream, u"NetStream.Play.PublishNotify"_s));

    presenter.send(rtmp::encodeData({u"@setDataFrame"_s, {u"onMetaData"_s, amf::Value::object({{u"width"_s, 320.0}})}},
                                    rtmp::ValueEncoding::Amf0,
                                    out));
    presenter.send(media(rtmp::MessageType::Video, out, 0, kVideoConfig));
    presenter.send(media(rtmp::MessageType::Audio, out, 0, kAudioConfig));
    presenter.send(media(rtmp::MessageType::Video, out, 40, kVideoFrame));
    presenter.send(media(rtmp::MessageType::Audio, out, 40, kAudioFrame));

    // The early player hears everything, in order, the metadata without its prefix.
    const auto meta = early.await(metadata());
    ASSERT_TRUE(meta);
    const auto data = rtmp::decodeData(*meta);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, u"onMetaData"_s);
    EXPECT_EQ(data->arguments.at(0)[u"width"].toNumber(), 320);
    // The predicate takes sound and pictures alike, so each wait yields the oldest of either kind.
    // Waiting for one type at a time would not notice if audio and video had changed places.
    for (const QByteArray &expected : {kVideoConfig, kAudioConfig, kVideoFrame, kAudioFrame}) {
        const auto m = early.await([](const rtmp::Message &m) {
            return m.type == rtmp::MessageType::Audio || m.type == rtmp::MessageType::Video;
        });
        ASSERT_TRUE(m);
        EXPECT_EQ(m->payload, expected);
        // Relayed media carries the player's own stream id, not the publisher's.
        EXPECT_EQ(m->streamId, earlyStream);
    }

    // The late one starts with the metadata and both configurations, then goes live.
    const quint32 lateStream = play(late);
    ASSERT_TRUE(late.await(metadata()));
    // The first picture and the first sound to arrive must be the configurations, although the
    // frames of time 40 were sent before this player came.
    const auto video = late.await(ofType(rtmp::MessageType::Video));
    const auto audio = late.await(ofType(rtmp::MessageType::Audio));
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->payload, kVideoConfig);
    EXPECT_EQ(audio->payload, kAudioConfig);
    EXPECT_EQ(video->streamId, lateStream);

    // Without video the late player gets only the sound.
    late.notify(u"receiveVideo"_s, {false}, lateStream);
    // The notify above has id 0 and gets no answer, and the presenter's media travels over another
    // connection. Without this round trip the frame of time 80 could reach the service before the
    // switch does.
    const double fence = late.call(u"createStream"_s); // answered after receiveVideo took effect
    ASSERT_TRUE(late.awaitResult(fence));
    presenter.send(media(rtmp::MessageType::Video, out, 80, kVideoFrame));
    presenter.send(media(rtmp::MessageType::Audio, out, 80, kAudioFrame));
    const auto sound = late.await(ofType(rtmp::MessageType::Audio));
    ASSERT_TRUE(sound);
    // Had the sound of time 40 been replayed to the late player, it would be older in the inbox
    // and this would read 40.
    EXPECT_EQ(sound->timestamp, 80u);
    // The picture was sent before the sound that has just arrived, so a short wait is enough to
    // show that it was held back.
    EXPECT_FALSE(late.await(ofType(rtmp::MessageType::Video), 200));
    // The switch belongs to one player: the other still gets the picture of time 80.
    EXPECT_TRUE(
        early.await([](const rtmp::Message &m) { return m.type == rtmp::MessageType::Video && m.timestamp == 80; }));

    presenter.notify(u"closeStream"_s, {}, out);
    EXPECT_TRUE(presenter.awaitStatus(out, u"NetStream.Unpublish.Success"_s));
    EXPECT_TRUE(early.awaitStatus(earlyStream, u"NetStream.Play.UnpublishNotify"_s));
    EXPECT_TRUE(late.awaitStatus(lateStream, u"NetStream.Play.UnpublishNotify"_s));
}

// A webcam sends a key frame only every several seconds: a late player gets
// the pictures since the last one at once, and then the live ones.
TEST_F(RelayTest, ALatePlayerStartsAtTheLastKeyFrame)
{
    const QByteArray key = QByteArray::fromHex("12000084");   // Sorenson H.263 key frame
    const QByteArray inter = QByteArray::fromHex("22000086"); // and an inter frame
    const quint32 out = presenter.createStream();
    presenter.call(u"publish"_s, {u"cam"_s, u"live"_s}, out);
    ASSERT_TRUE(presenter.awaitStatus(out, u"NetStream.Publish.Start"_s));
    presenter.send(media(rtmp::MessageType::Video, out, 0, inter)); // nothing to build on yet
    play(early);
    // A lone inter frame must not be handed to a new player, as it cannot be decoded without the
    // key frame before it.
    EXPECT_FALSE(early.await(ofType(rtmp::MessageType::Video), 200));

    // Gives a key frame at 40, an inter frame at 80, a key frame at 120 and an inter frame at 160.
    for (quint32 time : {40u, 80u, 120u, 160u})
        presenter.send(media(rtmp::MessageType::Video, out, time, time == 40 || time == 120 ? key : inter));
    // Once the early player has the frame of time 160, the service has taken in all four. Without
    // this wait the late player could join halfway and see a different start.
    ASSERT_TRUE(
        early.await([](const rtmp::Message &m) { return m.type == rtmp::MessageType::Video && m.timestamp == 160; }));
    const quint32 lateStream = play(late);
    // The last key frame is the one at 120, so 120 and 160 are due. If the frames of 40 and 80
    // were replayed too, the first wait would return 40.
    for (quint32 expected : {120u, 160u}) {
        const auto picture = late.await(ofType(rtmp::MessageType::Video));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->timestamp, expected);
        EXPECT_EQ(picture->streamId, lateStream);
    }
    presenter.send(media(rtmp::MessageType::Video, out, 200, inter));
    const auto live = late.await(ofType(rtmp::MessageType::Video));
    ASSERT_TRUE(live);
    // A second copy of the frame at 160 would be found before the live one and fail here.
    EXPECT_EQ(live->timestamp, 200u);
}

TEST_F(RelayTest, OneNameHasOnePublisherAndItIsFreedWhenThePublisherLeaves)
{
    const quint32 first = presenter.createStream();
    presenter.call(u"publish"_s, {u"cam"_s, u"live"_s}, first);
    ASSERT_TRUE(presenter.awaitStatus(first, u"NetStream.Publish.Start"_s));
    const quint32 viewerStream = play(early);

    // Another client tries the taken name. The refusal leaves its stream usable, and the same
    // stream publishes successfully further down.
    const quint32 second = late.createStream();
    late.call(u"publish"_s, {u"cam"_s, u"live"_s}, second);
    EXPECT_TRUE(late.awaitStatus(second, u"NetStream.Publish.BadName"_s));

    // Media on a stream that does not publish goes nowhere.
    late.send(media(rtmp::MessageType::Video, second, 0, kVideoFrame));

    // The stream to delete is named in the argument. Id 0 means no answer comes, so the effect is
    // observed through the viewer.
    presenter.send(
        rtmp::encodeCommand({u"deleteStream"_s, 0, amf::Value::null(), {double(first)}}, rtmp::ValueEncoding::Amf0));
    // This wait also orders the two clients: over separate connections, the next publish could
    // otherwise overtake the deletion and be refused.
    EXPECT_TRUE(early.awaitStatus(viewerStream, u"NetStream.Play.UnpublishNotify"_s));
    late.call(u"publish"_s, {u"cam"_s, u"live"_s}, second);
    EXPECT_TRUE(late.awaitStatus(second, u"NetStream.Publish.Start"_s));
    EXPECT_TRUE(early.awaitStatus(viewerStream, u"NetStream.Play.PublishNotify"_s));
    // The only video sent in this test is the one on the refused stream, so any picture found here
    // would be that one.
    EXPECT_FALSE(early.await(ofType(rtmp::MessageType::Video), 100));
}

// A participant's webcam stream goes out under their own seat only; other
// names stay open to whoever publishes them first.
TEST_F(RelayTest, OnlyTheSeatsOwnerPublishesItsStream)
{
    RtmpTestPeer owner;
    ASSERT_TRUE(owner.join(service.rtmpPort(), u"Oda"_s));
    // The server tells each client its id in this call, as the last argument. The seat's stream
    // name is built from it.
    const auto given = owner.awaitCall(u"ncClientUniqueID"_s);
    ASSERT_TRUE(given && !given->arguments.empty());
    const QString id = amf::Value(given->arguments.back().toNumber()).toString();
    // With an id that reads 5, the seat's name is vidConf5_mc.
    const QString seat = u"vidConf"_s + id + u"_mc"_s;

    struct Case
    {
        QString name;
        bool byOwner;
        const char *expected;
    };
    // A prefix, a file ending or a query does not turn a seat into another name, so those
    // spellings are refused to others. The extra underscore in vidConf_5_mc does make a different
    // name, which is open to anyone.
    const Case cases[] = {
        {seat, false, "NetStream.Publish.BadName"},
        {u"mp4:"_s + seat, false, "NetStream.Publish.BadName"},
        {u"mp4:"_s + seat + u".mp4"_s, false, "NetStream.Publish.BadName"},
        {seat + u"?extra=1"_s, false, "NetStream.Publish.BadName"},
        {seat, true, "NetStream.Publish.Start"},
        {u"mp4:"_s + seat + u".mp4"_s, true, "NetStream.Publish.Start"},
        {u"vidConf_"_s + id + u"_mc"_s, false, "NetStream.Publish.Start"},
        {u"Sharing77_2"_s, false, "NetStream.Publish.Start"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.byOwner ? " by its owner" : " by another"));
        RtmpTestPeer &who = c.byOwner ? owner : presenter;
        const quint32 out = who.createStream();
        who.call(u"publish"_s, {c.name, u"live"_s}, out);
        // Takes whatever status comes first on this stream instead of waiting for the expected
        // code. A wrong code then shows up at once as a mismatch, not as a timeout.
        const auto status = who.await([out](const rtmp::Message &m) {
            const auto command = m.streamId == out ? rtmp::decodeCommand(m) : std::nullopt;
            return command && command->name == u"onStatus";
        });
        ASSERT_TRUE(status);
        const auto command = rtmp::decodeCommand(*status);
        ASSERT_TRUE(command && !command->arguments.empty());
        EXPECT_EQ(command->arguments.back()[u"code"].toString(), QString::fromLatin1(c.expected));
        // Lets the name go before the next case. The owner publishes one seat under two spellings
        // in a row, and both requests travel over the same connection, so the close is sent first.
        who.notify(u"closeStream"_s, {}, out);
    }
}

} // namespace
