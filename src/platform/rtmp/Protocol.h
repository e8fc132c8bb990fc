#pragma once

// The bodies of RTMP messages above the chunk layer: user-control events,
// aggregates, commands and data messages. Command and data bodies are read
// with one AMF reader per message, accept an AMF3 switch at any value and a
// number of either kind anywhere.

#include "platform/amf/Value.h"
#include "platform/rtmp/Message.h"

#include <optional>
#include <vector>

namespace rtmp {

namespace UserControl {
enum : quint16 {
    StreamBegin = 0,
    StreamEof = 1,
    StreamDry = 2,
    SetBufferLength = 3,
    StreamIsRecorded = 4,
    PingRequest = 6,
    PingResponse = 7,
    BufferEmpty = 31,
    BufferReady = 32,
};

struct Event
{
    quint16 event = 0;
    quint32 value = 0;            // a stream id, or the ping's number
    std::optional<quint32> extra; // the buffer length of SetBufferLength
};

std::optional<Event> decode(QByteArrayView body);
Message encode(const Event &event);
} // namespace UserControl

// Splits an aggregate into its audio, video and data parts, each on the
// aggregate's stream and at its time plus the part's offset from the first
// part. Returns false when a part runs past the end; the parts before it are kept.
bool splitAggregate(const Message &aggregate, std::vector<Message> &parts);

// How the values of an outgoing command or data message are written.
enum class ValueEncoding {
    Amf0,        // everything in AMF0 (connect)
    Amf3,        // every argument behind an AMF3 switch (calls and answers)
    Amf0Scalars, // strings, numbers and booleans in AMF0, the rest in AMF3 (stream commands)
};

struct Command
{
    QString name;
    double transactionId = 0;
    amf::Value object = amf::Value::null();
    std::vector<amf::Value> arguments;
};

struct DataMessage
{
    QString name;
    std::vector<amf::Value> arguments;
};

// Types 20 and 17.
std::optional<Command> decodeCommand(const Message &message, QString *error = nullptr);
// Type 20, or type 17 with its leading 00.
Message encodeCommand(const Command &command, ValueEncoding encoding, quint32 streamId = 0,
                      quint8 type = MessageType::Command);

// Types 18 and 15: a name and values, no transaction.
std::optional<DataMessage> decodeData(const Message &message, QString *error = nullptr);
Message encodeData(const DataMessage &data, ValueEncoding encoding, quint32 streamId, quint32 timestamp = 0);

} // namespace rtmp
