/*
 * Computes the rectangles of the webcam tiles from their number, the room and the settings. Both
 * public functions choose rows, columns and a ratio, let one helper find the tile size and the
 * block's corner, then append the rectangles row by row. The result has one entry per tile, in
 * display order, and is empty for a count of zero or less.
 */
#include "features/webcams/WebcamLayout.h"

using namespace Qt::StringLiterals;

namespace webcams {

namespace {

constexpr double kPreferredWidth = 320;
constexpr double kSmallRatio = 4.0 / 3.0;

// Tile size after scaling, and the top left corner of the whole group.
struct Block
{
    double tileWidth;
    double tileHeight;
    double left;
    double top;
};

double across(const WebcamLayoutSettings &s, double width, double blockWidth)
{
    if (s.horizontalAlign == u"center")
        return (width - blockWidth) / 2;
    if (s.horizontalAlign == u"right")
        return width - blockWidth;
    return 0;
}

double down(const WebcamLayoutSettings &s, double height, double blockHeight)
{
    if (s.verticalAlign == u"middle")
        return (height - blockHeight) / 2;
    if (s.verticalAlign == u"bottom")
        return height - blockHeight;
    return 0;
}

// The tile size for `rows` x `columns` tiles, scaled, and where the block starts.
Block block(int rows, int columns, double ratio, double scale, double width, double height,
            const WebcamLayoutSettings &s)
{
    // Gaps lie only between tiles, so three columns have two.
    const double gapsAcross = (columns - 1) * s.horizontalGap;
    const double gapsDown = (rows - 1) * s.verticalGap;
    double tileWidth =
        width < columns * kPreferredWidth + gapsAcross ? (width - gapsAcross) / columns : kPreferredWidth;
    double tileHeight = tileWidth / ratio;
    // The height check can only shrink the tiles further, so the width still fits. With 3 columns,
    // 2 rows, ratio 1 and gaps of 10 in 1000 x 600, the width allows 320, but 650 is too high, so
    // tiles become 295.
    if (height < rows * tileHeight + gapsDown) {
        tileHeight = (height - gapsDown) / rows;
        tileWidth = tileHeight * ratio;
    }
    // Scaling comes after fitting and leaves the gaps alone; the corner is then taken from the
    // scaled size. Here 0.8 makes 295 into 236, the block 728 wide, and a centred left edge 136.
    tileWidth *= scale;
    tileHeight *= scale;
    return {tileWidth,
            tileHeight,
            across(s, width, columns * tileWidth + gapsAcross),
            down(s, height, rows * tileHeight + gapsDown)};
}

void row(QList<QRectF> &out, int count, double x, double y, const Block &b, double gap)
{
    for (int i = 0; i < count; ++i, x += b.tileWidth + gap)
        out.append(QRectF(x, y, b.tileWidth, b.tileHeight));
}

} // namespace

QList<QRectF> webcamLayoutSmall(int count, double width, double height, const WebcamLayoutSettings &settings)
{
    QList<QRectF> out;
    // Also keeps a zero column count from reaching the division in block.
    if (count <= 0)
        return out;
    const Block b = block(1, count, kSmallRatio, 1, width, height, settings);
    row(out, count, b.left, b.top, b, settings.horizontalGap);
    return out;
}

QList<QRectF> webcamLayoutGrid(int count, double width, double height, const WebcamLayoutSettings &settings)
{
    QList<QRectF> out;
    if (count <= 0)
        return out;
    int rows = 1;
    int columns = 1;
    double scale = 1;
    switch (count) {
    case 1:
    case 2:
    case 3:
        columns = count;
        break;
    case 4:
        rows = 2;
        columns = 2;
        break;
    case 5:
    case 6:
        rows = 2;
        columns = 3;
        scale = 0.8;
        break;
    default:
        break; // the first alone, then all the others in one further row
    }
    const Block b = block(rows, columns, 1, scale, width, height, settings);
    // For seven or more, columns is 1, so one tile goes here and the other six or more go below.
    const int first = std::min(columns, count);
    row(out, first, b.left, b.top, b, settings.horizontalGap);
    if (count > first) {
        // Five leaves two tiles under three; half a tile to the right centres them when the gap is
        // zero.
        const double shift = count == 5 ? b.tileWidth / 2 : 0;
        row(out, count - first, b.left + shift, b.top + b.tileHeight + settings.verticalGap, b, settings.horizontalGap);
    }
    return out;
}

} // namespace webcams
