/*
 * Turns the body of a shared-object message into a name, version, persistence flag and list of
 * events, and back again. Decoding reads the fixed header, then walks the events with a single
 * reader, handing known types to a helper that must stop exactly at the event's declared end.
 * Encoding writes the same layout with a single writer and patches the event lengths in once the
 * payload sizes are known. A failure while decoding discards the whole result, so a caller never
 * sees a half-read message.
 */
#include "platform/rtmp/SharedObjectMessage.h"

#include "platform/amf/Codec.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace rtmp {

namespace {

// Tested in the word after the version; decoding ignores the other bits and encoding writes them
// as zero.
constexpr quint32 kPersistentFlag = 2;

// Returns nullopt so that a decoder can set the text and leave in one statement; a null `error`
// means the caller does not want the text.
std::nullopt_t fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

// Reads one event's payload, which ends at `end` of the reader.
bool readEvent(amf::Reader &reader, qsizetype end, SharedObjectEvent &event)
{
    // Worked out afresh at each call, because every read moves the reader.
    auto left = [&] { return end - reader.position(); };
    switch (event.type) {
    case SharedObjectEventType::RequestChange:
    case SharedObjectEventType::Change:
        while (left() > 0) {
            auto key = reader.readShortString();
            // A failed key skips the value read, so one test covers both. A value can parse well
            // and still reach into the next event, which the position check catches: a pair that
            // takes 12 bytes in an event of 10 is refused.
            auto value = key ? reader.readAmf0() : std::nullopt;
            if (!value || reader.position() > end)
                return false;
            event.changes.emplace_back(std::move(*key), std::move(*value));
        }
        return true;
    case SharedObjectEventType::Success:
    case SharedObjectEventType::Remove:
    case SharedObjectEventType::RequestRemove:
        while (left() > 0) {
            auto key = reader.readShortString();
            if (!key || reader.position() > end)
                return false;
            event.keys.push_back(std::move(*key));
        }
        return true;
    case SharedObjectEventType::SendMessage: {
        auto handler = reader.readAmf0();
        if (!handler || !handler->isString() || reader.position() > end)
            return false;
        event.handler = handler->stringValue();
        while (left() > 0) {
            auto value = reader.readAmf0();
            if (!value || reader.position() > end)
                return false;
            event.arguments.push_back(std::move(*value));
        }
        return true;
    }
    case SharedObjectEventType::Status: {
        auto code = reader.readShortString();
        auto level = code ? reader.readShortString() : std::nullopt;
        if (!level || reader.position() > end)
            return false;
        event.code = std::move(*code);
        event.level = std::move(*level);
        // Skips whatever follows the level, so that the reader stands at the next event.
        return reader.readBytes(left()).has_value();
    }
    default: // use, release, clear, use accepted: nothing, or nothing we read
        return reader.readBytes(left()).has_value();
    }
}

} // namespace

std::optional<SharedObjectMessage> decodeSharedObject(const Message &message, QString *error)
{
    // The AMF3 form has one byte ahead of the name, which is skipped whatever its value. The size
    // check has to come before sliced(), which must not start past the end of the view.
    const qsizetype start = message.type == MessageType::SharedObjectAmf3 ? 1 : 0;
    if (message.payload.size() < start)
        return fail(error, u"empty shared-object message"_s);
    amf::Reader reader(QByteArrayView(message.payload).sliced(start));
    SharedObjectMessage so;
    auto name = reader.readShortString();
    // Each read runs only if the one before it gave a value, so testing the last result covers the
    // whole chain. The fourth word is read only to move past it.
    auto version = name ? reader.readU32() : std::nullopt;
    auto flags = version ? reader.readU32() : std::nullopt;
    if (!flags || !reader.readU32())
        return fail(error, u"shared-object header cut short"_s);
    so.name = std::move(*name);
    so.version = *version;
    so.persistent = (*flags & kPersistentFlag) != 0;
    while (!reader.atEnd()) {
        const auto type = reader.readU8();
        const auto length = type ? reader.readU32() : std::nullopt;
        // Checked before `end` is computed, so `end` cannot lie outside the body: a length of 20
        // with 12 bytes left fails here. A length of zero is accepted.
        if (!length || *length > quint64(reader.remaining()))
            return fail(error, u"shared-object event runs past the message"_s);
        SharedObjectEvent event;
        event.type = *type;
        const qsizetype end = reader.position() + qsizetype(*length);
        // Relies on the event types being numbered without gaps. Type 0 or 12 is stepped over by
        // its length and is not an error.
        const bool known = *type >= SharedObjectEventType::Use && *type <= SharedObjectEventType::UseSuccess;
        if (!known) {
            reader.readBytes(*length);
            continue;
        }
        if (!readEvent(reader, end, event))
            return fail(error,
                        u"bad shared-object event %1: "_s.arg(*type) +
                            QString::fromLatin1(amf::errorText(reader.error())));
        so.events.push_back(std::move(event));
    }
    return so;
}

Message encodeSharedObject(const SharedObjectMessage &so, bool amf3)
{
    amf::Writer writer;
    const auto writeValue = [&writer, amf3](const amf::Value &value) {
        if (amf3)
            writer.writeSwitchedAmf3(value);
        else
            writer.writeAmf0(value);
    };
    if (amf3)
        writer.writeU8(0);
    writer.writeShortString(so.name);
    writer.writeU32(so.version);
    writer.writeU32(so.persistent ? kPersistentFlag : 0);
    writer.writeU32(0);
    // One writer for all events, so that only the first AMF3 value of the
    // message uses references; lengths are filled in afterwards.
    std::vector<std::pair<qsizetype, qsizetype>> lengths; // where each length goes, where its payload starts
    for (const SharedObjectEvent &event : so.events) {
        writer.writeU8(event.type);
        // Kept as an offset, not a pointer, because the writer's buffer may move as it grows.
        const qsizetype at = writer.data().size();
        writer.writeU32(0);
        switch (event.type) {
        case SharedObjectEventType::RequestChange:
        case SharedObjectEventType::Change:
            for (const auto &[key, value] : event.changes) {
                writer.writeShortString(key);
                writeValue(value);
            }
            break;
        case SharedObjectEventType::Success:
        case SharedObjectEventType::Remove:
        case SharedObjectEventType::RequestRemove:
            for (const QString &key : event.keys)
                writer.writeShortString(key);
            break;
        case SharedObjectEventType::SendMessage:
            writer.writeAmf0(amf::Value(event.handler));
            for (const amf::Value &argument : event.arguments)
                writeValue(argument);
            break;
        case SharedObjectEventType::Status:
            writer.writeShortString(event.code);
            writer.writeShortString(event.level);
            break;
        default:
            break;
        }
        // The second member holds the payload's start for a moment, then its length. In an AMF0
        // body with a one-letter name the header takes 15 bytes, so the first event's length field
        // is at 16 and its payload starts at 20; a two-letter key brings the size to 24, and 24 -
        // 20 gives 4.
        lengths.emplace_back(at, at + 4);
        lengths.back().second = writer.data().size() - lengths.back().second;
    }
    QByteArray body = writer.take();
    for (const auto &[at, length] : lengths)
        qToBigEndian<quint32>(quint32(length), body.data() + at);
    return Message{amf3 ? MessageType::SharedObjectAmf3 : MessageType::SharedObject, 0, 0, 0, std::move(body)};
}

} // namespace rtmp
