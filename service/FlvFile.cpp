/*
 * Writes FLV files tag by tag and indexes them for playback. The writer starts a file with a fresh
 * header or continues at the end of one that has it, and wraps each payload in a tag header and a
 * trailing length. The index walks the file once and keeps only positions, times and flags, so the
 * file stays open and payloads are read on demand. A start time is turned into a tag index, and
 * that index selects the configurations that come before it.
 */
#include "FlvFile.h"

#include "ServiceLog.h"

#include <QDataStream>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

namespace service {
namespace {

constexpr char kHeader[] = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
constexpr int kHeaderSize = 13;
constexpr int kTagHeaderSize = 11;

constexpr quint8 kAudio = 8;
constexpr quint8 kVideo = 9;

// The sound format is the high half of an audio tag's first byte, the codec the low half of a
// video tag's; a zero second byte then marks the configuration. Audio starting AF 00 is one, AF 01
// is not.
bool isConfig(quint8 type, const QByteArray &head)
{
    if (head.size() < 2)
        return false;
    if (type == kAudio)
        return (quint8(head[0]) >> 4) == 10 && head[1] == 0;
    if (type == kVideo)
        return (quint8(head[0]) & 0x0f) == 7 && head[1] == 0;
    return false;
}

} // namespace

bool FlvWriter::open(const QString &path, bool append)
{
    m_file.setFileName(path);
    if (append && m_file.exists()) {
        if (!m_file.open(QIODevice::ReadWrite))
            return false;
        // These three bytes decide alone. A file that begins otherwise is closed and started
        // afresh below, which discards what it held.
        if (m_file.read(3) == QByteArrayView("FLV")) {
            m_file.seek(m_file.size());
            return true;
        }
        m_file.close();
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_file.write(kHeader, kHeaderSize);
    return true;
}

void FlvWriter::write(quint8 type, quint32 timestamp, const QByteArray &payload)
{
    // The length field has 24 bits, so a payload above 16,777,215 bytes is left out whole rather
    // than written with a cut length.
    if (!m_file.isOpen() || payload.size() > 0xffffff)
        return;
    char head[kTagHeaderSize];
    const quint32 size = quint32(payload.size());
    head[0] = char(type);
    head[1] = char(size >> 16);
    head[2] = char(size >> 8);
    head[3] = char(size);
    // The low 24 bits of the time come first and its top byte last: 0x01020304 is stored as 02 03
    // 04 01.
    head[4] = char(timestamp >> 16);
    head[5] = char(timestamp >> 8);
    head[6] = char(timestamp);
    head[7] = char(timestamp >> 24);
    head[8] = head[9] = head[10] = 0;
    char tail[4];
    // The back pointer counts the tag header too: a payload of 5 bytes gives 16.
    qToBigEndian(size + kTagHeaderSize, tail);
    m_file.write(head, kTagHeaderSize);
    m_file.write(payload);
    m_file.write(tail, 4);
}

void FlvWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
}

std::unique_ptr<FlvIndex> FlvIndex::open(const QString &path, QString *error)
{
    auto made = std::make_unique<FlvIndex>();
    FlvIndex &index = *made;
    index.m_file.setFileName(path);
    if (!index.m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = index.m_file.errorString();
        return nullptr;
    }
    QFile &file = index.m_file;
    const QByteArray header = file.read(9);
    if (header.size() < 9 || !header.startsWith("FLV")) {
        if (error)
            *error = u"not an FLV file"_s;
        return nullptr;
    }
    const qint64 size = file.size();
    // The header states its own length, so a longer header is stepped over as well; the usual 9
    // puts the first tag at 13.
    qint64 at = qFromBigEndian<quint32>(header.constData() + 5) + 4; // past the first back pointer
    while (at + kTagHeaderSize <= size) {
        if (qint64(index.m_tags.size()) >= kMaxTags) {
            qCWarning(lcService) << path << "has more than" << kMaxTags << "tags; the rest is not served";
            break;
        }
        file.seek(at);
        // Two bytes past the tag header are enough to tell configurations and key frames, so the
        // pass reads no whole payload.
        const QByteArray head = file.read(kTagHeaderSize + 2);
        if (head.size() < kTagHeaderSize)
            break;
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        FlvTagEntry tag;
        tag.type = h[0] & 0x1f;
        tag.size = (quint32(h[1]) << 16) | (quint32(h[2]) << 8) | h[3];
        tag.timestamp = (quint32(h[7]) << 24) | (quint32(h[4]) << 16) | (quint32(h[5]) << 8) | h[6];
        tag.offset = at + kTagHeaderSize;
        // The back pointer has to fit too: a file that stops right after a payload loses that tag
        // from the index.
        if (tag.offset + tag.size + 4 > size) {
            qCInfo(lcService) << path << "ends inside a tag; served up to the last whole one";
            break;
        }
        const QByteArray body = head.mid(kTagHeaderSize);
        tag.config = tag.size >= 2 && isConfig(tag.type, body);
        tag.keyFrame = tag.type == kVideo && !body.isEmpty() && (quint8(body[0]) >> 4) == 1;
        // Other types, data tags among them, are stepped over and count neither as entries nor
        // towards the duration.
        if (tag.type == kVideo || tag.type == kAudio) {
            (tag.type == kVideo ? index.m_hasVideo : index.m_hasAudio) = true;
            index.m_duration = std::max(index.m_duration, tag.timestamp);
            index.m_tags.push_back(tag);
        }
        at = tag.offset + tag.size + 4;
    }
    return made;
}

// With pictures, the scan stops at the first tag later than `ms`, so it relies on tags being in
// time order: key frames at 0, 4000 and 8000 give the one at 4000 for 5000. When nothing fits, the
// result is the number of tags, which is no valid index, so callers must check for it.
size_t FlvIndex::startFor(quint32 ms) const
{
    size_t start = m_tags.size();
    for (size_t i = 0; i < m_tags.size(); ++i) {
        const FlvTagEntry &tag = m_tags[i];
        if (m_hasVideo) {
            if (tag.timestamp > ms)
                break;
            // A configuration can carry the key frame type as well, but play has to start at a
            // real picture.
            if (tag.keyFrame && !tag.config)
                start = i;
        } else if (tag.timestamp >= ms && !tag.config) {
            return i;
        }
    }
    if (start == m_tags.size() && m_hasVideo) {
        // No key frame before it: the first one after it.
        for (size_t i = 0; i < m_tags.size(); ++i) {
            if (m_tags[i].keyFrame && !m_tags[i].config)
                return i;
        }
    }
    return start;
}

std::vector<size_t> FlvIndex::configsBefore(size_t at) const
{
    std::optional<size_t> audio;
    std::optional<size_t> video;
    for (size_t i = 0; i < std::min(at, m_tags.size()); ++i) {
        // Later finds overwrite earlier ones, so each kind yields at most its last configuration;
        // the tag at `at` itself is not looked at.
        if (m_tags[i].config)
            (m_tags[i].type == kVideo ? video : audio) = i;
    }
    std::vector<size_t> out;
    for (const auto &found : {video, audio}) {
        if (found)
            out.push_back(*found);
    }
    return out;
}

// Moves the file position. An empty result means a failed read or a tag without data, and a read
// that fails midway gives fewer bytes than the tag's size.
QByteArray FlvIndex::payload(const FlvTagEntry &tag)
{
    if (!m_file.isOpen() || !m_file.seek(tag.offset))
        return {};
    return m_file.read(tag.size);
}

} // namespace service
