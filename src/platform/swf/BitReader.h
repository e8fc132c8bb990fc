#pragma once

// Reads the little-endian integers and the packed bit fields of one tag body.
// Failure is sticky: once a read would pass the end, every later read returns
// zero and failed() stays true, so a parser can read a whole record and check
// once. Counts read from the data are checked with fits() before anything is
// allocated for them.

#include <QByteArrayView>
#include <QColor>
#include <QRectF>
#include <QTransform>

namespace swf {

class BitReader
{
public:
    explicit BitReader(QByteArrayView data) : m_data(data) {}

    quint8 u8();
    quint16 u16();
    quint32 u32();
    qint16 s16() { return qint16(u16()); }
    // A 8.8 fixed-point number.
    double fixed8() { return s16() / 256.0; }
    // Bit fields, most significant bit first; `bits` is at most 32.
    quint32 ub(int bits);
    qint32 sb(int bits);
    // A 16.16 fixed-point bit field.
    double fb(int bits) { return sb(bits) / 65536.0; }
    // Later byte reads start at the next whole byte.
    void align()
    {
        if (m_bit) {
            m_bit = 0;
            ++m_pos;
        }
    }

    QByteArrayView bytes(qsizetype n);
    QByteArrayView rest();
    // A zero-terminated string, without its terminator.
    QByteArrayView string();
    void skip(qsizetype n) { bytes(n); }

    // The packed records that many tags share.
    QRectF rect();
    QTransform matrix();
    QColor rgb();
    QColor rgba();

    // True when `count` items of at least `minBits` bits each can still be in the data.
    bool fits(quint64 count, int minBits) const;
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    int m_bit = 0; // bits already taken from m_data[m_pos]
    bool m_failed = false;
};

} // namespace swf
