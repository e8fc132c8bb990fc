/*
 * Decodes AMF0 values and the AMF3 integer and string primitives from a byte view. Small readers
 * check the remaining length and advance one shared position; amf0Value picks a branch by marker
 * and recurses through amf0Members for named content. Failure is an empty optional, with the cause
 * recorded by fail(), so callers must test each result before going on. Depth, item and byte
 * limits bound the work that hostile or damaged lengths can cause, and the reference tables fill
 * up in reading order.
 */
#include "platform/amf/ReaderTables.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace amf {

namespace {

// AMF0 markers.
enum : quint8 {
    kAmf0Number = 0x00,
    kAmf0Boolean = 0x01,
    kAmf0String = 0x02,
    kAmf0Object = 0x03,
    kAmf0Null = 0x05,
    kAmf0Undefined = 0x06,
    kAmf0Reference = 0x07,
    kAmf0EcmaArray = 0x08,
    kAmf0ObjectEnd = 0x09,
    kAmf0StrictArray = 0x0A,
    kAmf0Date = 0x0B,
    kAmf0LongString = 0x0C,
    kAmf0Unsupported = 0x0D,
    kAmf0XmlDocument = 0x0F,
    kAmf0TypedObject = 0x10,
    kAmf0SwitchToAmf3 = 0x11,
};

// A canonical array index ("0", "17", not "01" or "-1"), for AMF0 ECMA arrays.
bool isIndex(const QString &key, std::size_t expected)
{
    bool ok = false;
    const qulonglong n = key.toULongLong(&ok);
    // The key must be the very next index, and printing the number back must give the same text,
    // which rules out "01" and "+1".
    return ok && n == expected && key == QString::number(n);
}

} // namespace

const char *errorText(Error error)
{
    switch (error) {
    case Error::None:
        return "no error";
    case Error::Truncated:
        return "the data ends inside a value";
    case Error::Malformed:
        return "malformed value";
    case Error::TooDeep:
        return "values nested too deeply";
    case Error::TooLarge:
        return "value too large";
    case Error::BadReference:
        return "reference to a missing or unfinished value";
    }
    return "unknown error";
}

Reader::Reader(QByteArrayView data, Limits limits)
    : m_data(data), m_limits(limits), m_tables(std::make_shared<Tables>())
{}

void Reader::fail(Error error)
{
    // The first error wins; failures noticed later while the calls unwind do not hide the cause.
    if (m_error == Error::None)
        m_error = error;
}

bool Reader::need(qsizetype n)
{
    // Once an error is recorded each further read is refused, so the position stays where reading
    // stopped.
    if (failed())
        return false;
    if (n < 0 || n > remaining()) {
        fail(Error::Truncated);
        return false;
    }
    return true;
}

bool Reader::countItems(qsizetype n)
{
    // Every element or member takes at least one byte, so a count beyond what
    // is left cannot be honest: refuse it before anything is reserved.
    if (n > remaining())
        return need(n);
    // The total runs on across values, so many small arrays reach the limit just as one large
    // array does.
    m_items += n;
    if (m_items > m_limits.maxItems) {
        fail(Error::TooLarge);
        return false;
    }
    return true;
}

bool Reader::countBytes(qsizetype n)
{
    m_bytes += n;
    if (n > m_limits.maxBytes || m_bytes > m_limits.maxBytes) {
        fail(Error::TooLarge);
        return false;
    }
    return true;
}

std::optional<quint8> Reader::readU8()
{
    if (!need(1))
        return std::nullopt;
    return quint8(m_data[m_pos++]);
}

std::optional<quint16> Reader::readU16()
{
    if (!need(2))
        return std::nullopt;
    const quint16 v = qFromBigEndian<quint16>(m_data.data() + m_pos);
    m_pos += 2;
    return v;
}

std::optional<quint32> Reader::readU32()
{
    if (!need(4))
        return std::nullopt;
    const quint32 v = qFromBigEndian<quint32>(m_data.data() + m_pos);
    m_pos += 4;
    return v;
}

