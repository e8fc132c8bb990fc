// A recorded-stream element against a scripted server: what it asks for,
// what of the media it hands on, and when.

#include "platform/composition/StreamElement.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaSink.h"
#include "platform/composition/Player.h"
#include "platform/rtmp/Connection.h"

#include "FakeElement.h"
#include "ManualScheduler.h"
#include "QtPrinters.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace composition;
using amf::Value;
using testing_support::ServerPeer;
using testing_support::waitUntil;
using State = Player::PlayState;
namespace Type = rtmp::MessageType;

namespace {

// Writes pictures, sound and jumps into a single log of short strings, so that one comparison
// checks their order as well as their times and whether they were shown.
class RecordingSink : public QObject, public MediaSink
{
public:
    void video(qint64 ms, const QByteArray &, bool present) override
    {
        log.push_back(u"v%1%2"_s.arg(ms).arg(present ? u"" : u"-"));
    }
    void audio(qint64 ms, const QByteArray &, bool present) override
    {
        log.push_back(u"a%1%2"_s.arg(ms).arg(present ? u"" : u"-"));
    }
    void discontinuity() override { log.push_back(u"|"_s); }

    std::vector<QString> log; // "v1100": shown; "v1000-": decoded only; "|": a jump
};

// Two kinds of time meet here. Messages to and from the peer travel in real time and have to be
// awaited, while the player's clock and the load timeout move only with scheduler.advance().
class StreamElementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.setProxyType(rtmp::Connection::ProxyType::None);
        connection.connectTo(peer.url());
        ASSERT_TRUE(waitUntil([this] { return connection.connected(); }));
    }

    // The next call, which must be `method` with these arguments.
    void expect(const QString &method, const std::vector<Value> &arguments)
    {
        const auto call = peer.expectCall(method);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(call) << method.toStdString();
        EXPECT_EQ(call->arguments, arguments) << method.toStdString();
        // Kept for the messages injected next, so that they go to the stream that made this call.
        streamId = peer.received().back().streamId;
    }

    void video(quint32 ms) { peer.inject({Type::Video, streamId, ms, 0, QByteArray::fromHex("1700")}); }
    void audio(quint32 ms) { peer.inject({Type::Audio, streamId, ms, 0, QByteArray::fromHex("af01")}); }
    void metaData(double seconds)
    {
        peer.inject(rtmp::encodeData(
            {u"onMetaData"_s, {Value::object({{u"duration"_s, Value(seconds)}, {u"videocodecid"_s, Value(2)}})}},
            rtmp::ValueEncoding::Amf0,
            streamId));
    }
    // Waits for at least this many entries. With a short limit it also serves to show that nothing
    // more arrives, in which case false is the wanted result.
    bool logReaches(std::size_t size, int ms = 3000)
    {
        return waitUntil([&] { return sink.log.size() >= size; }, ms);
    }

    // Declared before the connection, which is constructed with it and must not outlive it.
    testing_support::ManualScheduler scheduler;
    rtmp::Connection connection{scheduler};
    ServerPeer peer;
    RecordingSink sink;
    quint32 streamId = 0;
};

