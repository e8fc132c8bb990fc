#include "PagedDocumentWriter.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>

namespace service {
namespace {

constexpr int kTwipsPerPixel = 20;
constexpr int kVersion = 10;

enum Tag : quint16 {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    SetBackgroundColor = 9,
    DefineBitsJpeg2 = 21,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
};

// Packs bit fields most significant bit first, as the format's records want them.
class BitWriter
{
public:
    void ub(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((value >> i) & 1));
            if (++m_used == 8)
                flushByte();
        }
    }
    void sb(qint32 value, int bits) { ub(quint32(value), bits); }
    void align()
    {
        if (m_used)
            ub(0, 8 - m_used);
    }
    void u8(quint8 v)
    {
        align();
        m_out.append(char(v));
    }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xff));
        u8(quint8(v >> 8));
    }
    QByteArray take()
    {
        align();
        return std::exchange(m_out, {});
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_out;
    quint8 m_byte = 0;
    int m_used = 0;
};

// Bits that hold every value as a signed field.
int signedBits(std::initializer_list<qint64> values)
{
    int bits = 1;
    for (qint64 v : values) {
        const quint64 magnitude = quint64(v < 0 ? ~v : v);
        bits = std::max(bits, int(std::bit_width(magnitude)) + 1);
    }
    return bits;
}

void rect(BitWriter &out, qint32 xMin, qint32 xMax, qint32 yMin, qint32 yMax)
{
    const int bits = signedBits({xMin, xMax, yMin, yMax});
    out.ub(quint32(bits), 5);
    for (qint32 v : {xMin, xMax, yMin, yMax})
        out.sb(v, bits);
    out.align();
}

void tag(QByteArray &file, quint16 code, const QByteArray &body)
{
    // Always the long form: every reader takes it, whatever the length.
    char header[6];
    qToLittleEndian<quint16>(quint16((code << 6) | 0x3f), header);
    qToLittleEndian<quint32>(quint32(body.size()), header + 2);
    file.append(header, 6);
    file.append(body);
}

// A rectangle of `w` by `h` twips at (x, y) filled with bitmap `bitmapId` of `size` pixels.
QByteArray shape(quint16 shapeId, quint16 bitmapId, QSize size, qint32 x, qint32 y, qint32 w, qint32 h)
{
    BitWriter out;
    out.u16(shapeId);
    rect(out, x, x + w, y, y + h);
    out.u8(1);    // one fill style
    out.u8(0x41); // clipped, smoothed bitmap
    out.u16(bitmapId);
    // The fill's matrix maps picture pixels onto the rectangle, in 16.16 fixed point.
    const auto scaleX = qint32(std::lround(double(w) / size.width() * 65536.0));
    const auto scaleY = qint32(std::lround(double(h) / size.height() * 65536.0));
    out.ub(1, 1);
    const int scaleBits = signedBits({scaleX, scaleY});
    out.ub(quint32(scaleBits), 5);
    out.sb(scaleX, scaleBits);
    out.sb(scaleY, scaleBits);
    out.ub(0, 1); // no rotation
    const int moveBits = signedBits({x, y});
    out.ub(quint32(moveBits), 5);
    out.sb(x, moveBits);
    out.sb(y, moveBits);
    out.align();
    out.u8(0); // no line styles
    out.ub(1, 4);
    out.ub(0, 4);
    // Move to the corner with fill style 1 (the fill on the right of each edge), then go round clockwise.
    out.ub(0b000101, 6);
    const int cornerBits = signedBits({x, y});
    out.ub(quint32(cornerBits), 5);
    out.sb(x, cornerBits);
    out.sb(y, cornerBits);
    out.ub(1, 1);
    const int edgeBits = std::max(2, signedBits({w, h, -w, -h}));
    for (auto [dx, dy] : {std::pair{w, 0}, {0, h}, {-w, 0}, {0, -h}}) {
        out.ub(0b11, 2); // an edge, straight
        out.ub(quint32(edgeBits - 2), 4);
        out.ub(1, 1); // general line: both deltas
        out.sb(dx, edgeBits);
        out.sb(dy, edgeBits);
    }
    out.ub(0, 6); // end of the shape
    return out.take();
}

} // namespace

QByteArray writePagedDocument(const QList<PagePicture> &pages)
{
    if (pages.isEmpty() ||
        std::any_of(pages.begin(), pages.end(), [](const PagePicture &p) { return p.size.isEmpty(); }))
        return {};
    const qint32 stageW = pages.first().size.width() * kTwipsPerPixel;
    const qint32 stageH = pages.first().size.height() * kTwipsPerPixel;

    QByteArray file("FWS");
    file.append(char(kVersion));
    file.append(4, '\0'); // the length, filled in last
    BitWriter header;
    rect(header, 0, stageW, 0, stageH);
    header.u16(0x0100); // one frame a second; pages do not play
    header.u16(quint16(pages.size()));
    file.append(header.take());

    tag(file, SetBackgroundColor, QByteArray("\xff\xff\xff", 3));
    quint16 id = 1;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PagePicture &page = pages.at(i);
        const quint16 bitmapId = id++;
        const quint16 shapeId = id++;
        BitWriter bitmap;
        bitmap.u16(bitmapId);
        tag(file, DefineBitsJpeg2, bitmap.take() + page.jpeg);

        const double scale = std::min(double(stageW) / page.size.width(), double(stageH) / page.size.height());
        const auto w = qint32(std::lround(page.size.width() * scale));
        const auto h = qint32(std::lround(page.size.height() * scale));
        tag(file, DefineShape, shape(shapeId, bitmapId, page.size, (stageW - w) / 2, (stageH - h) / 2, w, h));

        if (i > 0) {
            BitWriter remove;
            remove.u16(1);
            tag(file, RemoveObject2, remove.take());
        }
        BitWriter place;
        place.u8(0x02); // a character
        place.u16(1);   // depth
        place.u16(shapeId);
        tag(file, PlaceObject2, place.take());
        tag(file, ShowFrame, {});
    }
    tag(file, End, {});
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 4);
    return file;
}

} // namespace service
