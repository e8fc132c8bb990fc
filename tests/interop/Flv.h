/*
 * Loads the whole file and walks it tag by tag in file order. An unopenable or non-FLV file gives
 * nullopt, while a file without tags gives an empty list.
 */
#pragma once

// A reader of FLV files for tests: the tags with their times and payloads.

#include <QByteArray>
#include <QFile>

#include <optional>
#include <vector>

namespace testing_support {

struct FlvTag
{
    quint8 type = 0;
    quint32 timestamp = 0;
    QByteArray payload;
};

inline std::optional<std::vector<FlvTag>> readFlv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = file.readAll();
    const auto *p = reinterpret_cast<const uchar *>(all.constData());
    if (all.size() < 13 || !all.startsWith("FLV"))
        return std::nullopt;
    // The header states its own length in bytes 5 to 8. With the usual 9, the first tag starts at
    // 13, past the four-byte size field after it.
    qsizetype pos = (quint32(p[5]) << 24 | quint32(p[6]) << 16 | quint32(p[7]) << 8 | p[8]) + 4;
    std::vector<FlvTag> tags;
    while (all.size() - pos >= 11) {
        const quint32 size = quint32(p[pos + 1]) << 16 | quint32(p[pos + 2]) << 8 | p[pos + 3];
        // A tag cut short ends the reading, and the whole ones before it are kept.
        if (all.size() - pos - 11 < qsizetype(size))
            break;
        FlvTag tag;
        tag.type = p[pos];
        // The highest byte of the time comes last: 00 03 E8 01 reads as 0x010003E8.
        tag.timestamp = quint32(p[pos + 7]) << 24 | quint32(p[pos + 4]) << 16 | quint32(p[pos + 5]) << 8 | p[pos + 6];
        tag.payload = all.mid(pos + 11, size);
        tags.push_back(std::move(tag));
        pos += 11 + size + 4;
    }
    return tags;
}

} // namespace testing_support
