// Decodes streams that FFmpeg made and compares the pictures with FFmpeg's own decode.

#include "MediaFixture.h"

#include "platform/media/VideoDecoder.h"

#include <QSignalSpy>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace media_test;
using namespace Qt::StringLiterals;

namespace {

// Indices into `tags` and `lumas` agree only when each tag holds a picture. An H.264 stream opens
// with a configuration tag, so there picture i sits in tag i + 1, and tests use `pictureMs`
// instead of the tag index.
struct Stream
{
    QList<FlvTag> tags;
    QList<QByteArray> lumas; // FFmpeg's decode, one luma plane a picture
    QList<qint64> pictureMs; // the times of the tags that hold pictures, in step with `lumas`
    QSize size;
};

// Codec 7 is H.264, whose second byte tells a picture (1) from a configuration (0) or an end of
// sequence (2); other codecs put a picture in every tag. The body must not be empty, which
// readFlvFile() ensures.
bool holdsPicture(const FlvTag &tag)
{
    const bool avc = (quint8(tag.body.at(0)) & 0x0f) == 7;
    return !avc || (tag.body.size() > 1 && tag.body.at(1) == 1);
}

class VideoDecoderTest : public ::testing::Test
{
protected:
    // A test picture of `size` at 15 frames a second, coded by `codec` with a key frame every ten.
    Stream make(const char *codec, QSize size, const QStringList &options = {})
    {
        // The name holds only codec and width, so a second call with the same pair overwrites the
        // first file.
        const QString name = dir.filePath(QString::fromLatin1(codec) + u"-%1.flv"_s.arg(size.width()));
        QStringList arguments{u"-v"_s,
                              u"error"_s,
                              u"-y"_s,
                              u"-f"_s,
                              u"lavfi"_s,
                              u"-i"_s,
                              u"testsrc=size=%1x%2:rate=15"_s.arg(size.width()).arg(size.height()),
                              u"-t"_s,
                              u"2"_s,
                              u"-c:v"_s,
                              QString::fromLatin1(codec),
                              u"-g"_s,
                              u"10"_s};
        arguments << options << u"-f"_s << u"flv"_s << name;
        Stream stream;
        stream.size = size;
        // On failure the lists stay empty, and the size assertions at the head of each test stop
        // it there.
        if (!run(u"ffmpeg"_s, arguments))
            return stream;
        QByteArray raw;
        run(u"ffmpeg"_s,
            {u"-v"_s, u"error"_s, u"-i"_s, name, u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-"_s},
            &raw);
        const qsizetype lumaSize = qsizetype(size.width()) * size.height();
        // Chroma planes are halved both ways and rounded up. A 320x240 picture takes 76800 bytes
        // of luma and twice 19200 of chroma, 115200 in all, and only the first 76800 are kept.
        const qsizetype frameSize = lumaSize + 2 * qsizetype((size.width() + 1) / 2) * ((size.height() + 1) / 2);
        for (qsizetype at = 0; at + frameSize <= raw.size(); at += frameSize)
            stream.lumas.append(raw.mid(at, lumaSize));
        stream.tags = readFlvFile(name, FlvTag::Video);
        for (const FlvTag &tag : std::as_const(stream.tags))
            if (holdsPicture(tag))
                stream.pictureMs.append(tag.ms);
        return stream;
    }

    // Feeds the half-open range from `from` up to but not including `to`; a negative `to` means
    // the end of the list.
    void feed(const QList<FlvTag> &tags, qsizetype from = 0, qsizetype to = -1)
    {
        for (qsizetype i = from; i < (to < 0 ? tags.size() : to); ++i)
            decoder.feed(tags.at(i).ms, tags.at(i).body);
    }

    // Waits for the picture of the tag at `ms` and returns how far it is from `expected`.
    double pictureDifferenceAt(qint64 ms, const QByteArray &expected)
    {
        // Frame times are in microseconds and tag times in milliseconds. The match is exact and
        // the sink holds just its latest frame, so ask for the last picture fed: an earlier one
        // may already have been replaced, and the wait would then run out and give 255.
        if (!waitFor([&] { return sink.videoFrame().startTime() == ms * 1000; }, 10000))
            return 255;
        return meanDifference(luma(sink.videoFrame()), expected);
    }

    QTemporaryDir dir;
    QVideoSink sink;
    // Declared after the sink so that it is destroyed first and never outlives the sink it draws
    // to.
    media::VideoDecoder decoder;
};

struct Codec
{
    const char *name;
    const char *encoder;
    QStringList options;
};

void PrintTo(const Codec &codec, std::ostream *os) { *os << codec.name; }

class Codecs : public VideoDecoderTest, public ::testing::WithParamInterface<Codec>
{};

TEST_P(Codecs, DecodeLikeFfmpeg)
{
    const Stream stream = make(GetParam().encoder, QSize(320, 240), GetParam().options);
    ASSERT_GE(stream.tags.size(), 30);
    // The comparison pairs times with planes by position, so one picture missing on either side
    // would compare the wrong ones.
    ASSERT_EQ(stream.lumas.size(), stream.pictureMs.size());
    // The spy is in place before the first tag, so it sees each size signal; a stream of constant
    // size must give exactly one.
    QSignalSpy sizes(&decoder, &media::VideoDecoder::pictureSizeChanged);
    decoder.setVideoSink(&sink);
    feed(stream.tags);
    EXPECT_LT(pictureDifferenceAt(stream.pictureMs.last(), stream.lumas.last()), 2.0);
    EXPECT_EQ(sink.videoFrame().size(), QSize(320, 240));
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes.first().first().toSize(), QSize(320, 240));
}

// The baseline profile has no B pictures, so H.264 pictures leave the decoder in tag order and tag
// times are display times. The names become part of the test names, where only letters, digits and
// underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Ffmpeg, Codecs,
    ::testing::Values(Codec{"SorensonH263", "flv", {}},
                      Codec{"H264Baseline", "libx264", {u"-profile:v"_s, u"baseline"_s, u"-pix_fmt"_s, u"yuv420p"_s}},
                      Codec{"ScreenVideo", "flashsv", {}}, Codec{"ScreenVideo2", "flashsv2", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// With a key frame every ten pictures, keys sit at tags 0, 10 and 20. Tags 3 to 9 must therefore
// show nothing, and the first picture shown afterwards may not be older than tag 10.
TEST_F(VideoDecoderTest, WaitsForAKeyFrame)
{
    const Stream stream = make("flv", QSize(320, 240));
    ASSERT_GE(stream.tags.size(), 21);
    decoder.setVideoSink(&sink);
    // Joining after the key frame: the inter pictures that follow have nothing to build on.
    feed(stream.tags, 3, 10);
    EXPECT_FALSE(waitFor([&] { return sink.videoFrame().isValid(); }, 300));
    QList<qint64> shown;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        shown.append(frame.startTime() / 1000);
    });
    feed(stream.tags, 10, 21);
    EXPECT_LT(pictureDifferenceAt(stream.tags.at(20).ms, stream.lumas.at(20)), 2.0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_GE(shown.first(), stream.tags.at(10).ms);
}

TEST_F(VideoDecoderTest, SkipsCorruptAndMalformedMessages)
{
    Stream stream = make("libx264", QSize(320, 240), {u"-profile:v"_s, u"baseline"_s, u"-pix_fmt"_s, u"yuv420p"_s});
    ASSERT_GE(stream.tags.size(), 30);
    decoder.setVideoSink(&sink);
    QByteArray &damaged = stream.tags[13].body;
    // Byte 9 lies past the five header bytes and the four-byte length of the first NAL unit, so
    // the message still looks well formed while its coded data is spoiled.
    for (qsizetype i = 9; i < damaged.size(); i += 3)
        damaged[i] = char(damaged.at(i) ^ 0x5a);
    // Seven bytes leave the five header bytes and only half of the four-byte NAL length.
    stream.tags[16].body.truncate(7);
    const QList<QByteArray> rubbish{QByteArray(),
                                    QByteArray("\x17", 1),
                                    QByteArray("\x17\x01\x00", 3),
                                    QByteArray("\x27\x01\x00\x00\x00\xff\xff\xff\xff", 9),
                                    QByteArray("\x12\x00\x00", 3),
                                    QByteArray("\x1f\x00", 2),
                                    QByteArray("\x15", 1)};
    // The malformed bodies land among the inter pictures after the damaged ones. Picture 20, a key
    // frame, comes later, so the stream can recover and its last picture must match again.
    for (const QByteArray &body : rubbish)
        stream.tags.insert(18, FlvTag{FlvTag::Video, stream.tags.at(17).ms, body});
    feed(stream.tags);
    EXPECT_LT(pictureDifferenceAt(stream.pictureMs.last(), stream.lumas.last()), 2.0);
}

TEST_F(VideoDecoderTest, FollowsACodecAndSizeChange)
{
    const Stream first = make("flv", QSize(320, 240));
    const Stream second =
        make("libx264", QSize(640, 360), {u"-profile:v"_s, u"baseline"_s, u"-pix_fmt"_s, u"yuv420p"_s});
    ASSERT_FALSE(first.tags.isEmpty());
    ASSERT_FALSE(second.tags.isEmpty());
    QSignalSpy sizes(&decoder, &media::VideoDecoder::pictureSizeChanged);
    decoder.setVideoSink(&sink);
    feed(first.tags);
    EXPECT_LT(pictureDifferenceAt(first.tags.last().ms, first.lumas.last()), 2.0);
    // The shift keeps times rising across the change and sets the second stream's last picture
    // apart from any in the first. If the first ends at 1933 ms, the second starts at 2033 ms.
    const qint64 offset = first.tags.last().ms + 100;
    QList<FlvTag> later = second.tags;
    for (FlvTag &tag : later)
        tag.ms += offset;
    feed(later);
    EXPECT_LT(pictureDifferenceAt(second.pictureMs.last() + offset, second.lumas.last()), 2.0);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes.at(0).first().toSize(), QSize(320, 240));
    EXPECT_EQ(sizes.at(1).first().toSize(), QSize(640, 360));
    EXPECT_EQ(decoder.pictureSize(), QSize(640, 360));
}

// Tags 5 to 9 are inter pictures of the stream that was reset, so nothing newer than tag 4 may
// appear until tag 10, the next key frame, is fed.
TEST_F(VideoDecoderTest, ResetWaitsForTheNextStream)
{
    const Stream stream = make("flv", QSize(320, 240));
    ASSERT_GE(stream.tags.size(), 30);
    decoder.setVideoSink(&sink);
    feed(stream.tags, 0, 5);
    ASSERT_LT(pictureDifferenceAt(stream.tags.at(4).ms, stream.lumas.at(4)), 2.0);
    decoder.reset();
    // After a reset the old stream's inter pictures are not continued.
    feed(stream.tags, 5, 10);
    EXPECT_FALSE(waitFor([&] { return sink.videoFrame().startTime() > stream.tags.at(4).ms * 1000; }, 300));
    feed(stream.tags, 10, 12);
    EXPECT_LT(pictureDifferenceAt(stream.tags.at(11).ms, stream.lumas.at(11)), 2.0);
}

TEST_F(VideoDecoderTest, Vp6)
{
    GTEST_SKIP() << "FFmpeg has a VP6 decoder but no encoder, so no VP6 stream can be made here";
}

} // namespace

