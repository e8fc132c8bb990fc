#pragma once

// Copies a decoded picture into a QVideoFrame that the video surface draws.
// Planar YUV and NV12 keep their layout, so the surface does the colour
// conversion on the GPU; other layouts (RGB screen captures, pictures with
// alpha) are converted with swscale, which is the one costly path.

#include "platform/media/Ffmpeg.h"

#include <QVideoFrame>

namespace media {

class PictureConverter
{
public:
    QVideoFrame convert(const AVFrame &picture);

private:
    QVideoFrame scale(const AVFrame &picture, AVPixelFormat to, QVideoFrameFormat::PixelFormat pixels);

    ff::Scaler m_scaler; // reused while the size and layout stay
};

} // namespace media
