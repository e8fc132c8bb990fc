// Encodes pictures as the camera would deliver them and checks the stream with FFmpeg.

#include "ManualScheduler.h"
#include "MediaFixture.h"
#include "PictureClock.h"

#include "platform/media/Camera.h"
#include "platform/media/CameraSource.h"
#include "platform/media/FlvTag.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoEncoder.h"

#include <QFile>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace media_test;
using namespace Qt::StringLiterals;

namespace {

constexpr QSize kInput(320, 240);

class VideoEncoderTest : public ::testing::Test
{
protected:
    // Gathers everything the encoder emits into `tags`, which the counting, size and probe helpers
    // below all read.
    VideoEncoderTest()
    {
        QObject::connect(
            &encoder, &media::VideoEncoder::tagEncoded, &encoder, [this](qint64 ms, const QByteArray &payload) {
                tags.append({FlvTag::Video, ms, payload});
            });
    }

    // A busy moving picture, as raw YUV frames of kInput.
    QList<QVideoFrame> pictures(int rate, int seconds)
    {
        QByteArray raw;
        run(u"ffmpeg"_s,
            {u"-v"_s,
             u"error"_s,
             u"-f"_s,
             u"lavfi"_s,
             u"-i"_s,
             u"testsrc2=size=%1x%2:rate=%3"_s.arg(kInput.width()).arg(kInput.height()).arg(rate),
             u"-t"_s,
             QString::number(seconds),
             u"-f"_s,
             u"rawvideo"_s,
             u"-pix_fmt"_s,
             u"yuv420p"_s,
             u"-"_s},
            &raw);
        // Valid because both sides of kInput are even: 320 * 240 * 3 / 2 is 115200 bytes a
        // picture. An incomplete picture at the end is dropped.
        const qsizetype size = qsizetype(kInput.width()) * kInput.height() * 3 / 2;
        QList<QVideoFrame> frames;
        for (qsizetype at = 0; at + size <= raw.size(); at += size) {
            QVideoFrame frame(QVideoFrameFormat(kInput, QVideoFrameFormat::Format_YUV420P));
            frame.map(QVideoFrame::WriteOnly);
            const char *source = raw.constData() + at;
            const int rows[3] = {kInput.height(), kInput.height() / 2, kInput.height() / 2};
            const int widths[3] = {kInput.width(), kInput.width() / 2, kInput.width() / 2};
            // The raw input is packed while a mapped frame may pad its rows, so rows are copied
            // one at a time: `source` moves by the picture's width and the target by
            // bytesPerLine().
            for (int plane = 0; plane < 3; ++plane)
                for (int row = 0; row < rows[plane]; ++row, source += widths[plane])
                    std::memcpy(frame.bits(plane) + qsizetype(row) * frame.bytesPerLine(plane), source, widths[plane]);
            frame.unmap();
            frames.append(frame);
        }
        return frames;
    }

    // Hands the camera's pictures over at its rate. The encoder keeps only the newest picture
    // waiting, so each one the stream takes, every `takenEvery`-th, is waited for until it comes
    // out as a picture (an H.264 configuration alone does not count). With `takenEvery` 0 the
    // bandwidth skips pictures as it goes, and a picture that yields nothing is given 60 ms.
    void film(const QList<QVideoFrame> &frames, int rate, int takenEvery)
    {
        for (qsizetype i = 0; i < frames.size(); ++i) {
            // Counted before encoding, so a picture that comes out at once is not missed by the
            // wait.
            const qsizetype before = pictureTags();
            encoder.encode(frames.at(i));
            if (takenEvery == 0)
                waitFor([&] { return pictureTags() > before; }, 60);
            else if (i % takenEvery == 0)
                waitFor([&] { return pictureTags() > before; }, 5000);
            // Each target time is worked out from the index, so rounding does not add up: at 30
            // pictures a second the clock reads 33, 67 and 100 ms, where steps of 33 would reach
            // only 99. The clock has to start at zero. It stands still during the waits above, so
            // a slow encoder does not alter the stream's times.
            scheduler.advance(qint64(std::llround((i + 1) * 1000.0 / rate)) - scheduler.now());
        }
    }

    // Only an H.264 tag whose second byte is 0, the configuration, is left out; every tag of
    // another codec counts.
    qsizetype pictureTags() const
    {
        return std::count_if(tags.begin(), tags.end(), [](const FlvTag &tag) {
            const bool avc = !tag.body.isEmpty() && (quint8(tag.body.at(0)) & 0x0f) == quint8(media::VideoCodecId::Avc);
            return !(avc && tag.body.size() > 1 && tag.body.at(1) == 0);
        });
    }

