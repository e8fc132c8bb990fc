// The player over files that ffmpeg recorded, served by Debian's nginx: two
// clips with a gap between them, played, seeked forward and back, and run to
// the end on the real clock.

#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaSink.h"
#include "platform/composition/Player.h"
#include "platform/composition/StreamElement.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"

#include "NginxPeer.h"
#include "Wait.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace composition;
using testing_support::NginxPeer;
using testing_support::waitUntil;
using State = Player::PlayState;

namespace {

class ClipSink : public QObject, public MediaSink
{
public:
    struct Entry
    {
        int epoch; // which play or seek of the test it followed
        qint64 ms;
        bool video;
        bool present;
    };

    void video(qint64 ms, const QByteArray &, bool present) override { entries.push_back({epoch, ms, true, present}); }
    void audio(qint64 ms, const QByteArray &, bool present) override { entries.push_back({epoch, ms, false, present}); }

    // What was shown or heard after the test's step `of`.
    std::vector<Entry> presented(int of) const
    {
        std::vector<Entry> out;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(out), [of](const Entry &e) {
            return e.epoch == of && e.present;
        });
        return out;
    }
    qint64 earliestPresented(int of) const
    {
        const auto shown = presented(of);
        qint64 earliest = std::numeric_limits<qint64>::max();
        for (const Entry &e : shown)
            earliest = std::min(earliest, e.ms);
        return earliest;
    }

    int epoch = 0;
    std::vector<Entry> entries;
};

class RecordedStreams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString why = NginxPeer::missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
        record(u"a.flv"_s, u"testsrc"_s, 440);
        record(u"b.flv"_s, u"testsrc2"_s, 880);
    }

    // nginx gives every connection's streams the same id, so each stream has a connection of its own.
    rtmp::Connection &connection()
    {
        auto &connection = connections.emplace_back(std::make_unique<rtmp::Connection>(scheduler));
        connection->setProxyType(rtmp::Connection::ProxyType::None);
        connection->connectTo(QUrl(nginx.url(u"vod"_s)));
        EXPECT_TRUE(waitUntil([&] { return connection->connected(); }));
        return *connection;
    }

    // Two seconds of pictures and sound, a keyframe each second, with the index that seeking needs.
    void record(const QString &file, const QString &pictures, int tone)
    {
        ASSERT_TRUE(testing_support::runProgram(u"ffmpeg"_s,
                                                {u"-v"_s,
                                                 u"error"_s,
                                                 u"-y"_s,
                                                 u"-f"_s,
                                                 u"lavfi"_s,
                                                 u"-i"_s,
                                                 pictures + u"=size=324x243:rate=25:duration=2"_s,
                                                 u"-f"_s,
                                                 u"lavfi"_s,
                                                 u"-i"_s,
                                                 u"sine=frequency=%1:sample_rate=22050:duration=2"_s.arg(tone),
                                                 u"-c:v"_s,
                                                 u"flv"_s,
                                                 u"-g"_s,
                                                 u"25"_s,
                                                 u"-c:a"_s,
                                                 u"nellymoser"_s,
                                                 u"-ac"_s,
                                                 u"1"_s,
                                                 u"-flvflags"_s,
                                                 u"add_keyframe_index"_s,
                                                 nginx.mediaDir() + u'/' + file}));
    }

    void step(int epoch)
    {
        sinkA.epoch = epoch;
        sinkB.epoch = epoch;
    }

    NginxPeer nginx;
    device::QtScheduler scheduler;
    std::vector<std::unique_ptr<rtmp::Connection>> connections;
    ClipSink sinkA;
    ClipSink sinkB;
};

TEST_F(RecordedStreams, TwoClipsWithAGapPlaySeekBothWaysAndEnd)
{
    auto a = std::make_unique<StreamElement>(connection(), u"a.flv"_s, 0);
    auto b = std::make_unique<StreamElement>(connection(), u"b.flv"_s, 0);
    a->setSink(&sinkA, &sinkA);
    b->setSink(&sinkB, &sinkB);
    StreamElement *first = a.get();
    StreamElement *second = b.get();
    auto serial = std::make_unique<SerialElement>();
    serial->append(std::move(a));
    serial->append(std::make_unique<GapElement>(1000));
    serial->append(std::move(b));
    Player player(scheduler, std::move(serial));
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Ready; }, 10000));

    // The clips' lengths come from their metadata.
    EXPECT_NEAR(first->duration(), 2000, 100);
    EXPECT_NEAR(second->duration(), 2000, 100);
    EXPECT_EQ(player.duration(), first->duration() + 1000 + second->duration());
    EXPECT_TRUE(player.root().has(Capability::Visual));
    EXPECT_TRUE(player.root().has(Capability::Audio));
    EXPECT_TRUE(sinkA.entries.empty()); // loading shows nothing

    ASSERT_TRUE(player.play());
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() >= 1200; }, 10000));
    EXPECT_FALSE(sinkA.presented(0).empty());
    // Nothing is shown ahead of the clock.
    for (const auto &e : sinkA.presented(0))
        EXPECT_LE(e.ms, player.currentTime());
    EXPECT_TRUE(sinkB.entries.empty());

    // Forward, into the second clip: 500 ms into it.
    step(1);
    const qint64 forward = first->duration() + 1000 + 500;
    ASSERT_TRUE(player.seek(forward));
    EXPECT_EQ(player.currentTime(), forward);
    // nginx goes on from the next keyframe; whatever it sends is shown only as the clock reaches it.
    ASSERT_TRUE(waitUntil([&] { return !sinkB.presented(1).empty(); }, 10000));
    EXPECT_GE(sinkB.earliestPresented(1), 500);
    EXPECT_GE(player.currentTime() - first->duration() - 1000, sinkB.presented(1).back().ms);
    for (const auto &e : sinkA.presented(1))
        ADD_FAILURE() << "first clip after the seek: " << e.ms << (e.video ? " video" : " audio");

    // Back, into the first clip: 1000 ms into it; then on to the end through the gap.
    step(2);
    ASSERT_TRUE(player.seek(1000));
    EXPECT_LT(player.currentTime(), forward);
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() >= 1300; }, 10000));
    EXPECT_FALSE(sinkA.presented(2).empty());
    EXPECT_GE(sinkA.earliestPresented(2), 1000);

    int completions = 0;
    QObject::connect(&player, &Player::complete, [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }, 20000)) << player.currentTime();
    EXPECT_EQ(player.currentTime(), player.duration());
    EXPECT_EQ(player.playState(), State::Ready);
    // The second clip played again from its start once the gap had passed.
    const auto again = sinkB.presented(2);
    ASSERT_FALSE(again.empty());
    EXPECT_LT(sinkB.earliestPresented(2), 200);
}

TEST_F(RecordedStreams, AMissingFileLeavesTheNextClipAtItsRecordedTime)
{
    auto serial = std::make_unique<SerialElement>();
    serial->append(std::make_unique<StreamElement>(connection(), u"never-recorded.flv"_s, 0, 1500));
    auto b = std::make_unique<StreamElement>(connection(), u"b.flv"_s, 0);
    b->setSink(&sinkB, &sinkB);
    serial->append(std::move(b));
    Player player(scheduler, std::move(serial));
    ASSERT_TRUE(waitUntil([&] { return player.playState() == State::Ready; }, 10000));
    EXPECT_NEAR(player.duration(), 1500 + 2000, 100);

    ASSERT_TRUE(player.play());
    ASSERT_TRUE(waitUntil([&] { return !sinkB.presented(0).empty(); }, 10000));
    EXPECT_GE(player.currentTime(), 1500); // the clip waits for its own time
}

} // namespace
