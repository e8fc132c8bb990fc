/*
 * Converts a camera frame to YUV420P of the requested size with swscale. A frame whose layout has
 * an FFmpeg counterpart is mapped and read in place; one without, or one that cannot be mapped, is
 * first turned into an RGB image by Qt. Both paths fill the same plane pointers and strides, so a
 * single scaling step serves them. The scaler is kept between calls and reused while sizes and
 * layouts stay the same.
 */
#include "platform/media/CameraPicture.h"

#include "platform/media/Logging.h"

#include <QImage>

namespace media {

namespace {

AVPixelFormat pixelFormatOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
        return AV_PIX_FMT_YUV420P;
    case QVideoFrameFormat::Format_YUV422P:
        return AV_PIX_FMT_YUV422P;
    case QVideoFrameFormat::Format_NV12:
        return AV_PIX_FMT_NV12;
    case QVideoFrameFormat::Format_NV21:
        return AV_PIX_FMT_NV21;
    case QVideoFrameFormat::Format_YUYV:
        return AV_PIX_FMT_YUYV422;
    case QVideoFrameFormat::Format_UYVY:
        return AV_PIX_FMT_UYVY422;
    case QVideoFrameFormat::Format_Y8:
        return AV_PIX_FMT_GRAY8;
    // Premultiplied and straight alpha share an entry, as the YUV420P result has no alpha. Layouts
    // not listed give AV_PIX_FMT_NONE, which sends the frame through Qt's conversion.
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
        return AV_PIX_FMT_ARGB;
    case QVideoFrameFormat::Format_XRGB8888:
        return AV_PIX_FMT_0RGB;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
        return AV_PIX_FMT_BGRA;
    case QVideoFrameFormat::Format_BGRX8888:
        return AV_PIX_FMT_BGR0;
    case QVideoFrameFormat::Format_ABGR8888:
        return AV_PIX_FMT_ABGR;
    case QVideoFrameFormat::Format_XBGR8888:
        return AV_PIX_FMT_0BGR;
    case QVideoFrameFormat::Format_RGBA8888:
        return AV_PIX_FMT_RGBA;
    case QVideoFrameFormat::Format_RGBX8888:
        return AV_PIX_FMT_RGB0;
    default:
        return AV_PIX_FMT_NONE;
    }
}

} // namespace

ff::Frame CameraPicture::scaled(QVideoFrame frame, QSize size)
{
    AVPixelFormat from = pixelFormatOf(frame.pixelFormat());
    // Declared out here because planes may point into its pixels until sws_scale has run.
    QImage image;
    const uint8_t *planes[4] = {};
    int strides[4] = {};
    bool mapped = false;
    if (from != AV_PIX_FMT_NONE && frame.map(QVideoFrame::ReadOnly)) {
        mapped = true;
        // Packed layouts fill only the first entry, NV12 two and YUV420P three; the rest stay
        // null.
        for (int plane = 0; plane < frame.planeCount() && plane < 4; ++plane) {
            planes[plane] = frame.bits(plane);
            strides[plane] = frame.bytesPerLine(plane);
        }
    } else {
        // Compressed and exotic layouts (a camera's MJPEG, for one) go through Qt's own conversion.
        image = frame.toImage().convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return {};
        from = AV_PIX_FMT_BGR0; // Format_RGB32 in memory on little-endian machines
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            from = AV_PIX_FMT_0RGB;
        planes[0] = image.constBits();
        strides[0] = int(image.bytesPerLine());
    }
    const int width = mapped ? frame.width() : image.width();
    const int height = mapped ? frame.height() : image.height();

    ff::Frame picture = ff::makeFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = size.width();
    picture->height = size.height();
    // sws_getCachedContext returns the old context when the parameters match, and otherwise frees
    // it and makes another. Ownership is therefore released to it first; with get() the old
    // context could be freed twice.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(),
                                        width,
                                        height,
                                        from,
                                        size.width(),
                                        size.height(),
                                        AV_PIX_FMT_YUV420P,
                                        SWS_BICUBIC,
                                        nullptr,
                                        nullptr,
                                        nullptr));
    // The buffer is sized from the format, width and height set above. From here on each way out
    // has to unmap a mapped frame.
    if (!picture || !m_scaler || av_frame_get_buffer(picture.get(), 0) < 0) {
        if (mapped)
            frame.unmap();
        return {};
    }
    // The whole picture goes in as one slice and is stretched to the target without cropping:
    // 640x480 to 1280x720 grows 2 times across but 1.5 times down. The mapping must last until
    // this call returns.
    sws_scale(m_scaler.get(), planes, strides, 0, height, picture->data, picture->linesize);
    if (mapped)
        frame.unmap();
    return picture;
}

} // namespace media
