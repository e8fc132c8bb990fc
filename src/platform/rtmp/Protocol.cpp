/*
 * Translates between raw message bodies and typed values: user-control events, aggregate parts,
 * commands and data messages. Decoders walk a body from front to back with one reader and return
 * nullopt at the first value that does not fit, filling the error text if the caller passed a
 * string. Encoders write the same order back and leave the chunk stream at 0 for the writer to
 * choose. The functions keep no state between calls.
 */
#include "platform/rtmp/Protocol.h"

#include "platform/amf/Codec.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace rtmp {

namespace UserControl {

// Length decides which fields are filled: 2 to 5 bytes give the event with value 0, 6 to 9 add the
// value, and 10 or more add the extra number. Below 2 there is no event.
std::optional<Event> decode(QByteArrayView body)
{
    if (body.size() < 2)
        return std::nullopt;
    Event e;
    e.event = qFromBigEndian<quint16>(body.data());
    if (body.size() >= 6)
        e.value = qFromBigEndian<quint32>(body.data() + 2);
    if (body.size() >= 10)
        e.extra = qFromBigEndian<quint32>(body.data() + 6);
    return e;
}

Message encode(const Event &event)
{
    Message m{MessageType::UserControl, 0, 0, 0, QByteArray(event.extra ? 10 : 6, Qt::Uninitialized)};
    qToBigEndian<quint16>(event.event, m.payload.data());
    qToBigEndian<quint32>(event.value, m.payload.data() + 2);
    if (event.extra)
        qToBigEndian<quint32>(*event.extra, m.payload.data() + 6);
    return m;
}

} // namespace UserControl

bool splitAggregate(const Message &aggregate, std::vector<Message> &parts)
{
    const auto *p = reinterpret_cast<const uchar *>(aggregate.payload.constData());
    const qsizetype n = aggregate.payload.size();
    qsizetype pos = 0;
    std::optional<quint32> firstTime;
    // Each part has an 11-byte header. Fewer bytes than that at the end are ignored, and the
    // result is still true.
    while (n - pos >= 11) {
        const quint8 type = p[pos];
        const quint32 size = (quint32(p[pos + 1]) << 16) | (quint32(p[pos + 2]) << 8) | p[pos + 3];
        // The fourth time byte holds the top eight bits: 00 00 10 01 reads as 0x01000010.
        const quint32 time =
            (quint32(p[pos + 7]) << 24) | (quint32(p[pos + 4]) << 16) | (quint32(p[pos + 5]) << 8) | p[pos + 6];
        pos += 11;
        // Checked before the slice, which must stay inside the payload.
        if (size > quint32(n - pos))
            return false;
        if (!firstTime)
            firstTime = time;
        Message part;
        part.type = type;
        part.streamId = aggregate.streamId;
        // Only the distance from the first part counts: with the aggregate at 5000 and parts at
        // 1000 and 1040, the results are 5000 and 5040. Unsigned arithmetic keeps this right
        // across a wrap.
        part.timestamp = aggregate.timestamp + (time - *firstTime);
        part.chunkStreamId = aggregate.chunkStreamId;
        part.payload = aggregate.payload.sliced(pos, size);
        parts.push_back(std::move(part));
        pos += size;
        // The minimum lets the last part end without a full back pointer and keeps pos from
        // passing n.
        pos += std::min<qsizetype>(4, n - pos); // the back pointer, not checked
    }
    return true;
}

