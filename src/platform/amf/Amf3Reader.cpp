// The AMF3 half of the Reader: values, the three reference tables, traits.

#include "platform/amf/ReaderTables.h"

#include <QtEndian>

namespace amf {

namespace {

// The marker byte that precedes a value. amf3Value rejects whatever lies above kDictionary, so
// that entry has to remain the highest.
enum : quint8 {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUint = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

// Externalizable classes whose body is known: a wrapper around one AMF3 value.
bool isKnownWrapper(const QString &className)
{
    return className == u"flex.messaging.io.ArrayCollection" || className == u"flex.messaging.io.ObjectProxy";
}

// Widens a 29-bit two's complement number, whose sign is bit 28, by filling the top three bits.
// 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1, while 0x0FFFFFFF has bit 28 clear and stays
// 268435455.
qint32 signExtend29(quint32 v) { return (v & 0x10000000) ? qint32(v | 0xE0000000) : qint32(v); }

} // namespace

// Reads a marker and then its value in two stages: simple values and strings return from the first
// switch, the rest share a header that is either a reference or the start of an inline value.
// Nested values come back here with depth + 1, which bounds the recursion.
std::optional<Value> Reader::amf3Value(int depth)
{
    if (depth > m_limits.maxDepth) {
        fail(Error::TooDeep);
        return std::nullopt;
    }
    const auto marker = readU8();
    if (!marker)
        return std::nullopt;
    switch (*marker) {
    case kUndefined:
        return Value();
    case kNull:
        return Value::null();
    case kFalse:
        return Value(false);
    case kTrue:
        return Value(true);
    case kInteger: {
        const auto v = u29();
        return v ? std::optional<Value>(Value(int(signExtend29(*v)))) : std::nullopt;
    }
    case kDouble: {
        const auto d = readDouble();
        return d ? std::optional<Value>(Value(*d)) : std::nullopt;
    }
    case kString: {
        auto s = amf3String();
        return s ? std::optional<Value>(Value(std::move(*s))) : std::nullopt;
    }
    default:
        // Tested before the header is read, so an unknown marker is reported as Malformed and not
        // as whatever its next bytes might cause.
        if (*marker > kDictionary) {
            fail(Error::Malformed);
            return std::nullopt;
        }
        break;
    }

    // Everything else may be a reference into the object table.
    const auto header = u29();
    if (!header)
        return std::nullopt;
    auto &objects = m_tables->objects;
    // The lowest bit tells the two forms apart. Header 4 refers to object 2; header 5 starts an
    // inline value whose remaining bits hold 2, often a length. An empty slot belongs to a value
    // still being read, so a cycle ends as BadReference.
    if (!(*header & 1)) {
        const quint32 index = *header >> 1;
        if (index >= objects.size() || !objects[index]) {
            fail(Error::BadReference);
            return std::nullopt;
        }
        return *objects[index];
    }
    switch (*marker) {
    case kXmlDocument:
    case kXml: {
        auto s = utf8(qsizetype(*header >> 1));
        if (!s)
            return std::nullopt;
        Value v = Value::xml(std::move(*s), *marker == kXmlDocument);
        objects.emplace_back(v);
        return v;
    }
    // A date uses nothing of its header beyond the inline bit; the time follows as a double.
    case kDate: {
        const auto ms = readDouble();
        if (!ms)
            return std::nullopt;
        Value v = Value::date(*ms);
        objects.emplace_back(v);
        return v;
    }
    case kByteArray: {
        const qsizetype n = qsizetype(*header >> 1);
        // The length is checked against the data and the byte limit first, which is why the result
        // of readBytes is used without a test.
        if (!need(n) || !countBytes(n))
            return std::nullopt;
        const auto data = readBytes(n);
        Value v = Value::bytes(data->toByteArray());
        objects.emplace_back(v);
        return v;
    }
    case kArray:
        return amf3Array(*header, depth);
    case kObject:
        return amf3Object(*header, depth);
    case kVectorInt:
    case kVectorUint:
    case kVectorDouble:
    case kVectorObject:
        return amf3Vector(*marker, *header, depth);
    case kDictionary:
        return amf3Dictionary(*header, depth);
    default:
        fail(Error::Malformed);
        return std::nullopt;
    }
}

// Name and value pairs up to the empty name, as in an array's associative
// part and an object's dynamic members.
bool Reader::amf3NamedMembers(Members &members, int depth)
{
    for (;;) {
        auto key = amf3String();
        if (!key)
            return false;
        if (key->isEmpty())
            return true;
        // The number of pairs isn't known beforehand, so they are counted one at a time as their
        // names arrive.
        if (!countItems(1))
            return false;
        auto value = amf3Value(depth + 1);
        if (!value)
            return false;
        members.push_back({std::move(*key), std::move(*value)});
    }
}

std::optional<Value> Reader::amf3Array(quint32 header, int depth)
{
    const qsizetype dense = qsizetype(header >> 1);
    auto &objects = m_tables->objects;
    // The slot is taken before the contents are read, because indices follow the order in which
    // objects begin. If this array gets index 3, the first object inside it gets 4. The slot stays
    // empty until the array is complete.
    const std::size_t slot = objects.size();
    objects.emplace_back();
    Members members;
    if (!amf3NamedMembers(members, depth))
        return std::nullopt;
    // The dense length is held against the item limit before it is used to reserve memory.
    if (!countItems(dense))
        return std::nullopt;
    Elements items;
    items.reserve(std::size_t(dense));
    for (qsizetype i = 0; i < dense; ++i) {
        auto item = amf3Value(depth + 1);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    Value out = Value::array(std::move(items), std::move(members));
    objects[slot] = out;
    return out;
}

// The header's bits are, from the lowest: inline object, inline traits, externalizable, dynamic,
// then the count of sealed names. 0x2B thus means inline traits, a dynamic class and two sealed
// members. With the second bit clear, the bits above it are an index into the traits table, so
// 0x05 picks traits 1.
std::optional<Value> Reader::amf3Object(quint32 header, int depth)
{
    auto &tables = *m_tables;
    Tables::Traits traits;
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= tables.traits.size()) {
            fail(Error::BadReference);
            return std::nullopt;
        }
        traits = tables.traits[index];
    } else {
        traits.externalizable = header & 4;
        traits.dynamic = header & 8;
        auto name = amf3String();
        if (!name)
            return std::nullopt;
        traits.className = std::move(*name);
        const qsizetype sealed = traits.externalizable ? 0 : qsizetype(header >> 4);
        if (!countItems(sealed))
            return std::nullopt;
        for (qsizetype i = 0; i < sealed; ++i) {
            auto member = amf3String();
            if (!member)
                return std::nullopt;
            traits.sealed.push_back(std::move(*member));
        }
        // Stored before the member values are read, so that an object nested in this one can
        // already refer to these traits.
        tables.traits.push_back(traits);
    }

