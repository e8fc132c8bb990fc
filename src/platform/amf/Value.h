#pragma once

// The one dynamic value of the program: what AMF carries, what the bus passes
// around and what shared-object slots hold. Live values arrive typed and
// replayed ones arrive as text, so the conversions follow ECMAScript's rules.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace amf {

class Value;

struct Member;
using Members = std::vector<Member>;
using Elements = std::vector<Value>;

class Value
{
public:
    enum class Type { Undefined, Null, Boolean, Integer, Double, String, Date, Bytes, Xml, Array, Object };

    Value() = default;
    Value(bool b);
    Value(int i);
    Value(double d);
    Value(const QString &s);
    Value(QString &&s);
    Value(const char16_t *s);
    Value(const char *) = delete; // say u"..." so that the encoding is never in doubt

    static Value null();
    static Value date(double millisecondsSinceEpoch);
    static Value bytes(QByteArray data);
    // An XML text; `document` tells the legacy XMLDocument type from the E4X one.
    static Value xml(QString text, bool document = false);
    // A dense list; with members it is a mixed (ECMA) array.
    static Value array(Elements elements = {});
    static Value array(Elements elements, Members members);
    // An anonymous object, or a typed one with a class name. The first
    // `sealedCount` members are the class's declared ones; the rest are dynamic.
    static Value object();
    static Value object(Members members, QString className = {}, int sealedCount = 0, bool dynamic = true);

    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    // Undefined or null: what a missing slot or a missing argument reads as.
    bool isMissing() const { return m_type == Type::Undefined || m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Boolean; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Double; }
    bool isInteger() const { return m_type == Type::Integer; }
    bool isString() const { return m_type == Type::String; }
    bool isDate() const { return m_type == Type::Date; }
    bool isBytes() const { return m_type == Type::Bytes; }
    bool isXml() const { return m_type == Type::Xml; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }
    // An array or an object: something with members.
    bool isContainer() const { return m_type == Type::Array || m_type == Type::Object; }

    // ECMAScript ToNumber, ToString, ToBoolean and ToInt32.
    double toNumber() const;
    QString toString() const;
    bool toBool() const;
    qint32 toInt32() const;

    // The stored scalar as it is, without conversion (a default for other types).
    bool boolValue() const { return m_type == Type::Boolean && m_scalar.b; }
    qint32 intValue() const { return m_type == Type::Integer ? m_scalar.i : 0; }
    double dateValue() const { return m_type == Type::Date ? m_scalar.d : 0.0; }
    QString stringValue() const; // text of a string or of XML, else empty
    QByteArray bytesValue() const;
    bool isXmlDocument() const;

    // Containers. Elements are an array's dense part; members are an object's
    // members or an array's named part, in the order they were set.
    const Elements &elements() const;
    const Members &members() const;
    QString className() const;
    int sealedCount() const;
    bool isDynamic() const;

    // Member lookup by name: undefined when absent or when this holds no members.
    Value operator[](QStringView key) const;
    bool contains(QStringView key) const;
    // Element by index: undefined when out of range or when this is not an array.
    Value at(qsizetype index) const;
    // Elements of an array, members of an object, else 0.
    qsizetype size() const;

    // Sets a member, replacing one of the same name in place. A value that
    // holds no members becomes an anonymous object first.
    Value &set(const QString &key, Value value);
    bool remove(QStringView key);
    // Appends an element. A value that is not an array becomes an empty one first.
    Value &append(Value value);

    // Structural equality; an integer equals a double of the same value.
    friend bool operator==(const Value &a, const Value &b);

    // The shared storage of an array or object, or null: two values with the
    // same identity are one value seen twice (the AMF writers' references).
    const void *identity() const { return isContainer() ? m_container.get() : nullptr; }

    // A short readable form for log lines (not a wire or file format).
    QString debugString(int maxLength = 200) const;

private:
    struct Container;
    Container &mutableContainer();
    const Container *container() const;

    Type m_type = Type::Undefined;
    union Scalar {
        bool b;
        qint32 i;
        double d;
    } m_scalar{};
    QString m_text;                         // String, Xml
    QByteArray m_bytes;                     // Bytes
    std::shared_ptr<Container> m_container; // Array, Object; copied before a write when shared
};

struct Member
{
    QString key;
    Value value;
    friend bool operator==(const Member &, const Member &) = default;
};

// ECMAScript's Number::toString: the shortest text that reads back as the same double.
QString numberToString(double d);
// ECMAScript's StringToNumber: NaN for anything that is not a numeric literal.
double stringToNumber(QStringView text);

} // namespace amf
