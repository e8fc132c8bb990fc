/*
 * Packs values into bit and byte fields, builds SWF files from them, and takes such files apart
 * again. Bits does the packing: ShapeWriter and the tag functions append to one and take its data.
 * ShapeWriter keeps styles apart from edge records, so styles must be added before beginRecords,
 * and finish joins the two. movie sets the stage header before the tags and an end tag after them,
 * and wrap adds the file header and packs the rest. splitMovie and joinMovie read a file into tags
 * and write it back, perhaps with another version or signature.
 */
#include "SwfBuilder.h"

#include <QBuffer>

#include <lzma.h>
#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace swftest {

// Writes the low `bits` bits of value, highest first, and opens a new zero byte whenever m_bit is
// 0, so just the 1 bits need setting. ub(5, 3) on an empty buffer leaves the byte 0xA0 and m_bit
// at 3.
Bits &Bits::ub(quint32 value, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        if (m_bit == 0)
            m_data.append('\0');
        if ((value >> i) & 1)
            m_data[m_data.size() - 1] = char(quint8(m_data.back()) | (0x80 >> m_bit));
        m_bit = (m_bit + 1) % 8;
    }
    return *this;
}

Bits &Bits::align()
{
    // Nothing is appended: the unused bits of the last byte are already zero, and m_bit 0 makes
    // the next ub open a new byte.
    m_bit = 0;
    return *this;
}

Bits &Bits::u8(int value)
{
    align();
    m_data.append(char(value & 0xFF));
    return *this;
}

// Low byte first. u8 masks its argument, so the upper bits need no clearing here.
Bits &Bits::u16(int value) { return u8(value).u8(value >> 8); }

Bits &Bits::u32(quint32 value) { return u16(int(value & 0xFFFF)).u16(int(value >> 16)); }

Bits &Bits::bytes(const QByteArray &data)
{
    align();
    m_data.append(data);
    return *this;
}

Bits &Bits::rgb(QColor c) { return u8(c.red()).u8(c.green()).u8(c.blue()); }

Bits &Bits::rgba(QColor c) { return rgb(c).u8(c.alpha()); }

int signedBits(std::initializer_list<qint64> values)
{
    // Widens until every value fits two's complement, -2^(bits-1) to 2^(bits-1)-1. 2000 needs 12
    // bits, as 11 end at 1023, while 0 and -1 fit in one.
    int bits = 1;
    for (qint64 v : values)
        while (v < -(qint64(1) << (bits - 1)) || v >= (qint64(1) << (bits - 1)))
            ++bits;
    return bits;
}

Bits &Bits::rect(QRect r)
{
    align();
    // One width serves all four fields and must itself fit in five bits. For 0 to 2000 both ways
    // it is 12, so the record takes 5 + 4 * 12 = 53 bits, padded to 7 bytes.
    const int bits = signedBits({r.left(), r.right(), r.top(), r.bottom()});
    ub(quint32(bits), 5);
    sb(r.left(), bits).sb(r.right(), bits).sb(r.top(), bits).sb(r.bottom(), bits);
    return align();
}

Bits &Bits::matrix(double sx, double sy, double r0, double r1, int tx, int ty)
{
    align();
    const auto fixed = [](double v) { return qint32(std::lround(v * 65536)); };
    // A scale of 1 by 1 is written as a single 0 bit, which readers take as no scaling. The
    // rotation below works the same way with 0.
    const bool scale = sx != 1 || sy != 1;
    ub(scale, 1);
    if (scale) {
        const int bits = signedBits({fixed(sx), fixed(sy)});
        ub(quint32(bits), 5).sb(fixed(sx), bits).sb(fixed(sy), bits);
    }
    const bool rotate = r0 != 0 || r1 != 0;
    ub(rotate, 1);
    if (rotate) {
        const int bits = signedBits({fixed(r0), fixed(r1)});
        ub(quint32(bits), 5).sb(fixed(r0), bits).sb(fixed(r1), bits);
    }
    // The translation has no presence bit, so even 0, 0 is written: a width of 1 and two zero
    // bits.
    const int bits = signedBits({tx, ty});
    ub(quint32(bits), 5).sb(tx, bits).sb(ty, bits);
    return align();
}