    const std::size_t slot = tables.objects.size();
    tables.objects.emplace_back();
    if (traits.externalizable) {
        // Only wrappers around one value can be read; any other class has a
        // body only its own code knows.
        if (!isKnownWrapper(traits.className)) {
            fail(Error::Malformed);
            return std::nullopt;
        }
        // The inner value takes a slot of its own after the wrapper's, and both end up holding the
        // same value. The caller gets the inner value, without the wrapper's class name.
        auto inner = amf3Value(depth + 1);
        if (inner)
            tables.objects[slot] = *inner;
        return inner;
    }

    Members members;
    members.reserve(traits.sealed.size());
    // The values come without names, in the order the traits list them. Sealed members therefore
    // lead the list, and the count passed to Value::object marks where the dynamic ones begin.
    for (const QString &key : traits.sealed) {
        auto value = amf3Value(depth + 1);
        if (!value)
            return std::nullopt;
        members.push_back({key, std::move(*value)});
    }
    if (traits.dynamic && !amf3NamedMembers(members, depth))
        return std::nullopt;
    Value out = Value::object(std::move(members), traits.className, int(traits.sealed.size()), traits.dynamic);
    tables.objects[slot] = out;
    return out;
}

std::optional<Value> Reader::amf3Vector(quint8 marker, quint32 header, int depth)
{
    const qsizetype n = qsizetype(header >> 1);
    auto &objects = m_tables->objects;
    if (!readU8()) // fixed-length flag, of no use here
        return std::nullopt;
    if (marker == kVectorObject && !amf3String()) // the element type's name
        return std::nullopt;
    // The fewest bytes an element can take. An object element needs at least its marker, hence 1.
    const qsizetype width = marker == kVectorDouble ? 8 : marker == kVectorObject ? 1 : 4;
    if (n > remaining() / width) {
        // Called for the error it records, since the test above has already shown that the bytes
        // are not there.
        need(n * width);
        return std::nullopt;
    }
    if (!countItems(n))
        return std::nullopt;
    const std::size_t slot = objects.size();
    objects.emplace_back();
    Elements items;
    items.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (marker == kVectorObject) {
            auto item = amf3Value(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        } else if (marker == kVectorDouble) {
            // Read without a test, because the check above the loop covers all elements: three
            // doubles get here only with 24 bytes left.
            items.emplace_back(*readDouble());
        } else {
            const quint32 raw = *readU32();
            // Unsigned elements become doubles, as values such as 4294967295 do not fit an int.
            items.push_back(marker == kVectorInt ? Value(int(qint32(raw))) : Value(double(raw)));
        }
    }
    Value out = Value::array(std::move(items));
    objects[slot] = out;
    return out;
}

std::optional<Value> Reader::amf3Dictionary(quint32 header, int depth)
{
    const qsizetype n = qsizetype(header >> 1);
    auto &objects = m_tables->objects;
    if (!readU8() || !countItems(n)) // weak-keys flag, of no use here
        return std::nullopt;
    // As in an array, the slot comes before the keys and values, which may be objects that take
    // slots themselves.
    const std::size_t slot = objects.size();
    objects.emplace_back();
    Value out = Value::object();
    for (qsizetype i = 0; i < n; ++i) {
        auto key = amf3Value(depth + 1);
        if (!key)
            return std::nullopt;
        auto value = amf3Value(depth + 1);
        if (!value)
            return std::nullopt;
        // Keys of any type become their text, as a dynamic object's would.
        out.set(key->toString(), std::move(*value));
    }
    objects[slot] = out;
    return out;
}

} // namespace amf