TEST_F(StreamElementTest, AfterAPlayOrSeekWhatIsTimedBeforeItIsDecodedButNotShown)
{
    // serial[gap 1000, the clip from 100 ms on]
    auto clip = std::make_unique<StreamElement>(connection, u"clip"_s, 100);
    // Borrowed: the clip moves into the serial and then into the player, which keeps it alive for
    // the rest of the test.
    StreamElement *element = clip.get();
    element->setSink(&sink, &sink);
    auto serial = std::make_unique<SerialElement>();
    serial->append(std::make_unique<GapElement>(1000));
    serial->append(std::move(clip));
    Player player(scheduler, std::move(serial));

    // The clip begins at 100 in the stream, so stream time is player time - 1000 + 100 throughout
    // this test.
    expect(u"play"_s, {Value(u"clip"_s), Value(100)});
    peer.injectStatus(streamId, u"NetStream.Play.Start"_s);
    // 3.1 s of recording less the 100 ms skipped leaves the 3000 expected below.
    metaData(3.1);
    expect(u"pause"_s, {Value(true), Value(100)}); // loaded: it waits where the clip starts
    video(150);                                    // sent before the pause took effect
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Ready; }));
    EXPECT_EQ(player.duration(), 1000 + 3000);
    EXPECT_TRUE(element->has(Capability::Visual));

    ASSERT_TRUE(player.seek(2000));
    ASSERT_TRUE(player.play());
    // Buffering, because no media for the new position has come yet.
    EXPECT_EQ(player.playState(), State::Buffering);
    // 2000 - 1000 + 100.
    expect(u"seek"_s, {Value(1100)});
    expect(u"pause"_s, {Value(false), Value(1100)});
    // Arrives ahead of the seek's notice, so it belongs to the old position and must leave no
    // trace in the log.
    video(300); // from before the jump
    peer.injectStatus(streamId, u"NetStream.Seek.Notify"_s);
    peer.injectStatus(streamId, u"NetStream.Unpause.Notify"_s);
    video(1000); // the keyframe before the target
    audio(1080);
    video(1100);
    audio(1150);
    video(1200);
    ASSERT_TRUE(logReaches(4));
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Playing; }));
    // The target is 1100: the two messages timed before it are handed on for decoding only, and
    // the picture at exactly 1100 is shown.
    EXPECT_EQ(sink.log, (std::vector<QString>{u"|"_s, u"v1000-"_s, u"a1080-"_s, u"v1100"_s}));

    // The rest waits for the clock.
    scheduler.advance(40);
    EXPECT_EQ(sink.log.size(), 4u);
    scheduler.advance(80);
    EXPECT_EQ(sink.log, (std::vector<QString>{u"|"_s, u"v1000-"_s, u"a1080-"_s, u"v1100"_s, u"a1150"_s, u"v1200"_s}));

    // Back, while playing.
    sink.log.clear();
    ASSERT_TRUE(player.seek(1500));
    expect(u"seek"_s, {Value(600)});
    // This picture and the end-of-stream message after it still belong to the old position, so
    // neither may end or disturb the playback that follows the seek.
    video(1300);
    peer.inject(rtmp::UserControl::encode({rtmp::UserControl::StreamEof, streamId, {}}));
    peer.injectStatus(streamId, u"NetStream.Seek.Notify"_s);
    video(500);
    video(600);
    ASSERT_TRUE(logReaches(3));
    EXPECT_EQ(sink.log, (std::vector<QString>{u"|"_s, u"v500-"_s, u"v600"_s}));

    // Past its end the stream is paused, and whatever still comes is not shown.
    ASSERT_TRUE(player.seek(4000));
    expect(u"pause"_s, {Value(true), Value(3100)});
    video(700);
    // Passes by timing out: 300 ms of real time go by without a fourth entry.
    EXPECT_FALSE(logReaches(4, 300));
}