ShapeWriter &ShapeWriter::solidFill(QColor colour)
{
    Bits b;
    b.u8(0x00);
    // Below version 3 the format has no alpha byte in shape colours, so the alpha is dropped.
    m_version >= 3 ? b.rgba(colour) : b.rgb(colour);
    m_fillData += b.data();
    ++m_fills;
    return *this;
}

ShapeWriter &ShapeWriter::gradientFill(int type, const std::vector<std::pair<int, QColor>> &stops, double sx, double sy,
                                       int tx, int ty, int spread, double focal)
{
    Bits b;
    b.u8(type).matrix(sx, sy, 0, 0, tx, ty);
    // The stop count has four bits, so at most 15 stops fit.
    b.ub(quint32(spread), 2).ub(0, 2).ub(quint32(stops.size()), 4);
    for (const auto &[ratio, colour] : stops) {
        b.u8(ratio);
        m_version >= 3 ? b.rgba(colour) : b.rgb(colour);
    }
    // Just the focal gradient ends with this 8.8 number; 0.5 is written as 128.
    if (type == 0x13)
        b.u16(int(std::lround(focal * 256)));
    m_fillData += b.data();
    ++m_fills;
    return *this;
}

ShapeWriter &ShapeWriter::bitmapFill(int type, int bitmapId, double sx, double sy, int tx, int ty, double r0, double r1)
{
    Bits b;
    b.u8(type).u16(bitmapId).matrix(sx, sy, r0, r1, tx, ty);
    m_fillData += b.data();
    ++m_fills;
    return *this;
}

ShapeWriter &ShapeWriter::lineStyle(int width, QColor colour)
{
    Bits b;
    b.u16(width);
    m_version >= 3 ? b.rgba(colour) : b.rgb(colour);
    m_lineData += b.data();
    ++m_lines;
    return *this;
}

ShapeWriter &ShapeWriter::lineStyle2(int width, QColor colour, int cap, int join)
{
    Bits b;
    b.u16(width).ub(quint32(cap), 2).ub(quint32(join), 2).ub(0, 1).ub(0, 4).ub(0, 5).ub(0, 1).ub(quint32(cap), 2);
    if (join == 2)
        b.u16(3 * 256);
    // Unlike lineStyle, this writes the alpha byte whatever m_version is.
    b.rgba(colour);
    m_lineData += b.data();
    ++m_lines;
    return *this;
}

ShapeWriter &ShapeWriter::beginRecords()
{
    // The counts stand before the styles but are known only now, which is why the styles were held
    // back. A fill or line added after this call would not reach the output.
    m_styles.u8(m_fills).bytes(m_fillData).u8(m_lines).bytes(m_lineData);
    m_styles.ub(4, 4).ub(4, 4); // four bits for style numbers
    return *this;
}

ShapeWriter &ShapeWriter::beginGlyph()
{
    m_styles.ub(4, 4).ub(4, 4);
    return *this;
}

ShapeWriter &ShapeWriter::change(int fill0, int fill1, int line, std::optional<QPoint> moveTo)
{
    // The first 0 marks a record that is not an edge; the next says that no new style arrays
    // follow. The fields below must keep the order move, fill0, fill1, line, the reverse of their
    // flags. Style numbers run from 1 in the order added, 0 is none, and four bits hold up to 15.
    // With nothing to change, the six zero bits would read as the end of the shape.
    m_records.ub(0, 1).ub(0, 1).ub(line >= 0, 1).ub(fill1 >= 0, 1).ub(fill0 >= 0, 1).ub(moveTo.has_value(), 1);
    if (moveTo) {
        const int bits = signedBits({moveTo->x(), moveTo->y()});
        m_records.ub(quint32(bits), 5).sb(moveTo->x(), bits).sb(moveTo->y(), bits);
    }
    if (fill0 >= 0)
        m_records.ub(quint32(fill0), 4);
    if (fill1 >= 0)
        m_records.ub(quint32(fill1), 4);
    if (line >= 0)
        m_records.ub(quint32(line), 4);
    return *this;
}