    // What FFmpeg reads from the tags: codec, width, height and pictures.
    QString probe()
    {
        const QString path = dir.filePath(u"out.flv"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(writeFlv(tags, false, true));
        // Closing flushes the buffered bytes, so ffprobe sees the whole file.
        file.close();
        QByteArray out;
        run(u"ffprobe"_s,
            {u"-v"_s,
             u"error"_s,
             u"-count_frames"_s,
             u"-select_streams"_s,
             u"v"_s,
             u"-show_entries"_s,
             u"stream=codec_name,width,height,nb_read_frames"_s,
             u"-of"_s,
             u"csv=p=0"_s,
             path},
            &out);
        return QString::fromLatin1(out).trimmed();
    }

    // Sums tag bodies only; the FLV tag headers are not part of the measured bandwidth.
    qsizetype bytes() const
    {
        qsizetype total = 0;
        for (const FlvTag &tag : tags)
            total += tag.body.size();
        return total;
    }

    QTemporaryDir dir;
    // Declared before the encoder, which takes it by reference when constructed and is destroyed
    // before it.
    testing_support::ManualScheduler scheduler;
    media::VideoEncoder encoder{scheduler};
    QList<FlvTag> tags;
};

struct Preset
{
    const char *name;
    media::EncoderSettings settings;
};

void PrintTo(const Preset &preset, std::ostream *os) { *os << preset.name; }

class Presets : public VideoEncoderTest, public ::testing::WithParamInterface<Preset>
{};

// Films eight seconds and compares the average rate with the setting, which is in bytes a second.
// For "low", 12800 bytes are 102400 bit/s, so 87040 to 117760 passes. With quality 0 every picture
// has to come out and the rate is checked on both sides; with a fixed quality pictures may be
// skipped, so only the upper bound holds.
TEST_P(Presets, HoldTheirBandwidthAndDecode)
{
    const media::EncoderSettings settings = GetParam().settings;
    encoder.configure(settings);
    const int seconds = 8;
    const QList<QVideoFrame> frames = pictures(settings.framesPerSecond, seconds);
    // Stops here if FFmpeg produced too few pictures, as the averages below would mean nothing.
    ASSERT_EQ(frames.size(), settings.framesPerSecond * seconds);
    film(frames, settings.framesPerSecond, settings.quality == 0 ? 1 : 0);
    const double bitsPerSecond = bytes() * 8.0 / seconds;
    const double wanted = settings.bandwidth * 8.0;
    std::printf("%s: %zu pictures, %.1f kbit/s for %.1f kbit/s\n",
                GetParam().name,
                size_t(tags.size()),
                bitsPerSecond / 1000,
                wanted / 1000);
    if (settings.quality == 0)
        EXPECT_NEAR(bitsPerSecond, wanted, wanted * 0.15);
    else
        EXPECT_LT(bitsPerSecond, wanted * 1.15);
    // This codec has no configuration tag, so the number of tags must equal the number of pictures
    // decoded.
    EXPECT_EQ(probe(), u"flv1,%1,%2,%3"_s.arg(settings.size.width()).arg(settings.size.height()).arg(tags.size()));
}

INSTANTIATE_TEST_SUITE_P(Camera, Presets,
                         ::testing::Values(Preset{"low", {QSize(324, 243), 5, 12800, 0, 100}},
                                           Preset{"medium", {QSize(324, 243), 15, 25600, 0, 150}},
                                           Preset{"high", {QSize(324, 243), 24, 51200, 95, 240}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Sixty pictures at 30 a second go into a stream of 15, so every second one is taken and 30 tags
// result, with keys at 0, 10 and 20. The time tolerance of 34 ms is about one interval of the
// input.
TEST_F(VideoEncoderTest, DropsPicturesToItsRateAndKeysAtItsInterval)
{
    encoder.configure(QSize(160, 120), 15, 0, 60, 10);
    film(pictures(30, 2), 30, 2);
    ASSERT_EQ(tags.size(), 30);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const auto tag = media::parseVideoTag(tags.at(i).body);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->codecId(), media::VideoCodecId::SorensonH263);
        EXPECT_EQ(tag->isKeyFrame(), i % 10 == 0) << i;
        EXPECT_NEAR(double(tags.at(i).ms), i * 1000.0 / 15, 34) << i;
    }
    EXPECT_EQ(probe(), u"flv1,160,120,30"_s);
}

// A screen share's H.264: the decoder configuration first, then pictures that
// FFmpeg reads back whole, at the size and with the key frames asked for.
TEST_F(VideoEncoderTest, H264OpensWithItsConfigurationAndKeysAtItsInterval)
{
    media::EncoderSettings settings{kInput, 15, 0, 80, 15};
    settings.h264 = true;
    settings.h264Level = 10;
    encoder.configure(settings);
    film(pictures(15, 2), 15, 1);
    waitFor([&] { return tags.size() == 31; }, 5000);
    // Two seconds at 15 a second are 30 pictures, and the configuration makes 31 tags.
    ASSERT_EQ(tags.size(), 31);
    const auto first = media::parseVideoTag(tags.at(0).body);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->codecId(), media::VideoCodecId::Avc);
    EXPECT_EQ(quint8(tags.at(0).body.at(1)), 0) << "the decoder configuration comes first";
    // The configuration record: version, profile, compatibility, level.
    ASSERT_GT(tags.at(0).body.size(), 8);
    // The record starts at byte 5, after the codec byte, the packet type and three bytes of
    // composition time, which puts the profile at byte 6 and the level at byte 8.
    EXPECT_EQ(quint8(tags.at(0).body.at(6)), 66) << "baseline";
    EXPECT_EQ(quint8(tags.at(0).body.at(8)), 10) << "level 1, as asked";
    for (qsizetype i = 1; i < tags.size(); ++i) {
        const auto tag = media::parseVideoTag(tags.at(i).body);
        ASSERT_TRUE(tag);
        EXPECT_EQ(quint8(tags.at(i).body.at(1)), 1) << i;
        // The configuration shifts pictures by one, so the key frames are tags 1 and 16.
        EXPECT_EQ(tag->isKeyFrame(), (i - 1) % 15 == 0) << i;
    }
    EXPECT_EQ(probe(), u"h264,%1,%2,30"_s.arg(kInput.width()).arg(kInput.height()));
}

// The machine may have any number of cameras, so the list without the test picture serves as the
// baseline. The test picture takes the index just after the last device; that index opens nothing
// when it was not asked for, and neither does the one beyond it when it was.
TEST(CameraSource, OffersTheTestPictureLastAndOnlyWhenAsked)
{
    testing_support::ManualScheduler scheduler;
    const QStringList devices = media::CameraSource(scheduler, false).names();
    media::CameraSource source(scheduler, true);
    EXPECT_EQ(source.names(), QStringList(devices) << media::CameraSource::testPictureName());
    EXPECT_FALSE(source.open(int(devices.size()) + 1));
    EXPECT_FALSE(media::CameraSource(scheduler, false).open(int(devices.size())));
}

// Runs the whole chain on one manual clock: the camera's frames go to the encoder, its tags to the
// decoder, and the decoded pictures to `remote`, while `preview` is fed by the camera directly.
TEST(CameraSource, TestPicturePublishesALivePicture)
{
    testing_support::ManualScheduler scheduler;
    media::CameraSource source(scheduler, true);
    const std::unique_ptr<media::Camera> camera = source.open(int(source.names().size()) - 1);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->name(), media::CameraSource::testPictureName());
    camera->setCaptureMode(QSize(324, 243), 15);

