/*
 * Turns a message into chunk bytes appended to the caller's buffer. write() compares the message
 * with what it last sent on the same chunk stream, picks the smallest header that still tells the
 * difference, and then cuts the payload into pieces of the chunk size. The remembered state must
 * match what the peer's reader holds, so the output has to reach the peer complete and in the
 * order of the calls.
 */
#include "platform/rtmp/ChunkWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace rtmp {

namespace {

constexpr quint32 kExtendedMarker = 0xFFFFFF;

void putU24(char *p, quint32 v)
{
    p[0] = char(v >> 16);
    p[1] = char(v >> 8);
    p[2] = char(v);
}

// Writes a basic header; returns its length.
int basicHeader(char *p, int format, quint32 id)
{
    // The format fills the top two bits and the low six hold the id, where 0 and 1 announce one or
    // two more id bytes. Id 400 in format 3 gives 0xC1, 0x50, 0x01, since 400 - 64 is 0x150 and
    // the low byte goes first.
    const auto f = char(format << 6);
    if (id < 64) {
        p[0] = char(f | char(id));
        return 1;
    }
    if (id < 320) {
        p[0] = f;
        p[1] = char(id - 64);
        return 2;
    }
    p[0] = char(f | 1);
    p[1] = char((id - 64) & 0xFF);
    p[2] = char((id - 64) >> 8);
    return 3;
}

} // namespace

quint32 defaultChunkStream(quint8 type)
{
    switch (type) {
    case MessageType::SetChunkSize:
    case MessageType::Abort:
    case MessageType::Acknowledgement:
    case MessageType::UserControl:
    case MessageType::WindowAckSize:
    case MessageType::SetPeerBandwidth:
        return ChunkStream::Control;
    case MessageType::Audio:
        return ChunkStream::Audio;
    case MessageType::Video:
        return ChunkStream::Video;
    case MessageType::Data:
    case MessageType::DataAmf3:
        return ChunkStream::Data;
    default:
        return ChunkStream::Command;
    }
}

void ChunkWriter::write(const Message &message, QByteArray &out)
{
    const quint32 id = message.chunkStreamId >= 2 && message.chunkStreamId < 65600 ? message.chunkStreamId
                                                                                   : defaultChunkStream(message.type);
    const auto length = quint32(std::min<qsizetype>(message.payload.size(), 0xFFFFFF));
    StreamState &s = m_streams[id];

    int format = 0;
    const quint32 delta = message.timestamp - s.timestamp;
    // A timestamp that goes back cannot be sent as an unsigned delta, so it takes a full header.
    // Messages of equal type and length at 0, 20 and 40 go out as formats 0, 2 and 3.
    if (s.started && s.streamId == message.streamId && message.timestamp >= s.timestamp) {
        if (s.type != message.type || s.length != length)
            format = 1;
        else if (!s.deltaKnown || s.delta != delta)
            format = 2;
        else
            format = 3;
    }
    const quint32 field = format == 0 ? message.timestamp : delta;
    // 0xFFFFFF itself needs the extended field too, since in the three bytes it is the marker.
    const bool extended = field >= kExtendedMarker;
    const quint32 shown = extended ? kExtendedMarker : field;

    const qsizetype chunks = length == 0 ? 1 : (length + m_chunkSize - 1) / m_chunkSize;
    out.reserve(out.size() + length + chunks * 8 + 16);

    char header[3 + 11 + 4];
    int n = basicHeader(header, format, id);
    if (format <= 2) {
        putU24(header + n, shown);
        n += 3;
    }
    if (format <= 1) {
        putU24(header + n, length);
        header[n + 3] = char(message.type);
        n += 4;
    }
    if (format == 0) {
        qToLittleEndian<quint32>(message.streamId, header + n);
        n += 4;
    }
    char extendedField[4];
    qToBigEndian<quint32>(field, extendedField);
    if (extended) {
        std::memcpy(header + n, extendedField, 4);
        n += 4;
    }
    out.append(header, n);

    char continuation[3 + 4];
    const int basic = basicHeader(continuation, 3, id);
    if (extended)
        std::memcpy(continuation + basic, extendedField, 4);
    const int continuationLength = basic + (extended ? 4 : 0);

    const char *body = message.payload.constData();
    // An empty payload skips the loop, and its message is the header alone.
    for (quint32 sent = 0; sent < length;) {
        if (sent > 0)
            out.append(continuation, continuationLength);
        const quint32 piece = std::min(m_chunkSize, length - sent);
        out.append(body + sent, piece);
        sent += piece;
    }

    s.timestamp = message.timestamp;
    s.delta = format == 0 ? message.timestamp : delta;
    s.deltaKnown = format == 1 || format == 2 || (format == 3 && s.deltaKnown);
    s.length = length;
    s.streamId = message.streamId;
    s.type = message.type;
    s.started = true;
}

} // namespace rtmp