TEST_F(VideoDecoderTest, APictureDecodedWhileTheStreamWasResetIsNeverShown)
{
    // Large pictures take the worker long enough that a reset often comes
    // while one of the old stream is half decoded.
    const Stream stream =
        make("libx264", QSize(1280, 720), {u"-profile:v"_s, u"baseline"_s, u"-pix_fmt"_s, u"yuv420p"_s});
    ASSERT_GE(stream.tags.size(), 20);
    decoder.setVideoSink(&sink);
    // Zero switches the stale check off while the old stream may still be shown; any other value
    // is the earliest time the new stream can have.
    qint64 newStreamFrom = 0;
    QList<qint64> staleShown;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        if (newStreamFrom && frame.startTime() / 1000 < newStreamFrom)
            staleShown.append(frame.startTime() / 1000);
    });
    // Each round has its own 200 seconds: the old stream starts at `offset` and the new one 100
    // seconds later. In round 1 these are 200000 and 300000 ms, so a picture's time alone tells
    // which stream it belongs to.
    qint64 offset = 0;
    for (int round = 0; round < 20; ++round) {
        QList<FlvTag> tags = stream.tags;
        for (FlvTag &tag : tags)
            tag.ms += offset;
        newStreamFrom = 0;
        feed(tags, 0, 20);
        // The worker is busy with the rest of the old stream when it is reset.
        ASSERT_TRUE(waitFor([&] { return sink.videoFrame().startTime() >= tags.at(1).ms * 1000; }, 10000));
        decoder.reset();
        // Set before the event loop runs again, so that a picture of the old stream delivered
        // after the reset is caught.
        newStreamFrom = offset + 100000;
        for (FlvTag &tag : tags)
            tag.ms += 100000;
        // Three tags are the configuration, the key frame and one inter picture, so tag 2 is the
        // last to wait for.
        feed(tags, 0, 3);
        ASSERT_TRUE(waitFor([&] { return sink.videoFrame().startTime() == tags.at(2).ms * 1000; }, 10000));
        offset += 200000;
    }
    EXPECT_TRUE(staleShown.isEmpty()) << staleShown.size() << " pictures of a reset stream were shown";
}
