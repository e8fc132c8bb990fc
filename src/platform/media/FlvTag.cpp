/*
 * Splits the first byte of a message body into bit fields, then lets the codec named there decide
 * how many more header bytes to read. The resulting tag keeps the whole body and the offset where
 * the codec's own data begins, which is what data() slices by. A body too short for its header
 * gives an error text and no tag. The name functions turn the same codec numbers into text for
 * messages.
 */
#include "platform/media/FlvTag.h"

using namespace Qt::StringLiterals;

namespace media {

namespace {

constexpr int kRates[] = {5512, 11025, 22050, 44100};

// The text is dropped when the caller passed no `error`.
bool fail(QString *error, QString text)
{
    if (error)
        *error = std::move(text);
    return false;
}

} // namespace

std::optional<AudioTag> parseAudioTag(const QByteArray &body, QString *error)
{
    if (body.isEmpty()) {
        fail(error, u"empty audio message"_s);
        return std::nullopt;
    }
    // The cast keeps a byte above 0x7f from turning negative before the shifts. For example, 0xAF
    // reads as format 10, rate index 3 (44100 Hz), 16 bits and two channels.
    const auto header = quint8(body.at(0));
    AudioTag tag;
    tag.format = header >> 4;
    tag.sampleRate = kRates[(header >> 2) & 3];
    tag.bitsPerSample = (header & 2) ? 16 : 8;
    tag.channels = (header & 1) ? 2 : 1;
    tag.body = body;
    tag.dataOffset = 1;

    // Some formats fix their rate and layout whatever the header says.
    switch (tag.soundFormat()) {
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Speex:
        tag.sampleRate = 16000;
        tag.channels = 1;
        break;
    case SoundFormat::Nellymoser8k:
        tag.sampleRate = 8000;
        tag.channels = 1;
        break;
    // Only the layout is fixed here; the rate stays the one from the header.
    case SoundFormat::Nellymoser:
        tag.channels = 1;
        break;
    case SoundFormat::G711ALaw:
    case SoundFormat::G711MuLaw:
    case SoundFormat::Mp3At8k:
        tag.sampleRate = 8000;
        break;
    case SoundFormat::Aac:
        // Checked before byte 1 is read. A body of exactly two bytes passes and has empty data().
        if (body.size() < 2) {
            fail(error, u"AAC message without its packet type"_s);
            return std::nullopt;
        }
        tag.isConfig = body.at(1) == 0;
        tag.dataOffset = 2;
        break;
    default:
        break;
    }
    return tag;
}

std::optional<VideoTag> parseVideoTag(const QByteArray &body, QString *error)
{
    if (body.isEmpty()) {
        fail(error, u"empty video message"_s);
        return std::nullopt;
    }
    const auto header = quint8(body.at(0));
    VideoTag tag;
    tag.frameType = header >> 4;
    tag.codec = header & 0x0f;
    tag.body = body;
    tag.dataOffset = 1;
    // A command returns before the codec headers are looked at, so a single byte is enough for it.
    if (tag.isCommand())
        return tag;

    switch (tag.codecId()) {
    case VideoCodecId::Avc: {
        if (body.size() < 5) {
            fail(error, u"AVC message shorter than its header"_s);
            return std::nullopt;
        }
        const auto type = quint8(body.at(1));
        tag.isConfig = type == 0;
        tag.isEndOfSequence = type == 2;
        // Three bytes, most significant first, form a signed 24-bit number. Subtracting 0x1000000
        // when the top bit is set extends the sign: FF FF D8 is 16777176, which becomes -40 ms.
        const qint32 raw = (quint8(body.at(2)) << 16) | (quint8(body.at(3)) << 8) | quint8(body.at(4));
        tag.compositionTimeMs = (raw & 0x800000) ? raw - 0x1000000 : raw;
        tag.dataOffset = 5;
        break;
    }
    case VideoCodecId::Vp6:
    case VideoCodecId::Vp6Alpha:
        if (body.size() < 2) {
            fail(error, u"VP6 message without its size adjustment"_s);
            return std::nullopt;
        }
        // Kept as the raw byte with both nibbles; the picture data starts right after it.
        tag.vp6Adjustment = quint8(body.at(1));
        tag.dataOffset = 2;
        break;
    default:
        break;
    }
    return tag;
}

QString soundFormatName(quint8 format)
{
    switch (SoundFormat(format)) {
    case SoundFormat::PcmBigEndian:
        return u"linear PCM (big endian)"_s;
    case SoundFormat::Adpcm:
        return u"ADPCM"_s;
    case SoundFormat::Mp3:
        return u"MP3"_s;
    case SoundFormat::PcmLittleEndian:
        return u"linear PCM (little endian)"_s;
    case SoundFormat::Nellymoser16k:
        return u"Nellymoser 16 kHz"_s;
    case SoundFormat::Nellymoser8k:
        return u"Nellymoser 8 kHz"_s;
    case SoundFormat::Nellymoser:
        return u"Nellymoser"_s;
    case SoundFormat::G711ALaw:
        return u"G.711 A-law"_s;
    case SoundFormat::G711MuLaw:
        return u"G.711 mu-law"_s;
    case SoundFormat::Aac:
        return u"AAC"_s;
    case SoundFormat::Speex:
        return u"Speex"_s;
    case SoundFormat::Mp3At8k:
        return u"MP3 8 kHz"_s;
    case SoundFormat::DeviceSpecific:
        return u"device-specific sound"_s;
    }
    // The switch has no default, so a value that no enumerator names, such as 9, ends up here and
    // is shown by its number.
    return u"sound format %1"_s.arg(format);
}

QString videoCodecName(quint8 codec)
{
    switch (VideoCodecId(codec)) {
    case VideoCodecId::SorensonH263:
        return u"Sorenson H.263"_s;
    case VideoCodecId::ScreenVideo:
        return u"Screen Video"_s;
    case VideoCodecId::Vp6:
        return u"VP6"_s;
    case VideoCodecId::Vp6Alpha:
        return u"VP6 with alpha"_s;
    case VideoCodecId::ScreenVideo2:
        return u"Screen Video 2"_s;
    case VideoCodecId::Avc:
        return u"H.264"_s;
    }
    // Reached by numbers outside the enumeration, such as 1.
    return u"video codec %1"_s.arg(codec);
}

} // namespace media
