#pragma once

// Writes movie documents byte by byte for tests: bit fields, the shared
// records, tags, shape outlines and the file around them, so that a test can
// build exactly the tag it is about. Also splits existing files into tags, to
// write them out again in another form.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace swftest {

class Bits
{
public:
    Bits &ub(quint32 value, int bits);
    Bits &sb(qint32 value, int bits) { return ub(quint32(value), bits); }
    Bits &u8(int value);
    Bits &u16(int value);
    Bits &u32(quint32 value);
    Bits &bytes(const QByteArray &data);
    Bits &rgb(QColor c);
    Bits &rgba(QColor c);
    Bits &rect(QRect r); // from x0,y0 to x1,y1 in twips: QRect(QPoint(x0, y0), QPoint(x1, y1))
    // scale and rotate are 16.16 numbers; a full matrix in the fewest bits that hold it.
    Bits &matrix(double sx = 1, double sy = 1, double r0 = 0, double r1 = 0, int tx = 0, int ty = 0);
    Bits &align();

    QByteArray data()
    {
        align();
        return m_data;
    }

private:
    QByteArray m_data;
    int m_bit = 0;
};

// The bits a signed value needs.
int signedBits(std::initializer_list<qint64> values);

// The records of one shape: styles first, then edges, in the file's units.
class ShapeWriter
{
public:
    // `version` picks colour sizes and line style kinds as the shape tags do.
    explicit ShapeWriter(int version) : m_version(version) {}

    ShapeWriter &solidFill(QColor colour);
    ShapeWriter &gradientFill(int type, const std::vector<std::pair<int, QColor>> &stops, double sx, double sy, int tx,
                              int ty, int spread = 0, double focal = 0);
    ShapeWriter &bitmapFill(int type, int bitmapId, double sx, double sy, int tx, int ty, double r0 = 0, double r1 = 0);
    ShapeWriter &lineStyle(int width, QColor colour);
    // Line style 2: cap 0 round / 1 none / 2 square, join 0 round / 1 bevel / 2 miter.
    ShapeWriter &lineStyle2(int width, QColor colour, int cap, int join);

    // Ends the style arrays; later calls write records.
    ShapeWriter &beginRecords();
    // A glyph has no style arrays, only the one implicit fill.
    ShapeWriter &beginGlyph();
    // A style change: -1 leaves a style as it is.
    ShapeWriter &change(int fill0, int fill1, int line, std::optional<QPoint> moveTo = {});
    ShapeWriter &line(int dx, int dy);
    ShapeWriter &curve(int cdx, int cdy, int adx, int ady);
    // A closed rectangle drawn from the pen's position with the current styles.
    ShapeWriter &rectangle(QRect r, int fill0, int fill1, int line);
    QByteArray finish();

private:
    int m_version;
    Bits m_styles;
    Bits m_records;
    int m_fills = 0, m_lines = 0;
    QByteArray m_fillData, m_lineData;
};

QByteArray tag(int code, const QByteArray &body);

// A whole file: `signature` "FWS", "CWS" or "ZWS".
QByteArray movie(const QByteArray &tags, QRect stage = QRect(QPoint(0, 0), QPoint(2000, 2000)), int version = 10,
                 const char *signature = "FWS");

// Tags that many tests use.
// `shape4Flags` is the flag byte of the fourth shape tag (4: nonzero winding).
QByteArray defineShape(int code, int id, const QByteArray &records, int shape4Flags = 0);
QByteArray place2(int depth, int id, int clipDepth = 0);
QByteArray showFrame();

// A picture as the JPEG encoder writes it, and split into shared tables and the rest.
QByteArray jpeg(const QImage &image, int quality = 95);
std::pair<QByteArray, QByteArray> splitJpeg(const QByteArray &jpeg);
QByteArray zlib(const QByteArray &data);

// A file's unpacked body (after the eight header bytes), its version, and its
// tags as (code, body) pairs after the stage header.
struct ParsedMovie
{
    int version = 0;
    QByteArray header; // stage, rate and frame count
    std::vector<std::pair<int, QByteArray>> tags;
};
ParsedMovie splitMovie(const QByteArray &file);
QByteArray joinMovie(const ParsedMovie &movie, int version, const char *signature);

} // namespace swftest