namespace {

void writeValue(amf::Writer &writer, const amf::Value &value, ValueEncoding encoding)
{
    switch (encoding) {
    case ValueEncoding::Amf0:
        writer.writeAmf0(value);
        return;
    case ValueEncoding::Amf3:
        writer.writeSwitchedAmf3(value);
        return;
    case ValueEncoding::Amf0Scalars:
        // Containers, bytes, XML and dates go behind an AMF3 switch; other values stay in AMF0.
        if (value.isContainer() || value.isBytes() || value.isXml() || value.isDate())
            writer.writeSwitchedAmf3(value);
        else
            writer.writeAmf0(value);
        return;
    }
}

// Skips the marker byte of types 17 and 15, which is meant to be 00.
qsizetype bodyStart(const Message &message)
{
    // The byte is skipped whatever its value.
    return message.type == MessageType::CommandAmf3 || message.type == MessageType::DataAmf3 ? 1 : 0;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString readerError(const amf::Reader &reader, QStringView what)
{
    return what + u": "_s + QString::fromLatin1(amf::errorText(reader.error()));
}

} // namespace

std::optional<Command> decodeCommand(const Message &message, QString *error)
{
    const qsizetype start = bodyStart(message);
    // Guards the slice below: only an AMF3 type with an empty body stops here. An empty type 20
    // body goes on to the read of the name.
    if (message.payload.size() < start) {
        setError(error, u"empty command"_s);
        return std::nullopt;
    }
    amf::Reader reader(QByteArrayView(message.payload).sliced(start));
    Command command;
    const auto name = reader.readAmf0();
    if (!name || !name->isString()) {
        setError(error, name ? u"command name is not a string"_s : readerError(reader, u"command name"));
        return std::nullopt;
    }
    command.name = name->stringValue();
    // The command then keeps its defaults, transaction 0 and a null object.
    if (reader.atEnd())
        return command; // some peers end a one-way command here
    const auto id = reader.readAmf0();
    if (!id || !(id->isNumber() || id->isMissing())) {
        setError(error, id ? u"transaction id is not a number"_s : readerError(reader, u"transaction id"));
        return std::nullopt;
    }
    // A missing id counts as 0, just as if the command had ended after its name.
    command.transactionId = id->isNumber() ? id->toNumber() : 0;
    if (reader.atEnd())
        return command;
    auto object = reader.readAmf0();
    if (!object) {
        setError(error, readerError(reader, u"command object"));
        return std::nullopt;
    }
    command.object = std::move(*object);
    while (!reader.atEnd()) {
        auto value = reader.readAmf0();
        // One unreadable argument discards the whole command, so callers do not see a shortened
        // argument list.
        if (!value) {
            setError(error, readerError(reader, u"command argument"));
            return std::nullopt;
        }
        command.arguments.push_back(std::move(*value));
    }
    return command;
}

Message encodeCommand(const Command &command, ValueEncoding encoding, quint32 streamId, quint8 type)
{
    amf::Writer writer;
    // Any type other than CommandAmf3 is replaced by Command, so the leading zero byte and the
    // type in the header agree.
    if (type == MessageType::CommandAmf3)
        writer.writeU8(0);
    else
        type = MessageType::Command;
    writer.writeAmf0(amf::Value(command.name));
    writer.writeAmf0(amf::Value(command.transactionId));
    // The command object follows the chosen encoding only for Amf3. With Amf0Scalars it is written
    // in AMF0 even when it is a container, while container arguments are switched to AMF3.
    writeValue(writer,
               command.object,
               command.object.isMissing() || encoding == ValueEncoding::Amf0Scalars ? ValueEncoding::Amf0 : encoding);
    for (const amf::Value &argument : command.arguments)
        writeValue(writer, argument, encoding);
    return Message{type, streamId, 0, 0, writer.take()};
}

std::optional<DataMessage> decodeData(const Message &message, QString *error)
{
    const qsizetype start = bodyStart(message);
    if (message.payload.size() < start) {
        setError(error, u"empty data message"_s);
        return std::nullopt;
    }
    amf::Reader reader(QByteArrayView(message.payload).sliced(start));
    DataMessage data;
    const auto name = reader.readAmf0();
    if (!name || !name->isString()) {
        setError(error, name ? u"data message name is not a string"_s : readerError(reader, u"data message name"));
        return std::nullopt;
    }
    data.name = name->stringValue();
    // Unlike a command, a data message has no id or object, so everything after the name is an
    // argument.
    while (!reader.atEnd()) {
        auto value = reader.readAmf0();
        if (!value) {
            setError(error, readerError(reader, u"data message value"));
            return std::nullopt;
        }
        data.arguments.push_back(std::move(*value));
    }
    return data;
}

Message encodeData(const DataMessage &data, ValueEncoding encoding, quint32 streamId, quint32 timestamp)
{
    amf::Writer writer;
    writer.writeAmf0(amf::Value(data.name));
    for (const amf::Value &argument : data.arguments)
        writeValue(writer, argument, encoding);
    // The type is Data for each encoding, so no leading zero byte is written; AMF3 values carry
    // their own switch.
    return Message{MessageType::Data, streamId, timestamp, 0, writer.take()};
}

} // namespace rtmp
