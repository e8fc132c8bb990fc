/*
 * Appends values to m_data in AMF0 or AMF3 form, with fixed-width numbers big-endian. writeAmf0
 * recurses through amf0, and a byte array met there goes through writeSwitchedAmf3 into AMF3.
 * writeAmf3 gives the first AMF3 value a Tables that lives for that one call; amf3 and its helpers
 * pass the pointer down, and null means that everything is written in full. A reader rebuilds the
 * same tables from the bytes, so strings, objects and traits must be registered in exactly the
 * order in which they are written.
 */
#include "platform/amf/Codec.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace amf {

namespace {

// AMF3 integers have 29 bits with sign, -268435456 to 268435455; amf3 writes an integer outside
// this range as a double.
constexpr qint32 kMinInt29 = -(1 << 28);
constexpr qint32 kMaxInt29 = (1 << 28) - 1;

// Two objects share traits when class name, dynamic flag and the ordered sealed names agree. A
// dynamic "P" with the sealed member "x" gives "P\nd\nx"; dynamic members are left out, since they
// are not part of the traits.
QString traitsKey(const Value &object)
{
    QString key = object.className() + u'\n' + (object.isDynamic() ? u'd' : u's');
    for (int i = 0; i < object.sealedCount(); ++i)
        key += u'\n' + object.members()[std::size_t(i)].key;
    return key;
}

} // namespace

// The tables of the first AMF3 value. Every complex value takes an index in
// the object table, referenced or not, so the indices match the reader's.
struct Writer::Tables
{
    QHash<QString, quint32> strings;
    // Keyed by identity, not content: equal objects with different identities are each written in
    // full.
    QHash<const void *, quint32> objects;
    QHash<QString, quint32> traits;
    // Counted apart from objects.size(), because a value with a null identity also uses up an
    // index without entering the hash.
    quint32 objectCount = 0;
};

void Writer::writeU8(quint8 v) { m_data.append(char(v)); }

void Writer::writeU16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_data.append(b, 2);
}

void Writer::writeU32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_data.append(b, 4);
}

void Writer::writeDouble(double v)
{
    // The bit pattern is copied into an integer so that the byte order can be swapped without
    // reading the double through another type.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    m_data.append(b, 8);
}

// The length counts UTF-8 bytes, not characters: "é" becomes 00 02 C3 A9.
void Writer::writeShortString(const QString &s)
{
    QByteArray utf8 = s.toUtf8();
    if (utf8.size() > 0xFFFF)
        utf8.truncate(0xFFFF); // a key never comes close; cutting beats writing a corrupt length
    writeU16(quint16(utf8.size()));
    m_data.append(utf8);
}

void Writer::writeBytes(QByteArrayView bytes) { m_data.append(bytes); }

void Writer::writeAmf0(const Value &value) { amf0(value, 0); }

void Writer::amf0(const Value &value, int depth)
{
    switch (value.type()) {
    case Value::Type::Undefined:
        writeU8(0x06);
        return;
    case Value::Type::Null:
        writeU8(0x05);
        return;
    case Value::Type::Boolean:
        writeU8(0x01);
        writeU8(value.boolValue() ? 1 : 0);
        return;
    // AMF0 has only a double for numbers, so the integer 5 is written as 00 40 14 00 00 00 00 00
    // 00.
    case Value::Type::Integer:
    case Value::Type::Double:
        writeU8(0x00);
        writeDouble(value.toNumber());
        return;
    case Value::Type::String: {
        const QByteArray utf8 = value.stringValue().toUtf8();
        // A string of up to 65535 bytes fits the 16-bit length; a longer one needs the long-string
        // marker and a 32-bit length.
        if (utf8.size() <= 0xFFFF) {
            writeU8(0x02);
            writeU16(quint16(utf8.size()));
        } else {
            writeU8(0x0C);
            writeU32(quint32(utf8.size()));
        }
        m_data.append(utf8);
        return;
    }
    case Value::Type::Date:
        writeU8(0x0B);
        writeDouble(value.dateValue());
        // The date's time zone field, which AMF0 reserves as zero.
        writeU16(0);
        return;
    case Value::Type::Xml: {
        const QByteArray utf8 = value.stringValue().toUtf8();
        writeU8(0x0F);
        writeU32(quint32(utf8.size()));
        m_data.append(utf8);
        return;
    }
    case Value::Type::Bytes:
        // AMF0 has no byte array: AMF3 carries it.
        writeSwitchedAmf3(value);
        return;
    case Value::Type::Array:
        // Without named members a strict array will do: a count and the bare values, with no end
        // marker. With named members the elements become entries keyed "0", "1" and so on, and the
        // named ones follow in the shared loop below.
        if (value.members().empty()) {
            writeU8(0x0A);
            writeU32(quint32(value.elements().size()));
            for (const Value &item : value.elements())
                amf0(item, depth + 1);
            return;
        }
        writeU8(0x08);
        writeU32(quint32(value.elements().size() + value.members().size()));
        for (std::size_t i = 0; i < value.elements().size(); ++i) {
            writeShortString(QString::number(i));
            amf0(value.elements()[i], depth + 1);
        }
        break;
    case Value::Type::Object:
        if (value.className().isEmpty()) {
            writeU8(0x03);
        } else {
            writeU8(0x10);
            writeShortString(value.className());
        }
        break;
    }
    for (const Member &m : value.members()) {
        if (m.key.isEmpty())
            continue; // an empty name is the end marker
        writeShortString(m.key);
        amf0(m.value, depth + 1);
    }
    // An empty name and the object-end marker, 00 00 09, close objects and keyed arrays alike.
    writeU16(0);
    writeU8(0x09);
}

