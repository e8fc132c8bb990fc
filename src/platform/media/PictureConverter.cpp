#include "platform/media/PictureConverter.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// Copies one row of a picture into a frame that the decoder will not read
// again. The stores bypass the cache: a picture is megabytes that only the
// surface reads, later, so fetching each line of it first only doubles the
// memory traffic of the copy.
void copyRow(uchar *target, const uint8_t *source, int bytes)
{
#if defined(__SSE2__)
    if ((reinterpret_cast<quintptr>(target) & 15) == 0) {
        int done = 0;
        for (; done + 64 <= bytes; done += 64) {
            const auto *from = reinterpret_cast<const __m128i *>(source + done);
            auto *to = reinterpret_cast<__m128i *>(target + done);
            const __m128i a = _mm_loadu_si128(from);
            const __m128i b = _mm_loadu_si128(from + 1);
            const __m128i c = _mm_loadu_si128(from + 2);
            const __m128i d = _mm_loadu_si128(from + 3);
            _mm_stream_si128(to, a);
            _mm_stream_si128(to + 1, b);
            _mm_stream_si128(to + 2, c);
            _mm_stream_si128(to + 3, d);
        }
        std::memcpy(target + done, source + done, size_t(bytes - done));
        return;
    }
#endif
    std::memcpy(target, source, size_t(bytes));
}

// Copies `rows` rows of `bytes` bytes each, never past what the destination holds.
void copyPlane(QVideoFrame &frame, int plane, const uint8_t *source, int sourceStride, int bytes, int rows)
{
    const int stride = frame.bytesPerLine(plane);
    if (stride <= 0)
        return;
    rows = std::min(rows, frame.mappedBytes(plane) / stride);
    bytes = std::min(bytes, stride);
    uchar *target = frame.bits(plane);
    for (int row = 0; row < rows; ++row)
        copyRow(target + qsizetype(row) * stride, source + qsizetype(row) * sourceStride, bytes);
#if defined(__SSE2__)
    // The streamed stores are visible to the thread that draws the frame once it is handed over.
    _mm_sfence();
#endif
}

QVideoFrameFormat formatOf(const AVFrame &picture, QVideoFrameFormat::PixelFormat pixels)
{
    QVideoFrameFormat format(QSize(picture.width, picture.height), pixels);
    const bool fullRange = picture.color_range == AVCOL_RANGE_JPEG || picture.format == AV_PIX_FMT_YUVJ420P;
    format.setColorRange(fullRange ? QVideoFrameFormat::ColorRange_Full : QVideoFrameFormat::ColorRange_Video);
    if (picture.colorspace == AVCOL_SPC_BT709)
        format.setColorSpace(QVideoFrameFormat::ColorSpace_BT709);
    else if (pixels == QVideoFrameFormat::Format_YUV420P || pixels == QVideoFrameFormat::Format_NV12)
        format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    return format;
}

constexpr int kMaxSide = 8192;

} // namespace

QVideoFrame PictureConverter::convert(const AVFrame &picture)
{
    const int width = picture.width;
    const int height = picture.height;
    // Qt's frames divide by the chroma size, which a picture of one row or column
    // does not have; and a stream that claims a giant picture is not believed.
    if (width < 2 || height < 2 || width > kMaxSide || height > kMaxSide)
        return {};
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    switch (picture.format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: {
        QVideoFrame frame(formatOf(picture, QVideoFrameFormat::Format_YUV420P));
        if (!frame.map(QVideoFrame::WriteOnly))
            return {};
        copyPlane(frame, 0, picture.data[0], picture.linesize[0], width, height);
        copyPlane(frame, 1, picture.data[1], picture.linesize[1], chromaWidth, chromaHeight);
        copyPlane(frame, 2, picture.data[2], picture.linesize[2], chromaWidth, chromaHeight);
        frame.unmap();
        return frame;
    }
    case AV_PIX_FMT_NV12: {
        QVideoFrame frame(formatOf(picture, QVideoFrameFormat::Format_NV12));
        if (!frame.map(QVideoFrame::WriteOnly))
            return {};
        copyPlane(frame, 0, picture.data[0], picture.linesize[0], width, height);
        copyPlane(frame, 1, picture.data[1], picture.linesize[1], chromaWidth * 2, chromaHeight);
        frame.unmap();
        return frame;
    }
    default:
        break;
    }
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    if (!descriptor)
        return {};
    if (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA)
        return scale(picture, AV_PIX_FMT_BGRA, QVideoFrameFormat::Format_BGRA8888);
    return scale(picture, AV_PIX_FMT_YUV420P, QVideoFrameFormat::Format_YUV420P);
}

QVideoFrame PictureConverter::scale(const AVFrame &picture, AVPixelFormat to, QVideoFrameFormat::PixelFormat pixels)
{
    m_scaler.reset(sws_getCachedContext(m_scaler.release(),
                                        picture.width,
                                        picture.height,
                                        AVPixelFormat(picture.format),
                                        picture.width,
                                        picture.height,
                                        to,
                                        SWS_BILINEAR,
                                        nullptr,
                                        nullptr,
                                        nullptr));
    if (!m_scaler)
        return {};
    QVideoFrameFormat format(QSize(picture.width, picture.height), pixels);
    if (to == AV_PIX_FMT_YUV420P) {
        format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
        format.setColorRange(QVideoFrameFormat::ColorRange_Video);
    }
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    uint8_t *planes[4] = {};
    int strides[4] = {};
    const int rows[3] = {picture.height, (picture.height + 1) / 2, (picture.height + 1) / 2};
    for (int plane = 0; plane < frame.planeCount() && plane < 3; ++plane) {
        strides[plane] = frame.bytesPerLine(plane);
        // swscale writes whole rows; a plane that Qt made shorter is left alone.
        if (strides[plane] <= 0 || frame.mappedBytes(plane) < qsizetype(strides[plane]) * rows[plane]) {
            frame.unmap();
            return {};
        }
        planes[plane] = frame.bits(plane);
    }
    sws_scale(m_scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    frame.unmap();
    return frame;
}

} // namespace media
