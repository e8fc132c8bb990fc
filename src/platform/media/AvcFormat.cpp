/*
 * Repacks H.264 from start codes to lengths. Both public functions split their input with
 * nalUnits(): one writes every non-empty unit behind a four-byte length, the other builds the
 * decoder configuration from the first SPS and first PPS. The length size announced in that record
 * must match what avcLengthPrefixed() writes.
 */
#include "platform/media/AvcFormat.h"

#include <vector>

namespace media {

namespace {

// The NAL units between the start codes.
std::vector<QByteArray> nalUnits(const QByteArray &annexB)
{
    std::vector<QByteArray> units;
    const qsizetype size = annexB.size();
    const auto *data = reinterpret_cast<const unsigned char *>(annexB.constData());
    // Stays -1 until the first start code, so bytes ahead of it belong to no unit and input
    // without start codes gives an empty list.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i + 2 < size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start >= 0) {
                // For 00 00 00 01 67 42 00 00 00 01 68 the second match is at 7; stepping back
                // over the zero at 6 leaves 67 42. No NAL unit may end in a zero byte, so nothing
                // of the unit is lost.
                qsizetype end = i;
                while (end > start && data[end - 1] == 0) // the zero before a four-byte start code
                    --end;
                units.push_back(annexB.mid(start, end - start));
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start >= 0 && start < size)
        units.push_back(annexB.mid(start));
    return units;
}

void appendBigEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

} // namespace

QByteArray avcLengthPrefixed(const QByteArray &annexB)
{
    QByteArray out;
    out.reserve(annexB.size() + 16);
    for (const QByteArray &unit : nalUnits(annexB)) {
        if (unit.isEmpty())
            continue;
        appendBigEndian(out, quint32(unit.size()), 4);
        out.append(unit);
    }
    return out;
}

QByteArray avcDecoderConfiguration(const QByteArray &annexB)
{
    QByteArray sps;
    QByteArray pps;
    for (const QByteArray &unit : nalUnits(annexB)) {
        if (unit.isEmpty())
            continue;
        // The low five bits of the first byte are the unit's type: 0x67 gives 7, an SPS, and 0x68
        // gives 8, a PPS.
        const int type = unit[0] & 0x1f;
        if (type == 7 && sps.isEmpty())
            sps = unit;
        else if (type == 8 && pps.isEmpty())
            pps = unit;
    }
    // Bytes 1 to 3 of the SPS are copied below, and both sizes must fit their two-byte fields.
    if (sps.size() < 4 || pps.isEmpty() || sps.size() > 0xffff || pps.size() > 0xffff)
        return {};
    QByteArray record;
    record.append(char(1));    // version
    record.append(sps[1]);     // profile
    record.append(sps[2]);     // compatibility
    record.append(sps[3]);     // level
    // The low two bits hold the length size minus one, here 3.
    record.append(char(0xff)); // four-byte lengths
    record.append(char(0xe1)); // one SPS
    appendBigEndian(record, quint32(sps.size()), 2);
    record.append(sps);
    record.append(char(1)); // one PPS
    appendBigEndian(record, quint32(pps.size()), 2);
    record.append(pps);
    return record;
}

} // namespace media
