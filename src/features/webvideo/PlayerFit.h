#pragma once

// Where the embedded player sits in its area: as wide as the area, as high
// as the picture's shape asks, shrunk to the area's height when that is too
// little, and centred both ways.

#include <QRectF>

namespace webvideo {

QRectF fitPlayer(double areaWidth, double areaHeight, bool widescreen);

} // namespace webvideo
