#pragma once

// The two compressions of document bodies and embedded pictures, with a cap on
// what they may grow to, since a few compressed bytes can claim gigabytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace swf {

enum class InflateStatus { Ok, Truncated, Damaged, TooLarge };

struct Inflated
{
    QByteArray data;
    InflateStatus status = InflateStatus::Ok;
};

// A zlib stream, up to `maxSize` bytes of output. `sizeHint` (capped) is reserved up front.
Inflated inflateZlib(QByteArrayView input, qsizetype maxSize, qsizetype sizeHint = 0);

// A raw LZMA stream as documents store it: five bytes of properties, then the
// data, which unpacks to exactly `size` bytes.
Inflated inflateLzma(QByteArrayView properties, QByteArrayView input, qsizetype size);

} // namespace swf