ShapeWriter &ShapeWriter::line(int dx, int dy)
{
    // The four-bit field stores the width less two, so the width runs from 2 to 17. line(1, 0)
    // needs 2 bits and stores 0.
    const int bits = std::max(2, signedBits({dx, dy}));
    m_records.ub(1, 1).ub(1, 1).ub(quint32(bits - 2), 4).ub(1, 1).sb(dx, bits).sb(dy, bits);
    return *this;
}

ShapeWriter &ShapeWriter::curve(int cdx, int cdy, int adx, int ady)
{
    // The anchor offset is measured from the control point, not from the start of the curve.
    const int bits = std::max(2, signedBits({cdx, cdy, adx, ady}));
    m_records.ub(1, 1).ub(0, 1).ub(quint32(bits - 2), 4).sb(cdx, bits).sb(cdy, bits).sb(adx, bits).sb(ady, bits);
    return *this;
}

ShapeWriter &ShapeWriter::rectangle(QRect r, int fill0, int fill1, int line)
{
    const int w = r.width() - 1, h = r.height() - 1; // QRect(QPoint, QPoint) is inclusive
    // The move goes to r.topLeft() wherever the pen was, and the four edges end there again.
    change(fill0, fill1, line, r.topLeft());
    return this->line(w, 0).line(0, h).line(-w, 0).line(0, -h);
}

QByteArray ShapeWriter::finish()
{
    // Six zero bits end the shape. data() pads each part to whole bytes, so the records start on a
    // byte boundary.
    m_records.ub(0, 6);
    return m_styles.data() + m_records.data();
}

QByteArray tag(int code, const QByteArray &body)
{
    Bits b;
    // The code fills the upper ten bits and the length the lower six. A length field of 0x3F
    // announces a 32-bit length, so a body of exactly 63 bytes already needs the long form. place2
    // without a clip has 5 bytes: 26 << 6 | 5 is 0x0685.
    if (body.size() < 0x3F) {
        b.u16((code << 6) | int(body.size()));
    } else {
        b.u16((code << 6) | 0x3F).u32(quint32(body.size()));
    }
    return b.data() + body;
}

QByteArray defineShape(int code, int id, const QByteArray &records, int shape4Flags)
{
    Bits b;
    // The bounds are fixed and not measured from the records.
    b.u16(id).rect(QRect(QPoint(0, 0), QPoint(2000, 2000)));
    if (code == 83)
        b.rect(QRect(QPoint(0, 0), QPoint(2000, 2000))).u8(shape4Flags);
    return tag(code, b.data() + records);
}

QByteArray place2(int depth, int id, int clipDepth)
{
    Bits b;
    // 0x02 announces the character id and 0x40 the clip depth, so flag and field must appear or be
    // left out together.
    b.u8(0x02 | (clipDepth ? 0x40 : 0)).u16(depth).u16(id);
    if (clipDepth)
        b.u16(clipDepth);
    return tag(26, b.data());
}

QByteArray showFrame() { return tag(1, {}); }

static QByteArray lzma(const QByteArray &data, QByteArray &properties)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        throw std::runtime_error("lzma");
    QByteArray out(data.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    stream.avail_in = size_t(data.size());
    stream.next_out = reinterpret_cast<uint8_t *>(out.data());
    stream.avail_out = size_t(out.size());
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {}
    out.truncate(out.size() - qsizetype(stream.avail_out));
    lzma_end(&stream);
    // The first 13 bytes are five of properties and eight of unpacked size. SWF keeps the size in
    // its own header, so wrap needs the properties alone.
    properties = out.left(5);
    return out.mid(13); // after the properties and the unpacked size
}

QByteArray zlib(const QByteArray &data)
{
    // size goes in as the room available, the worst case, and comes back as the bytes written.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(out.data()),
             &size,
             reinterpret_cast<const Bytef *>(data.constData()),
             uLong(data.size()));
    out.truncate(qsizetype(size));
    return out;
}

