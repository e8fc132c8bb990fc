#pragma once

// Brings a camera's picture, in whatever layout the camera delivers, to the
// planar YUV of the requested size that the encoder takes.

#include "platform/media/Ffmpeg.h"

#include <QSize>
#include <QVideoFrame>

namespace media {

class CameraPicture
{
public:
    // Nothing when the picture cannot be read.
    ff::Frame scaled(QVideoFrame frame, QSize size);

private:
    ff::Scaler m_scaler;
};

} // namespace media
