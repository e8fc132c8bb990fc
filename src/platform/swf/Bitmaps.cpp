/*
 * Turns the picture data of bitmap tags into premultiplied 32-bit images. JPEG data is first
 * reduced to one stream, then read by Qt's decoder, and a separate alpha plane is merged in
 * afterwards. Lossless pictures are unpacked and converted pixel by pixel here. Both ways check
 * the size before they allocate pixels, and report failure as a null image with the reason in
 * `error`.
 */
#include "platform/swf/Bitmaps.h"

#include "platform/swf/Inflate.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace swf {

namespace {

// Plain char may be signed, in which case 0xFF would compare as -1; marker tests and lengths need
// the unsigned value.
quint8 at(QByteArrayView data, qsizetype i) { return quint8(data[i]); }

bool startsWith(QByteArrayView data, qsizetype at, QByteArrayView prefix)
{
    return data.size() - at >= prefix.size() && data.sliced(at, prefix.size()) == prefix;
}

bool checkSize(QSize size, const BitmapLimits &limits, QString *error)
{
    if (size.width() <= 0 || size.height() <= 0) {
        *error = u"a picture without pixels"_s;
        return false;
    }
    // The product is taken in 64 bits, and the side limit also stops a long, thin picture whose
    // area would pass.
    if (size.width() > limits.maxSide || size.height() > limits.maxSide ||
        qint64(size.width()) * size.height() > limits.maxPixels) {
        *error = u"a picture of %1 x %2 pixels is larger than allowed"_s.arg(size.width()).arg(size.height());
        return false;
    }
    return true;
}

// A premultiplied colour may not exceed its alpha: with a = 100, a red of 120 becomes 100.
QRgb premultiplied(int a, int r, int g, int b) { return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a); }

} // namespace

// Copies the stream segment by segment after a single start marker, leaving out inner start and
// end markers, and closes it with one end marker. Whenever the structure does not add up, the
// input is returned unchanged for the decoder to judge.
QByteArray joinJpegStreams(QByteArrayView data)
{
    static constexpr char eoiSoi[] = {char(0xFF), char(0xD9), char(0xFF), char(0xD8)};
    qsizetype p = 0;
    while (startsWith(data, p, QByteArrayView(eoiSoi, 4)))
        p += 4;
    if (!startsWith(data, p, QByteArrayView(eoiSoi + 2, 2)))
        return data.toByteArray(); // not a JPEG; the decoder says what it is
    QByteArray out(eoiSoi + 2, 2);
    out.reserve(data.size());
    p += 2;
    const qsizetype n = data.size();
    while (p + 1 < n) {
        if (at(data, p) != 0xFF)
            return data.toByteArray(); // lost track of the markers: leave the data as it was
        const quint8 marker = at(data, p + 1);
        if (marker == 0xFF) {
            // A marker may be preceded by extra 0xFF fill bytes; step over one and look again.
            ++p;
        } else if (marker == 0xD9) {
            if (startsWith(data, p, QByteArrayView(eoiSoi, 4))) {
                p += 4;
                continue;
            }
            // An end marker with no start behind it is the real end; what follows it is dropped,
            // and the marker itself is written after the loop.
            break;
        } else if (marker == 0xD8) {
            p += 2;
        } else if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            // These markers stand alone, without a length field.
            out.append(data.sliced(p, 2));
            p += 2;
        } else {
            if (p + 3 >= n)
                return data.toByteArray();
            // The length counts its own two bytes but not the marker: 00 10 means 16, so 18 bytes
            // are copied.
            const qsizetype length = (at(data, p + 2) << 8) | at(data, p + 3);
            if (length < 2 || p + 2 + length > n)
                return data.toByteArray();
            out.append(data.sliced(p, 2 + length));
            p += 2 + length;
            if (marker == 0xDA) {
                // Entropy-coded data runs to the next marker that is neither a
                // stuffed zero nor a restart.
                qsizetype q = p;
                while (q + 1 < n &&
                       !(at(data, q) == 0xFF && at(data, q + 1) != 0 &&
                         !(at(data, q + 1) >= 0xD0 && at(data, q + 1) <= 0xD7)))
                    ++q;
                // No further marker was found, so the last byte belongs to the scan too.
                if (q + 1 >= n)
                    q = n;
                out.append(data.sliced(p, q - p));
                p = q;
            }
        }
    }
    out.append(eoiSoi, 2);
    return out;
}