    media::VideoEncoder encoder(scheduler);
    encoder.configure(QSize(324, 243), 15, 25600, 0, 150);
    media::VideoDecoder decoder;
    QVideoSink preview, remote;
    camera->setPreviewSink(&preview);
    decoder.setVideoSink(&remote);
    QObject::connect(camera.get(), &media::Camera::frameCaptured, &encoder, &media::VideoEncoder::encode);
    QObject::connect(&encoder, &media::VideoEncoder::tagEncoded, &decoder, &media::VideoDecoder::feed);

    camera->start();
    EXPECT_TRUE(camera->isActive());
    QList<QByteArray> seen;
    std::vector<std::pair<quint32, qint64>> taken; // time code, stream time
    for (int i = 0; i < 4; ++i) {
        scheduler.advance(500);
        // The clock has already moved on to the end of step i, but the wait asks only for a
        // picture from its beginning or later, which leaves half a second for pictures still on
        // their way. In step 2 that means 1000 ms or later.
        ASSERT_TRUE(waitFor([&] { return remote.videoFrame().startTime() >= qint64(i) * 500 * 1000; }, 5000));
        seen.append(luma(remote.videoFrame()));
        // Its time code survives the encoder and tells when the picture was taken.
        const auto code = testing_support::readTimeCode(remote.videoFrame().toImage(), QRectF(0, 0, 324, 243));
        ASSERT_TRUE(code) << i;
        taken.emplace_back(*code, remote.videoFrame().startTime() / 1000);
        // Compares differences from the first picture, so the two clocks need not share a zero: a
        // picture 500 ms later in the stream must carry a time code exactly 500 later.
        EXPECT_EQ(testing_support::timeCodeDifference(taken.back().first, taken.front().first),
                  taken.back().second - taken.front().second)
            << i;
    }
    EXPECT_EQ(decoder.pictureSize(), QSize(324, 243));
    EXPECT_EQ(preview.videoFrame().size(), QSize(324, 243));
    // The picture moves.
    EXPECT_GT(meanDifference(seen.at(1), seen.at(2)), 5.0);
    camera->stop();
    EXPECT_FALSE(camera->isActive());
}

} // namespace
