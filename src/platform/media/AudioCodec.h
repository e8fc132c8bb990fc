#pragma once

// Turns the audio tags of one stream into PCM in the format of the sound
// output, with libavcodec and swresample. It opens the decoder the tags ask
// for, opens another when the format changes mid-stream, and logs and skips
// what it cannot decode. Not thread-aware: the audio player runs it on its worker.

#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvTag.h"

#include <QAudioFormat>
#include <QSet>

namespace media {

class AudioCodec
{
public:
    explicit AudioCodec(const QAudioFormat &output);
    ~AudioCodec();

    // The PCM of one tag, in the output format; empty when it holds none.
    QByteArray decode(const AudioTag &tag);
    void reset();

private:
    struct Key
    {
        quint8 format = 0xff;
        int sampleRate = 0;
        int bitsPerSample = 0;
        int channels = 0;
        bool operator==(const Key &) const = default;
    };

    bool open(const AudioTag &tag);
    QByteArray resample(const AVFrame &frame);

    QAudioFormat m_output;
    ff::CodecContext m_context;
    ff::Resampler m_resampler;
    ff::Packet m_packet = ff::makePacket();
    ff::Frame m_frame = ff::makeFrame();
    Key m_key;
    bool m_opened = false;
    QByteArray m_aacConfig;
    // The layout the resampler was made for.
    int m_inRate = 0;
    int m_inFormat = -1;
    AVChannelLayout m_inLayout{};
    QSet<quint8> m_reportedUnknown;
    int m_errorsInRow = 0;
};

} // namespace media
