#pragma once

// Where the shared picture goes in the display: fitted and centred, or at its
// captured size in a scrolled area.

#include <QRectF>
#include <QSizeF>

namespace screenshare {

// How the shared-screen display shows the picture.
namespace ScreenSharingZoomDisplayTypes {
inline constexpr int FIT_TO_SCREEN = 1;
inline constexpr int ACTUAL_SIZE = 2;
} // namespace ScreenSharingZoomDisplayTypes

struct PicturePlacement
{
    QRectF picture;  // the picture within the drawing area
    QSizeF drawArea; // the drawing area, which the scroll area scrolls
};

// `source` is the picture's size (a missing or absurd one falls back to
// `fallback`, the size of the frames that came); `available` is the display's.
PicturePlacement placePicture(QSizeF source, QSizeF fallback, QSizeF available, int zoomDisplayType);

// A size worth laying out: finite, positive and no larger than a screen can be.
bool isUsableSize(QSizeF size);

} // namespace screenshare
