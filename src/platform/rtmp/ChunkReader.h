#pragma once

// Reassembles messages from the chunk stream of a peer. Bytes may arrive cut
// anywhere; chunk payloads are copied once, straight into the message body.
// All four header formats, extended timestamps (with or without their repeat
// on continuation chunks), interleaved chunk streams and abort are handled.
// A header that cannot be right ends reading for good; memory is bounded by
// the number of open chunk streams and the bytes of unfinished messages.

#include "platform/rtmp/Message.h"

#include <QByteArrayView>

#include <functional>
#include <unordered_map>

namespace rtmp {

struct ChunkLimits
{
    qsizetype maxChunkStreams = 256;      // chunk streams ever seen
    qsizetype maxPendingBytes = 64 << 20; // bodies of unfinished messages, summed
};

class ChunkReader
{
public:
    using Limits = ChunkLimits;

    // Gets every finished message; returns false to stop reading (the reader
    // may be gone then, so it is not touched again).
    using Sink = std::function<bool(Message &&message)>;

    static constexpr quint32 kDefaultChunkSize = 128;
    static constexpr quint32 kMaxChunkSize = 0xFFFFFF;

    explicit ChunkReader(Limits limits = {});

    // Reads all it can from `data`. Returns false when the input is malformed
    // (see error()) or when the sink asked to stop.
    bool feed(QByteArrayView data, const Sink &sink);

    // Applies to chunks read from now on; false for a size no peer may send.
    bool setChunkSize(quint32 size);
    quint32 chunkSize() const { return m_chunkSize; }
    // Drops the unfinished message of a chunk stream.
    void abort(quint32 chunkStreamId);

    bool failed() const { return m_error != nullptr; }
    const char *error() const { return m_error ? m_error : ""; }

private:
    struct StreamState
    {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint32 streamId = 0;
        quint32 extended = 0; // the last extended timestamp field
        quint8 type = 0;
        bool hasExtended = false;
        bool started = false; // a full header has been seen
        Message pending;      // the message being assembled
        bool inMessage = false;
    };

    // How a header read went: done (with its length), short of bytes, or wrong.
    enum class Parse { Done, Incomplete, Malformed };
    Parse parseHeader(const uchar *p, qsizetype n, qsizetype &used);
    StreamState *stream(quint32 id);
    void fail(const char *error) { m_error = error; }

    Limits m_limits;
    quint32 m_chunkSize = kDefaultChunkSize;
    std::unordered_map<quint32, StreamState> m_streams;
    StreamState *m_current = nullptr; // the chunk whose payload is being read
    quint32 m_chunkLeft = 0;          // payload bytes of that chunk still to come
    qsizetype m_pendingBytes = 0;
    QByteArray m_partialHeader; // a header cut by the end of the input
    const char *m_error = nullptr;
};

} // namespace rtmp
