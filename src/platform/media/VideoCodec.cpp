#include "platform/media/VideoCodec.h"

#include "platform/media/Logging.h"

#include <QThread>

#include <algorithm>

namespace media {

namespace {

AVCodecID decoderFor(quint8 codec)
{
    switch (VideoCodecId(codec)) {
    case VideoCodecId::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case VideoCodecId::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case VideoCodecId::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoCodecId::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoCodecId::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    case VideoCodecId::Avc:
        return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

// A corrupt stream is logged at its first few errors, then once in a while.
bool worthLogging(int errorsInRow) { return errorsInRow <= 3 || errorsInRow % 100 == 0; }

} // namespace

VideoCodec::VideoCodec() = default;
VideoCodec::~VideoCodec() = default;

void VideoCodec::reset()
{
    m_context.reset();
    m_codec = -1;
    m_avcConfig.clear();
    m_waitingForKeyFrame = true;
    m_reportedMissingConfig = false;
    m_errorsInRow = 0;
}

void VideoCodec::waitForKeyFrame()
{
    if (m_context)
        avcodec_flush_buffers(m_context.get());
    m_waitingForKeyFrame = true;
}

bool VideoCodec::open(const VideoTag &tag)
{
    m_context.reset();
    m_codec = tag.codec;
    m_waitingForKeyFrame = true;
    if (tag.codecId() == VideoCodecId::Avc && m_avcConfig.isEmpty())
        return false; // its pictures cannot be parsed before the configuration
    const AVCodec *codec = avcodec_find_decoder(decoderFor(tag.codec));
    if (!codec) {
        if (!m_reportedUnknown.contains(tag.codec)) {
            m_reportedUnknown.insert(tag.codec);
            qCWarning(lcMedia) << "Cannot decode" << videoCodecName(tag.codec) << "video; its pictures are skipped";
        }
        return false;
    }
    ff::CodecContext context(avcodec_alloc_context3(codec));
    if (!context)
        return false;
    if (tag.codecId() == VideoCodecId::Avc) {
        // Live pictures are shown as soon as they are decoded: no frame threads,
        // whose pipeline delays every picture by a frame a thread. Nor slice
        // threads: the decoder already has a thread of its own, and splitting
        // each picture across more cost a fifth more CPU time (waking and
        // waiting) for a screen share that one thread decodes in time.
        context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        context->thread_count = 1;
        if (!ff::setExtradata(context.get(), m_avcConfig.constData(), m_avcConfig.size()))
            return false;
    } else if (tag.codecId() == VideoCodecId::Vp6 || tag.codecId() == VideoCodecId::Vp6Alpha) {
        // The decoder crops by the adjustment it finds as its one byte of extradata.
        const char adjustment = char(tag.vp6Adjustment);
        if (!ff::setExtradata(context.get(), &adjustment, 1))
            return false;
        m_vp6Adjustment = tag.vp6Adjustment;
    }
    const int result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0) {
        qCWarning(lcMedia) << "Cannot open the" << videoCodecName(tag.codec) << "decoder:" << ff::errorText(result);
        return false;
    }
    qCDebug(lcMedia) << "Decoding" << videoCodecName(tag.codec) << "video";
    m_context = std::move(context);
    m_errorsInRow = 0;
    return true;
}

void VideoCodec::decode(const VideoTag &tag, const PictureHandler &onPicture)
{
    if (tag.isCommand() || tag.isEndOfSequence)
        return;
    const bool isAvc = tag.codecId() == VideoCodecId::Avc;
    if (isAvc && tag.isConfig) {
        const QByteArray config = tag.data().toByteArray();
        if (config != m_avcConfig || m_codec != tag.codec) {
            m_avcConfig = config;
            m_reportedMissingConfig = false;
            open(tag);
        }
        return;
    }
    const bool vp6 = tag.codecId() == VideoCodecId::Vp6 || tag.codecId() == VideoCodecId::Vp6Alpha;
    // The H.264 configuration outlives a switch to another codec: a stray message
    // must not cost the stream its configuration, and a new stream sends its own.
    if (m_codec != tag.codec || (vp6 && tag.vp6Adjustment != m_vp6Adjustment))
        open(tag);
    if (!m_context) {
        if (isAvc && m_avcConfig.isEmpty() && !m_reportedMissingConfig) {
            m_reportedMissingConfig = true;
            qCInfo(lcMedia) << "H.264 pictures before their configuration are skipped";
        }
        return;
    }
    if (m_waitingForKeyFrame) {
        if (!tag.isKeyFrame())
            return;
        m_waitingForKeyFrame = false;
    }
    const QByteArrayView data = tag.data();
    if (data.isEmpty())
        return;
    if (av_new_packet(m_packet.get(), int(data.size())) < 0)
        return;
    std::copy(data.begin(), data.end(), m_packet->data);
    if (tag.isKeyFrame())
        m_packet->flags |= AV_PKT_FLAG_KEY;
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        if (worthLogging(++m_errorsInRow))
            qCWarning(lcMedia) << "Skipped a corrupt" << videoCodecName(tag.codec) << "picture:" << ff::errorText(sent);
        return;
    }
    receivePictures(onPicture);
}

void VideoCodec::receivePictures(const PictureHandler &onPicture)
{
    for (;;) {
        const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received < 0) {
            if (worthLogging(++m_errorsInRow))
                qCWarning(lcMedia) << "Skipped a corrupt picture:" << ff::errorText(received);
            return;
        }
        m_errorsInRow = 0;
        if (m_frame->width > 0 && m_frame->height > 0)
            onPicture(*m_frame);
        av_frame_unref(m_frame.get());
    }
}

} // namespace media
