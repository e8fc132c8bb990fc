// Decodes a 1000 Hz tone that FFmpeg coded in each sound format and checks its pitch.

#include "MediaFixture.h"

#include "platform/media/AudioCodec.h"
#include "platform/media/FlvTag.h"

#include <gtest/gtest.h>

using namespace media_test;
using namespace Qt::StringLiterals;

namespace {

struct Format
{
    const char *name;
    const char *encoder;
    int rate;
    int channels;
    quint8 soundFormat; // what the tags must say
};

void PrintTo(const Format &format, std::ostream *os) { *os << format.name; }

class SoundFormats : public ::testing::TestWithParam<Format>
{};

TEST_P(SoundFormats, DecodeToTheTonesPitch)
{
    const Format &format = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tone.flv"_s);
    QByteArray encoders;
    run(u"ffmpeg"_s, {u"-hide_banner"_s, u"-encoders"_s}, &encoders);
    // The spaces on both sides make the whole name match, so that "aac" is not found inside a
    // longer encoder name.
    if (!encoders.contains(QByteArray(QByteArray(" ") + format.encoder + ' ')))
        GTEST_SKIP() << "this FFmpeg has no " << format.encoder << " encoder";
    ASSERT_TRUE(run(u"ffmpeg"_s,
                    {u"-v"_s,
                     u"error"_s,
                     u"-y"_s,
                     u"-f"_s,
                     u"lavfi"_s,
                     u"-i"_s,
                     u"sine=frequency=1000:duration=2"_s,
                     u"-ar"_s,
                     QString::number(format.rate),
                     u"-ac"_s,
                     QString::number(format.channels),
                     u"-c:a"_s,
                     QString::fromLatin1(format.encoder),
                     u"-f"_s,
                     u"flv"_s,
                     file}));
    const QList<FlvTag> tags = readFlvFile(file, FlvTag::Audio);
    // Keeps an almost empty file from passing the loop below without testing much.
    ASSERT_GT(tags.size(), 3);

    // The output is the same for every row, whatever rate and channels went in: one channel of
    // two-byte samples at 48000 Hz. The sample count and the pitch below rely on that.
    QAudioFormat output;
    output.setSampleRate(48000);
    output.setChannelCount(1);
    output.setSampleFormat(QAudioFormat::Int16);
    // One codec takes all the tags in order, because a format such as AAC sends its configuration
    // in a tag of its own ahead of the sound.
    media::AudioCodec codec(output);
    QByteArray pcm;
    for (const FlvTag &tag : tags) {
        const auto parsed = media::parseAudioTag(tag.body);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->format, format.soundFormat);
        pcm += codec.decode(*parsed);
    }
    // Two seconds, give or take the codec's delay and its last partial frame.
    const qsizetype samples = pcm.size() / 2;
    // Two seconds are 96000 samples; the tolerance allows 7200 more or fewer.
    EXPECT_NEAR(double(samples) / 48000, 2.0, 0.15);
    // The codecs' start-up is left out of the measure.
    const auto *data = reinterpret_cast<const qint16 *>(pcm.constData());
    // Skips 4800 samples, a tenth of a second, at the start and leaves out as many at the end,
    // which is why the length shrinks by 9600.
    EXPECT_NEAR(toneFrequency(data + 4800, samples - 9600, 48000), 1000.0, 10.0);
}