std::optional<double> Reader::readDouble()
{
    if (!need(8))
        return std::nullopt;
    const quint64 bits = qFromBigEndian<quint64>(m_data.data() + m_pos);
    m_pos += 8;
    double d;
    // Copies the bit pattern, since reading the integer through a double pointer would break the
    // aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::optional<QByteArrayView> Reader::readBytes(qsizetype n)
{
    if (!need(n))
        return std::nullopt;
    // A view into the input, not a copy: it stays valid only as long as the underlying data does.
    const QByteArrayView out = m_data.sliced(m_pos, n);
    m_pos += n;
    return out;
}

std::optional<QString> Reader::utf8(qsizetype n)
{
    // The length is checked first, so a string running past the end is reported as truncated and
    // not charged to the byte limit.
    if (!need(n) || !countBytes(n))
        return std::nullopt;
    // Text that is not valid UTF-8 is kept with replacement characters: peers
    // have been seen to cut strings inside a character, and a name is no reason to drop a message.
    QString s = QString::fromUtf8(m_data.data() + m_pos, n);
    m_pos += n;
    return s;
}

std::optional<QString> Reader::readShortString()
{
    const auto n = readU16();
    if (!n)
        return std::nullopt;
    return utf8(*n);
}

// The tables are not cleared on entry, so a later value read by the same Reader can refer to
// objects of an earlier one.
std::optional<Value> Reader::readAmf0() { return amf0Value(0); }
std::optional<Value> Reader::readAmf3() { return amf3Value(0); }

std::optional<Value> Reader::amf0Members(Value &into, int depth)
{
    // Members until an empty name followed by the object-end marker.
    for (;;) {
        const auto key = readShortString();
        if (!key)
            return std::nullopt;
        // An empty name is taken only as the start of the end mark; any other marker after it is
        // malformed.
        if (key->isEmpty()) {
            const auto end = readU8();
            if (!end)
                return std::nullopt;
            if (*end != kAmf0ObjectEnd) {
                fail(Error::Malformed);
                return std::nullopt;
            }
            return into;
        }
        if (!countItems(1))
            return std::nullopt;
        auto value = amf0Value(depth + 1);
        if (!value)
            return std::nullopt;
        // Keys go to the dense part only while they count up from 0 and no named member has been
        // seen. The keys "0", "1", "x", "2" give two elements and the members "x" and "2", which
        // keeps the order of arrival.
        if (into.isArray() && isIndex(*key, into.elements().size()) && into.members().empty())
            into.append(std::move(*value));
        else
            into.set(*key, std::move(*value));
    }
}

std::optional<Value> Reader::amf0Value(int depth)
{
    // The outermost value has depth 0, and a value at exactly maxDepth is still read.
    if (depth > m_limits.maxDepth) {
        fail(Error::TooDeep);
        return std::nullopt;
    }
    const auto marker = readU8();
    if (!marker)
        return std::nullopt;
    auto &objects = m_tables->amf0Objects;
    switch (*marker) {
    case kAmf0Number: {
        const auto d = readDouble();
        return d ? std::optional<Value>(Value(*d)) : std::nullopt;
    }
    case kAmf0Boolean: {
        const auto b = readU8();
        return b ? std::optional<Value>(Value(*b != 0)) : std::nullopt;
    }
    case kAmf0String: {
        auto s = readShortString();
        return s ? std::optional<Value>(Value(std::move(*s))) : std::nullopt;
    }
    case kAmf0LongString:
    case kAmf0XmlDocument: {
        const auto n = readU32();
        if (!n)
            return std::nullopt;
        auto s = utf8(qsizetype(*n));
        if (!s)
            return std::nullopt;
        return *marker == kAmf0XmlDocument ? Value::xml(std::move(*s), true) : Value(std::move(*s));
    }
    case kAmf0Null:
        return Value::null();
    case kAmf0Undefined:
    case kAmf0Unsupported:
        return Value();
    case kAmf0Reference: {
        const auto index = readU16();
        if (!index)
            return std::nullopt;
        if (*index >= objects.size() || !objects[*index]) {
            fail(Error::BadReference);
            return std::nullopt;
        }
        // The copy shares its container with the stored value, so identity() shows both as one
        // value.
        return *objects[*index];
    }
    case kAmf0Object:
    case kAmf0TypedObject:
    case kAmf0EcmaArray: {
        QString className;
        if (*marker == kAmf0TypedObject) {
            auto name = readShortString();
            if (!name)
                return std::nullopt;
            className = std::move(*name);
        }
        if (*marker == kAmf0EcmaArray && !readU32()) // the count is a hint only
            return std::nullopt;
        // The slot is taken before the contents are read, because references number objects by
        // where they begin: an outer object gets 0 and the one inside it 1. The index is kept
        // instead of a pointer or iterator, as nested reads grow the vector and may move its
        // entries.
        const std::size_t slot = objects.size();
        objects.emplace_back();
        Value into = *marker == kAmf0EcmaArray ? Value::array() : Value::object({}, className);
        auto done = amf0Members(into, depth);
        if (done)
            objects[slot] = *done;
        return done;
    }
    case kAmf0StrictArray: {
        const auto n = readU32();
        // The count must pass before reserve() below, or a few bytes of input could ask for a huge
        // allocation.
        if (!n || !countItems(qsizetype(*n)))
            return std::nullopt;
        const std::size_t slot = objects.size();
        objects.emplace_back();
        Elements items;
        items.reserve(*n);
        for (quint32 i = 0; i < *n; ++i) {
            auto item = amf0Value(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        Value out = Value::array(std::move(items));
        objects[slot] = out;
        return out;
    }
    case kAmf0Date: {
        const auto ms = readDouble();
        if (!ms || !readU16()) // the time zone is always 0 in practice and never used
            return std::nullopt;
        return Value::date(*ms);
    }
    case kAmf0SwitchToAmf3:
        // The depth is handed on rather than restarted, so switching formats does not escape the
        // nesting limit.
        return amf3Value(depth);
    default:
        fail(Error::Malformed);
        return std::nullopt;
    }
}

// Reads a big-endian integer of one to four bytes. The first three carry seven bits each, with the
// top bit meaning that another byte follows; the fourth gives all eight, making 21 + 8 = 29 bits.
// The bytes 0x81 0x00 give (1 << 7) | 0 = 128.
std::optional<quint32> Reader::u29()
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = readU8();
        if (!b)
            return std::nullopt;
        if (i == 3)
            return (v << 8) | *b;
        v = (v << 7) | (*b & 0x7F);
        if (!(*b & 0x80))
            return v;
    }
    return v;
}

std::optional<QString> Reader::amf3String()
{
    const auto header = u29();
    if (!header)
        return std::nullopt;
    auto &strings = m_tables->strings;
    // The lowest bit tells text from a reference and the rest is the length or the index: header 7
    // announces three bytes of text, header 2 means table entry 1.
    if (!(*header & 1)) {
        if ((*header >> 1) >= strings.size()) {
            fail(Error::BadReference);
            return std::nullopt;
        }
        return strings[*header >> 1];
    }
    auto s = utf8(qsizetype(*header >> 1));
    if (!s)
        return std::nullopt;
    // Empty strings take no table entry; storing one would shift the index of each string after
    // it.
    if (!s->isEmpty())
        strings.push_back(*s);
    return s;
}

} // namespace amf
