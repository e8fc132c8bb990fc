#pragma once

// AMF0 and AMF3 on the wire, both ways.
//
// A Reader walks one message body. It keeps one set of AMF3 reference tables
// for its whole life, shared by every AMF3 value it reads, whether inside an
// AMF0 "switch to AMF3" marker or not: make one Reader per message. Every
// length is checked against what is left before anything is allocated, depth
// and size are capped, and a failure says whether the bytes were cut short
// (Truncated, more may come) or can never be read (everything else).
//
// A Writer uses references only within the first AMF3 value it writes and
// spells later values out, which every known reader accepts.

#include "platform/amf/Value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace amf {

enum class Error {
    None,
    Truncated,    // the data ends inside a value
    Malformed,    // an unknown marker, a bad length, text that is not UTF-8
    TooDeep,      // nested deeper than the limit
    TooLarge,     // more elements, members or bytes than the limit
    BadReference, // a reference to nothing, or to a value still being read (a cycle)
};

const char *errorText(Error error);

struct Limits
{
    int maxDepth = 64;
    qsizetype maxItems = 1 << 20;  // elements and members of one message, summed
    qsizetype maxBytes = 64 << 20; // text and byte arrays of one message, summed
};

class Reader
{
public:
    explicit Reader(QByteArrayView data, Limits limits = {});
    // The reader only views its bytes: a temporary would be gone before they are read.
    explicit Reader(QByteArray &&, Limits = {}) = delete;

    // One value; std::nullopt on failure, after which error() says why and the
    // reader stays failed. AMF0 marker 0x11 reads one AMF3 value.
    std::optional<Value> readAmf0();
    std::optional<Value> readAmf3();

    // The plain pieces of RTMP bodies: integers, big-endian.
    std::optional<quint8> readU8();
    std::optional<quint16> readU16();
    std::optional<quint32> readU32();
    std::optional<double> readDouble();
    // A u16 length and UTF-8, without a type marker (shared-object names and keys).
    std::optional<QString> readShortString();
    std::optional<QByteArrayView> readBytes(qsizetype n);

    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    Error error() const { return m_error; }
    bool failed() const { return m_error != Error::None; }

private:
    struct Tables;

    bool need(qsizetype n);
    void fail(Error error);
    bool countItems(qsizetype n);
    bool countBytes(qsizetype n);
    std::optional<Value> amf0Value(int depth);
    std::optional<Value> amf0Members(Value &into, int depth);
    std::optional<Value> amf3Value(int depth);
    std::optional<quint32> u29();
    std::optional<QString> amf3String();
    std::optional<QString> utf8(qsizetype n);
    std::optional<Value> amf3Object(quint32 header, int depth);
    std::optional<Value> amf3Array(quint32 header, int depth);
    bool amf3NamedMembers(Members &members, int depth);
    std::optional<Value> amf3Vector(quint8 marker, quint32 header, int depth);
    std::optional<Value> amf3Dictionary(quint32 header, int depth);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    Limits m_limits;
    Error m_error = Error::None;
    qsizetype m_items = 0;
    qsizetype m_bytes = 0;
    std::shared_ptr<Tables> m_tables;
};

class Writer
{
public:
    void writeAmf0(const Value &value);
    void writeAmf3(const Value &value);
    // AMF0 marker 0x11 followed by one AMF3 value.
    void writeSwitchedAmf3(const Value &value);

    void writeU8(quint8 v);
    void writeU16(quint16 v);
    void writeU32(quint32 v);
    void writeDouble(double v);
    void writeShortString(const QString &s);
    void writeBytes(QByteArrayView bytes);

    const QByteArray &data() const { return m_data; }
    QByteArray take() { return std::exchange(m_data, {}); }

private:
    struct Tables;

    void amf0(const Value &value, int depth);
    void amf3(const Value &value, Tables *tables);
    void u29(quint32 v);
    void amf3String(const QString &s, Tables *tables);
    void amf3Object(const Value &value, Tables *tables);
    void amf3Array(const Value &value, Tables *tables);
    bool amf3Reference(const Value &value, Tables *tables);

    QByteArray m_data;
    int m_amf3Values = 0; // how many AMF3 values were written; only the first uses references
};

} // namespace amf