static QByteArray wrap(const QByteArray &body, int version, const char *signature)
{
    Bits head;
    // The length is that of the unpacked file, these eight bytes included, whatever the signature.
    head.bytes(QByteArray(signature, 3)).u8(version).u32(quint32(body.size() + 8));
    const QByteArray kind(signature, 3);
    if (kind == "CWS")
        return head.data() + zlib(body);
    if (kind == "ZWS") {
        QByteArray properties;
        const QByteArray packed = lzma(body, properties);
        Bits length;
        // Counts the packed data without the five property bytes that stand between this field and
        // the data.
        length.u32(quint32(packed.size()));
        return head.data() + length.data() + properties + packed;
    }
    return head.data() + body;
}

QByteArray movie(const QByteArray &tags, QRect stage, int version, const char *signature)
{
    Bits header;
    // The rate is an 8.8 number, here 12 frames a second. The frame count is 1 however many frames
    // the tags show.
    header.rect(stage).u16(12 << 8).u16(1);
    return wrap(header.data() + tags + tag(0, {}), version, signature);
}

QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return data;
}

std::pair<QByteArray, QByteArray> splitJpeg(const QByteArray &jpeg)
{
    const QByteArray soi("\xFF\xD8", 2), eoi("\xFF\xD9", 2);
    // Each half gets its own start marker, and the tables an end marker too, so both read as
    // separate JPEG streams.
    QByteArray tables = soi, image = soi;
    qsizetype p = 2;
    while (p + 4 <= jpeg.size()) {
        const quint8 marker = quint8(jpeg[p + 1]);
        // The length is big-endian and counts its own two bytes but not the marker, so a segment
        // of length 67 takes 69 bytes.
        const qsizetype length = (quint8(jpeg[p + 2]) << 8) | quint8(jpeg[p + 3]);
        // Scan data has no length to step over, so the rest is copied whole.
        if (marker == 0xDA) {
            image += jpeg.mid(p); // the scan and the end
            break;
        }
        (marker == 0xDB || marker == 0xC4 ? tables : image) += jpeg.mid(p, 2 + length);
        p += 2 + length;
    }
    return {tables + eoi, image};
}

ParsedMovie splitMovie(const QByteArray &file)
{
    ParsedMovie movie;
    movie.version = quint8(file[3]);
    QByteArray body = file.mid(8);
    if (file.startsWith("CWS")) {
        // qUncompress wants the unpacked size in front, big-endian.
        const quint32 size =
            quint32(quint8(file[4]) | quint8(file[5]) << 8 | quint8(file[6]) << 16 | quint32(quint8(file[7])) << 24) -
            8;
        const char framed[] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        body = qUncompress(QByteArray(framed, 4) + file.mid(8));
    }
    const int bits = quint8(body[0]) >> 3;
    // The top five bits of the body give the width of the stage fields. With 12 bits the stage
    // takes (5 + 48 + 7) / 8 = 7 bytes; rate and frame count add 4.
    const qsizetype headerSize = (5 + 4 * bits + 7) / 8 + 4;
    movie.header = body.left(headerSize);
    qsizetype p = headerSize;
    while (p + 2 <= body.size()) {
        const int word = quint8(body[p]) | (quint8(body[p + 1]) << 8);
        p += 2;
        qsizetype length = word & 0x3F;
        if (length == 0x3F) {
            length = quint8(body[p]) | (quint8(body[p + 1]) << 8) | (quint8(body[p + 2]) << 16) |
                (qsizetype(quint8(body[p + 3])) << 24);
            p += 4;
        }
        // The end tag is stored too, so joinMovie need not add one.
        movie.tags.emplace_back(word >> 6, body.mid(p, length));
        p += length;
        if ((word >> 6) == 0)
            break;
    }
    return movie;
}

QByteArray joinMovie(const ParsedMovie &movie, int version, const char *signature)
{
    QByteArray body = movie.header;
    // tag chooses the length form anew from the body size, so a short body that came with a long
    // length is written back with a short one.
    for (const auto &[code, data] : movie.tags)
        body += tag(code, data);
    return wrap(body, version, signature);
}

} // namespace swftest
