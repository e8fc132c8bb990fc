#pragma once

// The bodies of the audio and video messages of a stream: one byte (or a few)
// that say how the media is coded, then the codec's own data. The bodies come
// from other participants, so every length is checked before it is used.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace media {

enum class SoundFormat : quint8 {
    PcmBigEndian = 0, // written by FFmpeg for big-endian samples; "platform endian" elsewhere
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    G711ALaw = 7,
    G711MuLaw = 8,
    Aac = 10,
    Speex = 11,
    Mp3At8k = 14,
    DeviceSpecific = 15,
};

enum class VideoCodecId : quint8 {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
    Avc = 7,
};

enum class VideoFrameType : quint8 {
    Key = 1,
    Inter = 2,
    DisposableInter = 3,
    GeneratedKey = 4,
    Command = 5, // a seek marker, not a picture
};

struct AudioTag
{
    quint8 format = 0;  // a SoundFormat, or an unknown value
    int sampleRate = 0; // as the header says; the codec may know better
    int bitsPerSample = 16;
    int channels = 1;
    bool isConfig = false; // an AAC AudioSpecificConfig rather than audio
    QByteArray body;
    qsizetype dataOffset = 0;

    SoundFormat soundFormat() const { return SoundFormat(format); }
    QByteArrayView data() const { return QByteArrayView(body).sliced(dataOffset); }
};

struct VideoTag
{
    quint8 frameType = 0;  // a VideoFrameType
    quint8 codec = 0;      // a VideoCodecId, or an unknown value
    bool isConfig = false; // an AVC decoder configuration record
    bool isEndOfSequence = false;
    qint32 compositionTimeMs = 0;
    quint8 vp6Adjustment = 0; // pixels cropped from the right (high nibble) and bottom (low nibble)
    QByteArray body;
    qsizetype dataOffset = 0;

    VideoCodecId codecId() const { return VideoCodecId(codec); }
    bool isKeyFrame() const
    {
        return frameType == quint8(VideoFrameType::Key) || frameType == quint8(VideoFrameType::GeneratedKey);
    }
    bool isCommand() const { return frameType == quint8(VideoFrameType::Command); }
    QByteArrayView data() const { return QByteArrayView(body).sliced(dataOffset); }
};

// Both return nothing and set `error` for a body that is empty or too short for its header.
std::optional<AudioTag> parseAudioTag(const QByteArray &body, QString *error = nullptr);
std::optional<VideoTag> parseVideoTag(const QByteArray &body, QString *error = nullptr);

QString soundFormatName(quint8 format);
QString videoCodecName(quint8 codec);

} // namespace media
