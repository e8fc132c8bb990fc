#pragma once

// Reads the time code that the test-picture camera burns into its pictures,
// wherever a picture is drawn: in the camera's own image, or in a screenshot
// of a tile that scales and crops it. It tells when the picture was taken, as
// the low bits of the wall-clock time in milliseconds.

#include "platform/media/TestPictureCamera.h"

#include <QImage>
#include <QRectF>

#include <optional>

namespace testing_support {

using media::TestPictureCamera;

// Where a picture of `source` size lies when a tile of `tile` fills itself with it, cropping what
// does not fit (the tile's place may lie partly outside it).
inline QRectF croppedPicture(const QRectF &tile, QSizeF source)
{
    const double scale = std::max(tile.width() / source.width(), tile.height() / source.height());
    const QSizeF drawn = source * scale;
    return {tile.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn};
}

// The time code of the test picture drawn at `picture` in `image`; none when the strip cannot be read.
inline std::optional<quint32> readTimeCode(const QImage &image, const QRectF &picture)
{
    constexpr int cells = TestPictureCamera::kTimeCodeCells;
    const double cellWidth =
        (TestPictureCamera::kTimeCodeRight - TestPictureCamera::kTimeCodeLeft) * picture.width() / cells;
    const double top = picture.top() + TestPictureCamera::kTimeCodeTop * picture.height();
    const double height = (TestPictureCamera::kTimeCodeBottom - TestPictureCamera::kTimeCodeTop) * picture.height();
    // The middle of each cell, away from the blur at its edges.
    const auto level = [&](int cell) {
        const double left = picture.left() + TestPictureCamera::kTimeCodeLeft * picture.width() + cell * cellWidth;
        const QRect area = QRectF(left + cellWidth * 0.3, top + height * 0.3, cellWidth * 0.4, height * 0.4)
                               .toAlignedRect()
                               .intersected(image.rect());
        if (area.isEmpty())
            return -1.0;
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qGray(image.pixel(x, y));
        }
        return sum / (area.width() * area.height());
    };
    const double white = (level(0) + level(cells - 1)) / 2;
    const double black = (level(1) + level(cells - 2)) / 2;
    if (level(0) < 0 || level(cells - 1) < 0 || white - black < 80)
        return std::nullopt;
    quint32 code = 0;
    for (int bit = 0; bit < TestPictureCamera::kTimeCodeBits; ++bit) {
        const double l = level(2 + bit);
        if (l < 0)
            return std::nullopt;
        code = (code << 1) | (l > (white + black) / 2 ? 1u : 0u);
    }
    return code;
}

// The low time-code bits of a wall-clock time in milliseconds since the epoch.
inline quint32 timeCodeOf(qint64 msSinceEpoch)
{
    return quint32(quint64(msSinceEpoch) & ((quint64(1) << TestPictureCamera::kTimeCodeBits) - 1));
}

// Milliseconds from time code `b` to time code `a`, the shorter way round.
inline qint64 timeCodeDifference(quint32 a, quint32 b)
{
    constexpr qint64 span = qint64(1) << TestPictureCamera::kTimeCodeBits;
    qint64 d = (qint64(a) - qint64(b)) % span;
    if (d >= span / 2)
        d -= span;
    if (d < -span / 2)
        d += span;
    return d;
}

} // namespace testing_support