void Writer::writeSwitchedAmf3(const Value &value)
{
    // This marker tells an AMF0 reader that the next value is in AMF3.
    writeU8(0x11);
    writeAmf3(value);
}

void Writer::writeAmf3(const Value &value)
{
    if (m_amf3Values++ == 0) {
        Tables tables;
        amf3(value, &tables);
    } else {
        amf3(value, nullptr);
    }
}

void Writer::u29(quint32 v)
{
    // Keeps the low 29 bits, which turns a negative integer into its 29-bit two's complement: -1
    // becomes 0x1FFFFFFF and is written as FF FF FF FF.
    v &= 0x1FFFFFFF;
    // Seven bits go in each byte, high ones first, and the top bit says that another byte follows:
    // 300 becomes 82 2C. A fourth byte has no such flag and carries eight bits.
    if (v < 0x80) {
        writeU8(quint8(v));
    } else if (v < 0x4000) {
        writeU8(quint8((v >> 7) | 0x80));
        writeU8(quint8(v & 0x7F));
    } else if (v < 0x200000) {
        writeU8(quint8((v >> 14) | 0x80));
        writeU8(quint8(((v >> 7) & 0x7F) | 0x80));
        writeU8(quint8(v & 0x7F));
    } else {
        writeU8(quint8((v >> 22) | 0x80));
        writeU8(quint8(((v >> 15) & 0x7F) | 0x80));
        writeU8(quint8(((v >> 8) & 0x7F) | 0x80));
        writeU8(quint8(v & 0xFF));
    }
}

void Writer::amf3String(const QString &s, Tables *tables)
{
    // The empty string is written as a zero length and must not enter the table, since the reader
    // gives it no index; registering it would shift every later reference.
    if (s.isEmpty()) {
        writeU8(0x01);
        return;
    }
    if (tables) {
        if (const auto found = tables->strings.constFind(s); found != tables->strings.cend()) {
            // A clear low bit marks a reference: index 3 is written as 6.
            u29(*found << 1);
            return;
        }
        const auto index = quint32(tables->strings.size());
        tables->strings.insert(s, index);
    }
    const QByteArray utf8 = s.toUtf8();
    // A set low bit marks text that follows inline, so "abc" becomes 07 61 62 63.
    u29((quint32(utf8.size()) << 1) | 1);
    m_data.append(utf8);
}

// Writes a reference when the value was written before; else takes its index.
bool Writer::amf3Reference(const Value &value, Tables *tables)
{
    if (!tables)
        return false;
    if (const void *id = value.identity()) {
        if (const auto found = tables->objects.constFind(id); found != tables->objects.cend()) {
            u29(*found << 1);
            return true;
        }
        // The index is taken before the caller writes the contents, so nested values get later
        // indices, and an array or object that contains itself is met again as a reference.
        tables->objects.insert(id, tables->objectCount);
    }
    ++tables->objectCount;
    return false;
}

