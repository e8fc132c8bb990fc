/*
 * Fits the width first, then scales both sides if too high: widescreen in 1600 by 450 gives 800 by
 * 450 at x 400.
 */
#include "PlayerFit.h"

namespace webvideo {

QRectF fitPlayer(double areaWidth, double areaHeight, bool widescreen)
{
    double w = areaWidth;
    double h = widescreen ? areaWidth * 9 / 16 : areaWidth * 3 / 4;
    if (h > areaHeight) {
        w = areaWidth * areaHeight / h;
        h = areaHeight;
    }
    return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

} // namespace webvideo
