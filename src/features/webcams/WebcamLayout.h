#pragma once

// Where the webcam tiles go: a grid of squares when the stage shows webcams
// alone, one row of 4:3 tiles above shared content. Pure geometry, kept to
// fractions of a pixel; offsets turn negative when the block does not fit.

#include <QList>
#include <QRectF>
#include <QString>

namespace webcams {

struct WebcamLayoutSettings
{
    double horizontalGap = 0;
    double verticalGap = 0;
    // "left", "center" or "right"; anything else is the left edge.
    QString horizontalAlign = QStringLiteral("center");
    // "top", "middle" or "bottom"; anything else is the top edge.
    QString verticalAlign = QStringLiteral("middle");
};

// One row of `count` tiles at 4:3, 320 wide where the room allows.
QList<QRectF> webcamLayoutSmall(int count, double width, double height, const WebcamLayoutSettings &settings);

// Square tiles, at most 320 wide, in one or two rows by their number; five and
// six are scaled down, and seven or more put the first alone above the rest.
QList<QRectF> webcamLayoutGrid(int count, double width, double height, const WebcamLayoutSettings &settings);

} // namespace webcams