TEST_F(StreamElementTest, AMissingStreamKeepsItsTimeAsAGap)
{
    auto serial = std::make_unique<SerialElement>();
    // The last argument is the recorded length, which stands in when the server cannot supply the
    // stream.
    serial->append(std::make_unique<StreamElement>(connection, u"gone"_s, 0, 1500));
    auto after = std::make_unique<testing_support::FakeElement>(1000);
    testing_support::FakeElement *next = after.get();
    serial->append(std::move(after));
    Player player(scheduler, std::move(serial));
    EXPECT_EQ(player.playState(), State::Loading);

    expect(u"play"_s, {Value(u"gone"_s), Value(0)});
    peer.injectStatus(streamId, u"NetStream.Play.StreamNotFound"_s, u"error"_s);
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Ready; }));
    // The element was moved into the serial, so it is fetched back through the player. The
    // static_cast holds because the root is the SerialElement passed in above.
    auto *gone = qobject_cast<StreamElement *>(static_cast<SerialElement &>(player.root()).children()[0].get());
    EXPECT_EQ(gone->loadState(), LoadState::PlaybackError);
    EXPECT_EQ(gone->failure(), u"NetStream.Play.StreamNotFound"_s);
    // The 1500 given for the missing stream plus the 1000 of the leaf after it.
    EXPECT_EQ(player.duration(), 2500);

    ASSERT_TRUE(player.play());
    scheduler.advance(1600);
    EXPECT_EQ(player.playState(), State::Playing);
    // 1600 less the 1500 the missing stream keeps.
    EXPECT_EQ(next->at, 100); // in step with the recording, not pulled forward

    // The server's stream is given back.
    expect(u"deleteStream"_s, {Value(double(streamId))});

    // Without a given length there is nothing to keep.
    StreamElement unknown(connection, u"gone2"_s, 0);
    // No player owns this element, so the test has to start the load itself.
    unknown.load();
    expect(u"play"_s, {Value(u"gone2"_s), Value(0)});
    peer.injectStatus(streamId, u"NetStream.Play.StreamNotFound"_s, u"error"_s);
    ASSERT_TRUE(waitUntil([&] { return unknown.loadState() == LoadState::PlaybackError; }));
    EXPECT_EQ(unknown.duration(), 0);
}

TEST_F(StreamElementTest, AServerThatNeverAnswersOrGoesAwayHoldsNothingForEver)
{
    StreamElement silent(connection, u"stalled"_s, 0, 2000);
    std::vector<MediaError::Id> errors;
    QObject::connect(
        &silent, &StreamElement::mediaError, &silent, [&](const MediaError &e) { errors.push_back(e.errorID); });
    silent.load();
    expect(u"play"_s, {Value(u"stalled"_s), Value(0)});
    // Checks both sides of the limit: still loading 1 ms before it, failed exactly on it.
    scheduler.advance(StreamElement::kLoadTimeoutMs - 1);
    EXPECT_EQ(silent.loadState(), LoadState::Loading);
    scheduler.advance(1);
    EXPECT_EQ(silent.loadState(), LoadState::PlaybackError);
    EXPECT_EQ(silent.duration(), 2000); // its time stays, as a gap's
    EXPECT_EQ(errors, std::vector{MediaError::PlayFailed});
    // The argument is built before expect() replaces streamId, so it names the stream of the play
    // call above.
    expect(u"deleteStream"_s, {Value(double(streamId))});

    // A stream that was playing when the server went: the clock runs on over the rest of it.
    auto serial = std::make_unique<SerialElement>();
    serial->append(std::make_unique<StreamElement>(connection, u"going"_s, 0, 3000));
    Player player(scheduler, std::move(serial));
    auto *going = qobject_cast<StreamElement *>(static_cast<SerialElement &>(player.root()).children()[0].get());
    QObject::connect(
        going, &StreamElement::mediaError, going, [&](const MediaError &e) { errors.push_back(e.errorID); });
    expect(u"play"_s, {Value(u"going"_s), Value(0)});
    peer.injectStatus(streamId, u"NetStream.Play.Start"_s);
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Ready; }));
    ASSERT_TRUE(player.play());
    scheduler.advance(100);
    ASSERT_EQ(player.playState(), State::Buffering); // waiting for the first media
    peer.drop();
    // The first entry is the load timeout from above, the second this lost connection.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors.back(), MediaError::ConnectionLost);
    // The clock was held at no more than 100, so 3000 is enough to reach the end from there, and
    // the time stops at the given length.
    scheduler.advance(3000);
    EXPECT_EQ(player.currentTime(), 3000);
    EXPECT_EQ(player.playState(), State::Ready); // at the end
}

} // namespace