QImage decodePicture(QByteArrayView tables, QByteArrayView data, const BitmapLimits &limits, QString *error)
{
    QByteArray bytes = tables.isEmpty() ? data.toByteArray() : tables.toByteArray() + data.toByteArray();
    // Tables and picture are each a stream of their own, so the join between them has to be
    // removed before decoding.
    bytes = joinJpegStreams(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.size().isValid()) {
        *error = u"undecodable picture: %1"_s.arg(reader.errorString());
        return {};
    }
    // The size comes from the picture's header, so an oversized picture is refused before its
    // pixels are decoded.
    if (!checkSize(reader.size(), limits, error))
        return {};
    QImage image = reader.read();
    if (image.isNull()) {
        *error = u"undecodable picture: %1"_s.arg(reader.errorString());
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage decodePictureWithAlpha(QByteArrayView data, QByteArrayView packedAlpha, const BitmapLimits &limits,
                              QString *error)
{
    QImage image = decodePicture({}, data, limits, error);
    if (image.isNull())
        return {};
    static constexpr char jpegStart[] = {char(0xFF), char(0xD8)};
    static constexpr char wrongStart[] = {char(0xFF), char(0xD9)};
    // An end marker in front is accepted as JPEG too, since joinJpegStreams() drops a leading end
    // and start pair.
    if (!data.startsWith(QByteArrayView(jpegStart, 2)) && !data.startsWith(QByteArrayView(wrongStart, 2)))
        return image; // PNG and GIF bring their own alpha
    if (packedAlpha.isEmpty())
        return image;
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    const Inflated alpha = inflateZlib(packedAlpha, pixels, pixels);
    if (alpha.data.size() < pixels) {
        *error = u"the alpha plane holds %1 of %2 pixels"_s.arg(alpha.data.size()).arg(pixels);
        return {};
    }
    // The plane has no row padding, so `a` simply runs on from one row to the next.
    const auto *a = reinterpret_cast<const uchar *>(alpha.data.constData());
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, ++a)
            line[x] = premultiplied(*a, qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return image;
}

QImage decodeLossless(BitReader &in, int version, const BitmapLimits &limits, QString *error)
{
    const quint8 format = in.u8();
    const int width = in.u16();
    const int height = in.u16();
    // The byte holds the number of colours less one, so 255 stands for 256.
    const int paletteSize = format == 3 ? in.u8() + 1 : 0;
    if (in.failed()) {
        *error = u"the data ends inside the picture's header"_s;
        return {};
    }
    if (format != 3 && format != 5 && !(format == 4 && version == 1)) {
        *error = u"unknown lossless picture format %1"_s.arg(format);
        return {};
    }
    if (!checkSize(QSize(width, height), limits, error))
        return {};

    const int colourBytes = version == 1 ? 3 : 4;
    // Rows are padded to a multiple of four bytes: 5 indexed pixels take 8 bytes, and 3 pixels of
    // two bytes take 8 as well.
    const qsizetype rowBytes = format == 3 ? (qsizetype(width) + 3) & ~3
        : format == 4                      ? (qsizetype(width) * 2 + 3) & ~3
                                           : qsizetype(width) * 4;
    const qsizetype paletteBytes = qsizetype(paletteSize) * colourBytes;
    const qsizetype expected = paletteBytes + rowBytes * height;
    const Inflated packed = inflateZlib(in.rest(), expected, expected);
    // The padding of the last row is sometimes left out.
    const qsizetype needed = expected - (rowBytes - (format == 3 ? width : format == 4 ? width * 2 : width * 4));
    if (packed.data.size() < needed) {
        *error = u"the picture holds %1 of %2 bytes"_s.arg(packed.data.size()).arg(needed);
        return {};
    }
    QByteArray data = packed.data;
    // Filling up with zeros lets the loops below address whole rows even when the last padding is
    // absent.
    data.resize(expected, '\0');
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        *error = u"no memory for the picture"_s;
        return {};
    }
    std::vector<QRgb> palette(paletteSize);
    for (int i = 0; i < paletteSize; ++i) {
        const uchar *c = bytes + qsizetype(i) * colourBytes;
        // Palette entries keep alpha last, whereas the direct pixels below keep it first.
        palette[i] = version == 1 ? qRgb(c[0], c[1], c[2]) : premultiplied(c[3], c[0], c[1], c[2]);
    }
    for (int y = 0; y < height; ++y) {
        const uchar *row = bytes + paletteBytes + rowBytes * y;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (format == 3) {
                // An index past the palette gives a transparent pixel instead of a read outside
                // it.
                line[x] = row[x] < paletteSize ? palette[row[x]] : 0;
            } else if (format == 4) {
                const int pixel = (row[2 * x] << 8) | row[2 * x + 1];
                const int r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
                // Repeating the top bits at the bottom stretches 0..31 over 0..255: 31 becomes 255
                // and 16 becomes 132.
                line[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
            } else {
                const uchar *c = row + 4 * x;
                line[x] = version == 1 ? qRgb(c[1], c[2], c[3]) : premultiplied(c[0], c[1], c[2], c[3]);
            }
        }
    }
    return image;
}

} // namespace swf
