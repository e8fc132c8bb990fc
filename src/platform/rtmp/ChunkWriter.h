#pragma once

// Cuts messages into chunks for the peer, with the shortest header that its
// chunk stream allows. Format 3 starts a new message only after a format 1 or
// 2 header, where every reader agrees on the delta it repeats. Extended
// timestamps are written, and repeated after each continuation header.

#include "platform/rtmp/Message.h"

#include <unordered_map>

namespace rtmp {

class ChunkWriter
{
public:
    static constexpr quint32 kDefaultChunkSize = 128;

    // Applies to messages written from now on. The caller sends the
    // set-chunk-size message itself, before the next message.
    void setChunkSize(quint32 size) { m_chunkSize = std::max<quint32>(size, 1); }
    quint32 chunkSize() const { return m_chunkSize; }

    // Appends the chunks of `message` to `out`.
    void write(const Message &message, QByteArray &out);

private:
    struct StreamState
    {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint32 streamId = 0;
        quint8 type = 0;
        bool started = false;
        bool deltaKnown = false; // the last header was format 1 or 2
    };

    quint32 m_chunkSize = kDefaultChunkSize;
    std::unordered_map<quint32, StreamState> m_streams;
};

} // namespace rtmp
