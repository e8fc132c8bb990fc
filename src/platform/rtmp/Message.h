#pragma once

// One RTMP message as it travels between the chunk layer and everything above
// it: the header fields that matter and the body, shared rather than copied.

#include <QByteArray>
#include <QtGlobal>

namespace rtmp {

namespace MessageType {
enum : quint8 {
    SetChunkSize = 1,
    Abort = 2,
    Acknowledgement = 3,
    UserControl = 4,
    WindowAckSize = 5,
    SetPeerBandwidth = 6,
    Audio = 8,
    Video = 9,
    DataAmf3 = 15,
    SharedObjectAmf3 = 16,
    CommandAmf3 = 17,
    Data = 18,
    SharedObject = 19,
    Command = 20,
    Aggregate = 22,
};
}

// The chunk streams this end writes on when a message does not name one.
namespace ChunkStream {
enum : quint32 {
    Control = 2,
    Command = 3,
    Audio = 4,
    Data = 5,
    Video = 6,
};
}

struct Message
{
    quint8 type = 0;
    quint32 streamId = 0;
    quint32 timestamp = 0;     // milliseconds, wrapping
    quint32 chunkStreamId = 0; // 0: the writer picks one by type
    QByteArray payload;
};

// The chunk stream a message goes on when it does not name one.
quint32 defaultChunkStream(quint8 type);

} // namespace rtmp
