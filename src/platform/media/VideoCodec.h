#pragma once

// Turns the video tags of one stream into pictures with libavcodec. It opens
// the decoder the tags ask for and opens another when they change codec, waits
// for a key frame before it shows anything, and logs and skips what it cannot
// decode. It is not thread-aware: the video decoder runs it on its worker.

#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvTag.h"

#include <QSet>

#include <functional>

namespace media {

class VideoCodec
{
public:
    using PictureHandler = std::function<void(const AVFrame &)>;

    VideoCodec();
    ~VideoCodec();

    // Decodes one tag and hands every picture it completes to `onPicture`.
    void decode(const VideoTag &tag, const PictureHandler &onPicture);
    // Forgets the stream: the next picture needs a key frame (and, for H.264, a configuration).
    void reset();
    // Drops the decoder's reference pictures, so that it waits for the next key frame.
    void waitForKeyFrame();

private:
    bool open(const VideoTag &tag);
    void receivePictures(const PictureHandler &onPicture);

    ff::CodecContext m_context;
    ff::Packet m_packet = ff::makePacket();
    ff::Frame m_frame = ff::makeFrame();
    int m_codec = -1;
    quint8 m_vp6Adjustment = 0;
    QByteArray m_avcConfig;
    bool m_waitingForKeyFrame = true;
    bool m_reportedMissingConfig = false;
    QSet<quint8> m_reportedUnknown;
    int m_errorsInRow = 0;
};

} // namespace media
