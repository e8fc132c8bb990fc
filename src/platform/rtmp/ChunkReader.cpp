/*
 * Reassembles RTMP messages from a byte stream cut at arbitrary points. feed() alternates between
 * parseHeader(), which picks the chunk stream and sets how many body bytes its chunk holds, and
 * copying those bytes into that stream's pending message. A message goes to the sink once its
 * announced length has arrived, so messages on different chunk streams may interleave. State
 * persists between calls: a header cut by the end of input waits in m_partialHeader, a cut body in
 * m_current and m_chunkLeft.
 */
#include "platform/rtmp/ChunkReader.h"

#include <QtEndian>

#include <algorithm>

namespace rtmp {

namespace {

// Longest basic header, message header and extended timestamp: 18 bytes, so a partial header of
// this size can always be parsed.
constexpr qsizetype kMaxHeader = 3 + 11 + 4;
constexpr quint32 kExtendedMarker = 0xFFFFFF;
// Bodies are reserved up to this size at once; bigger ones grow as chunks come,
// so that an absurd announced length costs nothing until its bytes arrive.
constexpr quint32 kMaxReserve = 1 << 20;

quint32 u24(const uchar *p) { return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2]; }

} // namespace

ChunkReader::ChunkReader(Limits limits) : m_limits(limits) {}

// Applies from the next chunk header on, since a chunk under way keeps its count in m_chunkLeft.
// Zero is refused because no body would ever advance.
bool ChunkReader::setChunkSize(quint32 size)
{
    if (size < 1 || size > kMaxChunkSize)
        return false;
    m_chunkSize = size;
    return true;
}

// Drops the unfinished message and its share of m_pendingBytes; an unknown or idle chunk stream is
// left alone. The stream's last header values stay, so later compressed headers can still build on
// them.
void ChunkReader::abort(quint32 chunkStreamId)
{
    const auto found = m_streams.find(chunkStreamId);
    if (found == m_streams.end() || !found->second.inMessage)
        return;
    StreamState &s = found->second;
    m_pendingBytes -= s.pending.payload.size();
    s.pending.payload = {};
    s.inMessage = false;
    if (m_current == &s) {
        m_current = nullptr;
        m_chunkLeft = 0;
    }
}

// Finds or creates the state for an id. Null means the limit is reached; ids already known still
// work then.
ChunkReader::StreamState *ChunkReader::stream(quint32 id)
{
    const auto found = m_streams.find(id);
    if (found != m_streams.end())
        return &found->second;
    if (qsizetype(m_streams.size()) >= m_limits.maxChunkStreams)
        return nullptr;
    return &m_streams[id];
}

