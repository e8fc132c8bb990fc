/*
 * Walks one byte buffer with a byte position and a bit offset that every read shares. Whole-byte
 * reads drop the rest of a half-read byte first, while bit fields go on from where the last one
 * stopped. The packed records are built from these reads, so their fields must be taken in file
 * order, and callers check failed() before they use a result.
 */
#include "platform/swf/BitReader.h"

namespace swf {

quint8 BitReader::u8()
{
    align();
    if (m_failed || m_pos >= m_data.size()) {
        m_failed = true;
        return 0;
    }
    return quint8(m_data[m_pos++]);
}

quint16 BitReader::u16()
{
    const quint16 lo = u8();
    return quint16(lo | (u8() << 8));
}

quint32 BitReader::u32()
{
    const quint32 lo = u16();
    // The low half is read in its own statement because the order of two calls inside one
    // expression is not fixed.
    return lo | (quint32(u16()) << 16);
}

quint32 BitReader::ub(int bits)
{
    quint32 value = 0;
    for (int i = 0; i < bits; ++i) {
        if (m_failed || m_pos >= m_data.size()) {
            m_failed = true;
            return 0;
        }
        // With m_bit at 0, byte 0xB0 (10110000) gives ub(3) = 5 and leaves m_bit at 3.
        const int bit = (quint8(m_data[m_pos]) >> (7 - m_bit)) & 1;
        value = (value << 1) | quint32(bit);
        if (++m_bit == 8) {
            m_bit = 0;
            ++m_pos;
        }
    }
    return value;
}

qint32 BitReader::sb(int bits)
{
    if (bits <= 0)
        return 0;
    const quint32 value = ub(bits);
    // Sign extension: sb(5) on 11110 reads 30, finds bit 4 set and returns -2. A width of 32 needs
    // none, and shifting by it would be undefined.
    if (bits < 32 && (value & (1u << (bits - 1))))
        return qint32(value | ~((1u << bits) - 1));
    return qint32(value);
}

QByteArrayView BitReader::bytes(qsizetype n)
{
    align();
    if (m_failed || n < 0 || n > remaining()) {
        m_failed = true;
        return {};
    }
    // A view into the reader's data, not a copy, so it lives no longer than that buffer.
    const QByteArrayView view = m_data.sliced(m_pos, n);
    m_pos += n;
    return view;
}

QByteArrayView BitReader::rest()
{
    align();
    return m_failed ? QByteArrayView() : bytes(remaining());
}

QByteArrayView BitReader::string()
{
    align();
    const qsizetype end = m_failed ? -1 : m_data.indexOf('\0', m_pos);
    if (end < 0) {
        m_failed = true;
        return {};
    }
    const QByteArrayView text = m_data.sliced(m_pos, end - m_pos);
    m_pos = end + 1;
    return text;
}

QRectF BitReader::rect()
{
    align();
    const int bits = int(ub(5));
    const qint32 xMin = sb(bits);
    const qint32 xMax = sb(bits);
    const qint32 yMin = sb(bits);
    const qint32 yMax = sb(bits);
    align();
    return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
}

QTransform BitReader::matrix()
{
    align();
    double scaleX = 1, scaleY = 1, skew0 = 0, skew1 = 0;
    if (ub(1)) {
        const int bits = int(ub(5));
        scaleX = fb(bits);
        scaleY = fb(bits);
    }
    if (ub(1)) {
        const int bits = int(ub(5));
        skew0 = fb(bits);
        skew1 = fb(bits);
    }
    const int bits = int(ub(5));
    const qint32 dx = sb(bits);
    const qint32 dy = sb(bits);
    align();
    return QTransform(scaleX, skew0, skew1, scaleY, dx, dy);
}

QColor BitReader::rgb()
{
    const int r = u8(), g = u8(), b = u8();
    return QColor(r, g, b);
}

QColor BitReader::rgba()
{
    const int r = u8(), g = u8(), b = u8(), a = u8();
    return QColor(r, g, b, a);
}

bool BitReader::fits(quint64 count, int minBits) const
{
    // With 2 bytes remaining and 3 bits taken, 13 bits are left: four 3-bit items fit, five do
    // not.
    const quint64 left = quint64(remaining()) * 8 - quint64(m_bit);
    return !m_failed && count * quint64(minBits) <= left;
}

} // namespace swf