void Writer::amf3(const Value &value, Tables *tables)
{
    switch (value.type()) {
    case Value::Type::Undefined:
        writeU8(0x00);
        return;
    case Value::Type::Null:
        writeU8(0x01);
        return;
    case Value::Type::Boolean:
        writeU8(value.boolValue() ? 0x03 : 0x02);
        return;
    case Value::Type::Integer:
        // An integer outside the 29-bit range falls through to the double case; 300000000 is
        // written that way without loss.
        if (value.intValue() >= kMinInt29 && value.intValue() <= kMaxInt29) {
            writeU8(0x04);
            u29(quint32(value.intValue()));
            return;
        }
        [[fallthrough]];
    case Value::Type::Double:
        writeU8(0x05);
        writeDouble(value.toNumber());
        return;
    case Value::Type::String:
        writeU8(0x06);
        amf3String(value.stringValue(), tables);
        return;
    case Value::Type::Date:
        writeU8(0x08);
        amf3Reference(value, tables);
        writeU8(0x01);
        writeDouble(value.dateValue());
        return;
    case Value::Type::Xml: {
        writeU8(value.isXmlDocument() ? 0x07 : 0x0B);
        amf3Reference(value, tables);
        const QByteArray utf8 = value.stringValue().toUtf8();
        u29((quint32(utf8.size()) << 1) | 1);
        m_data.append(utf8);
        return;
    }
    case Value::Type::Bytes: {
        writeU8(0x0C);
        amf3Reference(value, tables);
        const QByteArray bytes = value.bytesValue();
        u29((quint32(bytes.size()) << 1) | 1);
        m_data.append(bytes);
        return;
    }
    case Value::Type::Array:
        writeU8(0x09);
        // The type marker comes first even for a reference, so only the body is skipped when
        // amf3Reference has written one.
        if (!amf3Reference(value, tables))
            amf3Array(value, tables);
        return;
    case Value::Type::Object:
        writeU8(0x0A);
        if (!amf3Reference(value, tables))
            amf3Object(value, tables);
        return;
    }
}

void Writer::amf3Array(const Value &value, Tables *tables)
{
    // The element count leads, although the elements come last: three elements give 07, then the
    // named members, the empty key that ends them, and the three values.
    u29((quint32(value.elements().size()) << 1) | 1);
    for (const Member &m : value.members()) {
        if (m.key.isEmpty())
            continue; // an empty key would end the list early
        amf3String(m.key, tables);
        amf3(m.value, tables);
    }
    writeU8(0x01);
    for (const Value &item : value.elements())
        amf3(item, tables);
}

void Writer::amf3Object(const Value &value, Tables *tables)
{
    const int sealed = value.sealedCount();
    const QString key = tables ? traitsKey(value) : QString();
    if (const auto found = tables ? tables->traits.constFind(key) : QHash<QString, quint32>::const_iterator{};
        tables && found != tables->traits.cend()) {
        // The low bits 01 mean an inline object with known traits: traits index 2 is written as 9.
        // Names and class are left out, and the values follow.
        u29((*found << 2) | 1);
    } else {
        // Registered before any member value is written, so a nested object of the same shape can
        // already refer to these traits. The size is read before the insertion, which makes the
        // first index 0.
        if (tables)
            tables->traits.insert(key, quint32(tables->traits.size()));
        // The low bits 011 announce new traits, the next bit is the dynamic flag and the rest is
        // the sealed count: two sealed members on a dynamic object give 0x2B.
        u29((quint32(sealed) << 4) | (value.isDynamic() ? 8u : 0u) | 3u);
        amf3String(value.className(), tables);
        for (int i = 0; i < sealed; ++i)
            amf3String(value.members()[std::size_t(i)].key, tables);
    }
    const Members &members = value.members();
    // Sealed values go without names, so their order must match the names in the traits.
    for (int i = 0; i < sealed; ++i)
        amf3(members[std::size_t(i)].value, tables);
    if (value.isDynamic()) {
        for (std::size_t i = std::size_t(sealed); i < members.size(); ++i) {
            // An empty name would be read as the end of the dynamic members, which is written
            // after the loop.
            if (members[i].key.isEmpty())
                continue;
            amf3String(members[i].key, tables);
            amf3(members[i].value, tables);
        }
        writeU8(0x01);
    }
}

} // namespace amf
