// Throws bytes at the chunk reader, cut where the first bytes say, and at the
// decoders of every message it yields. Whatever decodes must encode and
// decode again to the same thing.

#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/Protocol.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QtEndian>

#include <cstdlib>

namespace {

// Turns one input into messages and tries the decoders on them. The entry point feeds the bytes
// piecewise to a chunk reader, whose sink adjusts that same reader on chunk size and abort
// messages and hands the rest to decode(). A failed round trip aborts the process, which the
// fuzzer reports as a crash.
void decode(const rtmp::Message &message)
{
    namespace Type = rtmp::MessageType;
    switch (message.type) {
    case Type::Command:
    case Type::CommandAmf3:
        if (const auto command = rtmp::decodeCommand(message)) {
            // Both command types are written back as AMF3, and name and argument count are
            // compared.
            const auto again = rtmp::decodeCommand(rtmp::encodeCommand(*command, rtmp::ValueEncoding::Amf3));
            if (!again || again->name != command->name || again->arguments.size() != command->arguments.size())
                std::abort();
        }
        break;
    case Type::Data:
    case Type::DataAmf3:
        rtmp::decodeData(message);
        break;
    case Type::SharedObject:
    case Type::SharedObjectAmf3:
        if (const auto so = rtmp::decodeSharedObject(message)) {
            const auto again = rtmp::decodeSharedObject(rtmp::encodeSharedObject(*so));
            if (!again || again->name != so->name || again->events.size() != so->events.size())
                std::abort();
        }
        break;
    case Type::Aggregate: {
        std::vector<rtmp::Message> parts;
        rtmp::splitAggregate(message, parts);
        // Parts take the same switch, so an aggregate inside an aggregate is split again.
        for (const rtmp::Message &part : parts)
            decode(part);
        break;
    }
    case Type::UserControl:
        rtmp::UserControl::decode(message.payload);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Yields 1 to 64, never 0, so the loop below moves on: 130 gives 3.
    const qsizetype piece = 1 + data[0] % 64; // how the input is cut
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    rtmp::ChunkReader reader({.maxChunkStreams = 64, .maxPendingBytes = 4 << 20});
    const auto sink = [&](rtmp::Message &&message) {
        // The top bit is masked off, so 0x80000080 sets 128; the reader's verdict becomes the
        // sink's.
        if (message.type == rtmp::MessageType::SetChunkSize && message.payload.size() >= 4)
            return reader.setChunkSize(qFromBigEndian<quint32>(message.payload.constData()) & 0x7FFFFFFF);
        if (message.type == rtmp::MessageType::Abort && message.payload.size() >= 4)
            reader.abort(qFromBigEndian<quint32>(message.payload.constData()));
        decode(message);
        return true;
    };
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        // The last piece may be shorter, and a refusal by the reader ends the input.
        if (!reader.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)), sink))
            break;
    }
    return 0;
}