// Expects `p` at the start of a chunk. `used` is set only for Done; Incomplete means the same
// bytes must be offered again with more behind them.
ChunkReader::Parse ChunkReader::parseHeader(const uchar *p, qsizetype n, qsizetype &used)
{
    if (n < 1)
        return Parse::Incomplete;
    const int format = p[0] >> 6;
    quint32 id = p[0] & 0x3F;
    qsizetype pos = 1;
    if (id == 0 || id == 1) {
        const qsizetype extra = id == 0 ? 1 : 2;
        if (n < 1 + extra)
            return Parse::Incomplete;
        // The low six bits 0 and 1 announce a longer id. With 0, a next byte of 10 gives 74; with
        // 1, bytes 10 and 2 give 64 + 10 + 512 = 586.
        id = 64 + p[1] + (id == 1 ? quint32(p[2]) * 256 : 0);
        pos += extra;
    }
    static constexpr qsizetype kMessageHeader[] = {11, 7, 3, 0};
    if (n < pos + kMessageHeader[format])
        return Parse::Incomplete;

    StreamState *s = stream(id);
    if (!s) {
        fail("too many chunk streams");
        return Parse::Malformed;
    }
    if (format != 0 && !s->started) {
        fail("chunk header refers to a chunk stream without a full header");
        return Parse::Malformed;
    }
    // An unfinished message can only be continued by format 3; another header would change its
    // length halfway.
    if (format != 3 && s->inMessage) {
        fail("new message header inside an unfinished message");
        return Parse::Malformed;
    }

    // Nothing changes until the whole header is there, so that a cut header
    // can be read again from the start.
    const uchar *h = p + pos;
    quint32 field = 0;
    // What a shorter header omits comes from the previous one on this chunk stream: format 1 keeps
    // the stream id, format 2 also length and type.
    quint32 length = s->length;
    quint8 type = s->type;
    quint32 streamId = s->streamId;
    if (format <= 2)
        field = u24(h);
    if (format <= 1) {
        length = u24(h + 3);
        type = h[6];
    }
    // Unlike the other header fields, this one is little-endian.
    if (format == 0)
        streamId = qFromLittleEndian<quint32>(h + 7);
    pos += kMessageHeader[format];

    bool hasExtended = s->hasExtended;
    if (format <= 2) {
        hasExtended = field == kExtendedMarker;
        if (hasExtended) {
            if (n < pos + 4)
                return Parse::Incomplete;
            field = qFromBigEndian<quint32>(p + pos);
            pos += 4;
        }
    } else if (hasExtended) {
        // The repeat is optional in practice: take four bytes only when they
        // are the value seen before.
        if (n < pos + 4)
            return Parse::Incomplete;
        if (qFromBigEndian<quint32>(p + pos) == s->extended)
            pos += 4;
    }
    s->length = length;
    s->type = type;
    s->streamId = streamId;
    s->hasExtended = hasExtended;
    if (format <= 2 && hasExtended)
        s->extended = field;

    // Format 3 either continues a message or starts another, and only a start may advance the
    // time. After a format 2 delta of 40 reaching 2040, continuations stay at 2040 and a new
    // format 3 message gets 2080.
    const bool newMessage = !s->inMessage;
    if (format == 0) {
        s->timestamp = field;
        s->delta = field; // a format-3 header after this one repeats it as a delta
    } else if (format <= 2) {
        s->delta = field;
        s->timestamp += field;
    } else if (newMessage) {
        s->timestamp += s->delta;
    }
    s->started = true;

    if (newMessage) {
        // Tested with the whole announced length, so an oversized message is refused before its
        // body is read.
        if (m_pendingBytes + qsizetype(s->length) > m_limits.maxPendingBytes) {
            fail("unfinished messages exceed the memory limit");
            return Parse::Malformed;
        }
        s->pending.type = s->type;
        s->pending.streamId = s->streamId;
        s->pending.timestamp = s->timestamp;
        s->pending.chunkStreamId = id;
        s->pending.payload = QByteArray();
        s->pending.payload.reserve(std::min(s->length, kMaxReserve));
        s->inMessage = true;
    }
    m_current = s;
    // A 300-byte message in chunks of 128 is read as 128, 128 and 44.
    m_chunkLeft = std::min<quint32>(m_chunkSize, s->length - quint32(s->pending.payload.size()));
    used = pos;
    return Parse::Done;
}

bool ChunkReader::feed(QByteArrayView data, const Sink &sink)
{
    if (m_error)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    qsizetype n = data.size();

    while (true) {
        if (!m_current) {
            if (n == 0)
                return true;
            qsizetype used = 0;
            Parse result;
            if (!m_partialHeader.isEmpty()) {
                // Join the cut header with the start of the new bytes.
                const qsizetype had = m_partialHeader.size();
                const qsizetype add = std::min(n, kMaxHeader - had);
                m_partialHeader.append(reinterpret_cast<const char *>(p), add);
                result = parseHeader(
                    reinterpret_cast<const uchar *>(m_partialHeader.constData()), m_partialHeader.size(), used);
                if (result == Parse::Done) {
                    p += used - had;
                    n -= used - had;
                    m_partialHeader.clear();
                } else if (result == Parse::Incomplete) {
                    return true; // all of the input is in the partial header now
                }
            } else {
                result = parseHeader(p, n, used);
                if (result == Parse::Done) {
                    p += used;
                    n -= used;
                } else if (result == Parse::Incomplete) {
                    // Copies the bytes, as the caller's view need not outlive this call.
                    m_partialHeader = QByteArray(reinterpret_cast<const char *>(p), n);
                    return true;
                }
            }
            if (result == Parse::Malformed)
                return false;
        }

        StreamState &s = *m_current;
        const qsizetype take = std::min<qsizetype>(m_chunkLeft, n);
        if (take > 0) {
            s.pending.payload.append(reinterpret_cast<const char *>(p), take);
            m_pendingBytes += take;
            p += take;
            n -= take;
            m_chunkLeft -= quint32(take);
        }
        if (m_chunkLeft > 0)
            return true; // the chunk goes on in the next input
        // The next byte begins a header, perhaps of another chunk stream. An empty message passes
        // through here at once and is delivered without body bytes.
        m_current = nullptr;
        if (quint32(s.pending.payload.size()) == s.length) {
            s.inMessage = false;
            m_pendingBytes -= s.pending.payload.size();
            // The message is already closed and uncounted here, so a chunk size set by the sink
            // governs the very next header, even within the same input. If the sink returns false,
            // the rest of the input is not read.
            if (!sink(std::move(s.pending)))
                return false;
            if (m_error)
                return false;
        }
    }
}

} // namespace rtmp
