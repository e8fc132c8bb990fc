/*
 * Works out where a captured picture goes in a display, as plain arithmetic without state.
 * placePicture() first settles on a usable size, testing both candidates with isUsableSize(), and
 * then either keeps that size or scales it to fit and centres it.
 */
#include "PictureFit.h"

#include <cmath>

namespace screenshare {

namespace {
constexpr double kLargestSide = 16384; // beyond any captured screen
}

bool isUsableSize(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    return std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= kLargestSide && h <= kLargestSide;
}

PicturePlacement placePicture(QSizeF source, QSizeF fallback, QSizeF available, int zoomDisplayType)
{
    if (!isUsableSize(source))
        source = fallback;
    // With no usable size or no room, the picture is empty. Past this check the source height is
    // at least 1, so the division for the aspect is sound.
    if (!isUsableSize(source) || available.width() <= 0 || available.height() <= 0)
        return {{}, available};
    if (zoomDisplayType == ScreenSharingZoomDisplayTypes::ACTUAL_SIZE)
        return {{QPointF(0, 0), source}, source};

    const double aspect = source.width() / source.height();
    // The height is filled first. A 1920 x 1080 source in 800 x 600 would be about 1067 wide, so
    // both sides shrink by 0.75 to 800 x 450, placed at x 0 and y 75.
    double height = available.height();
    double width = height * aspect;
    if (width > available.width()) {
        const double scale = available.width() / width;
        width *= scale;
        height *= scale;
    }
    return {{(available.width() - width) / 2, (available.height() - height) / 2, width, height}, available};
}

} // namespace screenshare
