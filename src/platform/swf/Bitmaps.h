#pragma once

// Pictures of a document, decoded into premultiplied ARGB: JPEG (with shared
// tables, with a separate alpha plane), PNG and GIF where newer files put
// them in place of a JPEG, and the zlib-packed lossless formats.

#include "platform/swf/BitReader.h"

#include <QImage>
#include <QString>

namespace swf {

struct BitmapLimits
{
    qint64 maxPixels = 48 << 20;
    int maxSide = 16384;
};

// Makes the JPEG data of a document acceptable to a standard decoder: drops
// the stray "end of image, start of image" pairs that join tables and picture
// (and that older files put in front of the data), keeping one stream.
QByteArray joinJpegStreams(QByteArrayView data);

// `tables` is empty or the shared tables of the document.
QImage decodePicture(QByteArrayView tables, QByteArrayView data, const BitmapLimits &limits, QString *error);

// A JPEG with its zlib-packed alpha plane, one byte a pixel. The picture is
// premultiplied, but lossy compression can leave a colour above its alpha,
// which is clamped.
QImage decodePictureWithAlpha(QByteArrayView data, QByteArrayView packedAlpha, const BitmapLimits &limits,
                              QString *error);

// The body of a lossless bitmap tag after its id; `version` is 1 or 2 (with alpha).
QImage decodeLossless(BitReader &in, int version, const BitmapLimits &limits, QString *error);

} // namespace swf