// The names become part of the test names, so they must differ from each other and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ffmpeg, SoundFormats,
    ::testing::Values(Format{"Nellymoser8k", "nellymoser", 8000, 1, 5},
                      Format{"Nellymoser16k", "nellymoser", 16000, 1, 4},
                      Format{"Nellymoser22k", "nellymoser", 22050, 1, 6},
                      Format{"Nellymoser44k", "nellymoser", 44100, 1, 6}, Format{"Speex", "libspeex", 16000, 1, 11},
                      Format{"Mp3", "libmp3lame", 44100, 2, 2}, Format{"Mp3At22k", "libmp3lame", 22050, 1, 2},
                      Format{"Aac", "aac", 44100, 2, 10}, Format{"ALaw", "pcm_alaw", 8000, 1, 7},
                      Format{"MuLaw", "pcm_mulaw", 8000, 1, 8}, Format{"PcmBigEndian", "pcm_s16be", 22050, 2, 0},
                      Format{"PcmLittleEndian", "pcm_s16le", 44100, 1, 3}, Format{"Pcm8Bit", "pcm_u8", 11025, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AudioCodec, ReportsAnUnknownFormatOnce)
{
    // Static because a message handler is a plain function pointer, so its lambda can't capture
    // anything. It is cleared in case the test runs more than once in a process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    QAudioFormat output;
    output.setSampleRate(48000);
    output.setChannelCount(2);
    output.setSampleFormat(QAudioFormat::Float);
    media::AudioCodec codec(output);
    // The upper four bits of a tag's first byte are its sound format: 0x72 gives 7, as in the
    // A-law row above, and the 0xf2 below gives 15.
    const QByteArray aLaw = QByteArray("\x72", 1) + QByteArray(800, '\x55');
    for (int i = 0; i < 20; ++i) {
        // Device-specific sound, then a known format between, then back.
        EXPECT_TRUE(codec.decode(*media::parseAudioTag(QByteArray("\xf2\x01\x02\x03", 4))).isEmpty());
        EXPECT_FALSE(codec.decode(*media::parseAudioTag(aLaw)).isEmpty());
    }
    // The old handler goes back before the check, so a failure is reported in the usual way. One
    // warning for twenty rounds means that the codec remembers the unknown format even after a
    // known one has come between.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
}

TEST(AudioTags, RejectWhatIsTooShort)
{
    QString error;
    EXPECT_FALSE(media::parseAudioTag(QByteArray(), &error));
    EXPECT_FALSE(error.isEmpty());
    // 0xaf is format 10, AAC, which needs a second byte to tell configuration from sound. Below,
    // that byte is 0 for configuration and is not part of the data.
    EXPECT_FALSE(media::parseAudioTag(QByteArray("\xaf", 1), &error));
    const auto config = media::parseAudioTag(QByteArray("\xaf\x00\x12\x10", 4));
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->isConfig);
    EXPECT_EQ(config->data(), QByteArrayView("\x12\x10", 2));
    const auto speex = media::parseAudioTag(QByteArray("\xb2\x00", 2));
    ASSERT_TRUE(speex);
    // The rate bits of 0xb2 are zero, yet Speex in FLV is always 16000 Hz, so the format decides
    // and not the bits.
    EXPECT_EQ(speex->sampleRate, 16000);
    // 0x3f is format 3 with all its lower bits set: the highest rate, 16 bits and stereo. Unlike
    // AAC, plain samples need no second byte, so a header alone is accepted with no data.
    const auto pcm = media::parseAudioTag(QByteArray("\x3f", 1));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->bitsPerSample, 16);
    EXPECT_TRUE(pcm->data().isEmpty());
}

TEST(VideoTags, ReadTheirHeaders)
{
    QString error;
    EXPECT_FALSE(media::parseVideoTag(QByteArray(), &error));
    EXPECT_FALSE(media::parseVideoTag(QByteArray("\x17\x01\x00\x00", 4), &error)); // AVC header cut short
    EXPECT_FALSE(media::parseVideoTag(QByteArray("\x14", 1), &error));             // VP6 without its adjustment
    const auto avc = media::parseVideoTag(QByteArray("\x27\x01\xff\xff\xfe\xaa", 6));
    ASSERT_TRUE(avc);
    EXPECT_FALSE(avc->isKeyFrame());
    // The three bytes ff ff fe are a signed 24-bit number with the high byte first, so the sign
    // must be extended to get -2 and not 16777214.
    EXPECT_EQ(avc->compositionTimeMs, -2);
    EXPECT_EQ(avc->data(), QByteArrayView("\xaa", 1));
    const auto vp6 = media::parseVideoTag(QByteArray("\x15\x42\x00\x00\x01\x99", 6));
    ASSERT_TRUE(vp6);
    EXPECT_TRUE(vp6->isKeyFrame());
    EXPECT_EQ(vp6->vp6Adjustment, 0x42);
    // Two of the six bytes are header, the first byte and the adjustment; the other four are left
    // to the decoder.
    EXPECT_EQ(vp6->data().size(), 4);
    // The lower half of 0x57 is the same AVC codec as in 0x17 above, which was rejected for its
    // short header. The frame type 5 therefore has to be looked at before the codec's header is
    // asked for.
    const auto command = media::parseVideoTag(QByteArray("\x57", 1)); // a seek marker, whatever the codec
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isCommand());
}

} // namespace
