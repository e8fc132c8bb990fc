/*
 * Implements a dynamic value whose type tag decides which storage counts: the scalar union, the
 * text, the bytes or a shared container. Copies of an array or object share one container, and
 * set, remove and append go through mutableContainer, which splits it off before writing.
 * Conversions switch on the tag and pass through text where ECMAScript does, using numberToString
 * and stringToNumber. Reading accessors give defaults for a value of the wrong type, while set and
 * append change the type instead.
 */
#include "platform/amf/Value.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace amf {

// Serves arrays and objects alike. Arrays built by the factories keep the defaults for the last
// three fields, so isDynamic() is true for them.
struct Value::Container
{
    Elements elements;
    Members members;
    QString className;
    int sealedCount = 0;
    bool dynamic = true;
};

namespace {

// Lets elements() and members() return a reference even for values without a container.
const Elements kNoElements;
const Members kNoMembers;

} // namespace

Value::Value(bool b) : m_type(Type::Boolean) { m_scalar.b = b; }
Value::Value(int i) : m_type(Type::Integer) { m_scalar.i = i; }
Value::Value(double d) : m_type(Type::Double) { m_scalar.d = d; }
Value::Value(const QString &s) : m_type(Type::String), m_text(s) {}
Value::Value(QString &&s) : m_type(Type::String), m_text(std::move(s)) {}
Value::Value(const char16_t *s) : m_type(Type::String), m_text(QString::fromUtf16(s)) {}

Value Value::null()
{
    Value v;
    v.m_type = Type::Null;
    return v;
}

Value Value::date(double millisecondsSinceEpoch)
{
    Value v;
    v.m_type = Type::Date;
    v.m_scalar.d = millisecondsSinceEpoch;
    return v;
}

Value Value::bytes(QByteArray data)
{
    Value v;
    v.m_type = Type::Bytes;
    v.m_bytes = std::move(data);
    return v;
}

Value Value::xml(QString text, bool document)
{
    Value v;
    v.m_type = Type::Xml;
    v.m_text = std::move(text);
    // For XML the scalar holds the document flag, which isXmlDocument and equality read back.
    v.m_scalar.b = document;
    return v;
}

Value Value::array(Elements elements) { return array(std::move(elements), {}); }

Value Value::object() { return object({}, {}); }

Value Value::array(Elements elements, Members members)
{
    Value v;
    v.m_type = Type::Array;
    v.m_container = std::make_shared<Container>();
    v.m_container->elements = std::move(elements);
    v.m_container->members = std::move(members);
    return v;
}

Value Value::object(Members members, QString className, int sealedCount, bool dynamic)
{
    Value v;
    v.m_type = Type::Object;
    v.m_container = std::make_shared<Container>();
    v.m_container->members = std::move(members);
    v.m_container->className = std::move(className);
    // Keeps the declared count within the members really given, so 5 with two members is stored as
    // 2 and a negative count as 0.
    v.m_container->sealedCount = std::clamp(sealedCount, 0, int(v.m_container->members.size()));
    v.m_container->dynamic = dynamic;
    return v;
}

double Value::toNumber() const
{
    switch (m_type) {
    case Type::Undefined:
        return std::numeric_limits<double>::quiet_NaN();
    case Type::Null:
        return 0.0;
    case Type::Boolean:
        return m_scalar.b ? 1.0 : 0.0;
    case Type::Integer:
        return m_scalar.i;
    case Type::Double:
    case Type::Date:
        return m_scalar.d;
    case Type::String:
    case Type::Xml:
        return stringToNumber(m_text);
    // Bytes are read as UTF-8 text, so the bytes of "12" give 12. The array [5] gives 5, while [1,
    // 2] becomes "1,2" and therefore NaN.
    case Type::Bytes:
    case Type::Array:
    case Type::Object:
        // ToPrimitive of an object goes through its text: "" for an empty array,
        // the element's text for an array of one, "[object Object]" otherwise.
        return stringToNumber(toString());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

QString Value::toString() const
{
    switch (m_type) {
    case Type::Undefined:
        return QStringLiteral("undefined");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return m_scalar.b ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
        return QString::number(m_scalar.i);
    case Type::Double:
        return numberToString(m_scalar.d);
    // A date's text is its millisecond count, not a calendar form, and so agrees with toNumber.
    case Type::Date:
        return numberToString(m_scalar.d);
    case Type::String:
    case Type::Xml:
        return m_text;
    case Type::Bytes:
        return QString::fromUtf8(m_bytes);
    case Type::Array: {
        // Array.prototype.join(","): undefined and null elements become empty.
        QString out;
        // Only the dense part is joined; named members are left out. Nested arrays flatten, so [1,
        // null, [2, 3]] becomes "1,,2,3".
        const auto &items = m_container->elements;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += u',';
            if (!items[i].isMissing())
                out += items[i].toString();
        }
        return out;
    }
    case Type::Object:
        return QStringLiteral("[object Object]");
    }
    return {};
}

bool Value::toBool() const
{
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Boolean:
        return m_scalar.b;
    case Type::Integer:
        return m_scalar.i != 0;
    case Type::Double:
        return m_scalar.d != 0.0 && !std::isnan(m_scalar.d);
    // Only the empty string is false; "0" and "false" count as true.
    case Type::String:
        return !m_text.isEmpty();
    // Dates, bytes, XML, arrays and objects are true even when empty.
    default:
        return true;
    }
}

qint32 Value::toInt32() const
{
    if (m_type == Type::Integer)
        return m_scalar.i;
    const double d = toNumber();
    if (!std::isfinite(d))
        return 0;
    // Modulo 2^32, then into the signed range, as ECMAScript's ToInt32.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    // m now lies in 0 to 2^32 - 1, so the unsigned cast is in range. -1 becomes 4294967295 and
    // comes back as -1; 2147483648 becomes -2147483648.
    return qint32(quint32(m));
}

QString Value::stringValue() const { return (m_type == Type::String || m_type == Type::Xml) ? m_text : QString(); }

QByteArray Value::bytesValue() const { return m_type == Type::Bytes ? m_bytes : QByteArray(); }
bool Value::isXmlDocument() const { return m_type == Type::Xml && m_scalar.b; }

const Value::Container *Value::container() const { return isContainer() ? m_container.get() : nullptr; }

Value::Container &Value::mutableContainer()
{
    // Must run before each write, or the change would show up in other Values sharing the
    // container. It copies one level only; nested containers stay shared until they are written to
    // themselves.
    if (m_container.use_count() > 1)
        m_container = std::make_shared<Container>(*m_container);
    return *m_container;
}

const Elements &Value::elements() const
{
    const Container *c = container();
    return c ? c->elements : kNoElements;
}

const Members &Value::members() const
{
    const Container *c = container();
    return c ? c->members : kNoMembers;
}

QString Value::className() const
{
    const Container *c = container();
    return c ? c->className : QString();
}

int Value::sealedCount() const
{
    const Container *c = container();
    return c ? c->sealedCount : 0;
}

bool Value::isDynamic() const
{
    const Container *c = container();
    return c ? c->dynamic : false;
}

Value Value::operator[](QStringView key) const
{
    // A linear search in stored order, where the first match wins. The result is a separate Value,
    // so setting members on it leaves this one unchanged.
    for (const Member &m : members()) {
        if (m.key == key)
            return m.value;
    }
    return {};
}

bool Value::contains(QStringView key) const
{
    const Members &all = members();
    return std::any_of(all.begin(), all.end(), [key](const Member &m) { return m.key == key; });
}

Value Value::at(qsizetype index) const
{
    const Elements &items = elements();
    if (index < 0 || index >= qsizetype(items.size()))
        return {};
    return items[std::size_t(index)];
}

qsizetype Value::size() const
{
    // Counts the dense part only; named members of a mixed array are not included.
    if (m_type == Type::Array)
        return qsizetype(m_container->elements.size());
    if (m_type == Type::Object)
        return qsizetype(m_container->members.size());
    return 0;
}

Value &Value::set(const QString &key, Value value)
{
    // The previous content, such as a string or number, is discarded here.
    if (!isContainer())
        *this = object();
    // With v.set("a", v) the argument still shares the container, so this step splits it off first
    // and v ends up holding its former self rather than a cycle.
    Container &c = mutableContainer();
    for (Member &m : c.members) {
        if (m.key == key) {
            // Overwriting in place keeps the member's position, and with it the split between
            // declared and dynamic members.
            m.value = std::move(value);
            return *this;
        }
    }
    c.members.push_back({key, std::move(value)});
    return *this;
}

bool Value::remove(QStringView key)
{
    if (!isContainer())
        return false;
    // Searches the container as it is, so a missing key costs no copy of shared storage.
    const auto &all = m_container->members;
    const auto found = std::find_if(all.begin(), all.end(), [key](const Member &m) { return m.key == key; });
    if (found == all.end())
        return false;
    // Taken as a number because mutableContainer may swap in a new container, after which the
    // iterator would point into the old one.
    const auto index = found - all.begin();
    Container &c = mutableContainer();
    // Declared members come first, so removing one shortens that leading part: with a count of 2,
    // removing index 0 leaves 1.
    if (index < c.sealedCount)
        --c.sealedCount;
    c.members.erase(c.members.begin() + index);
    return true;
}

Value &Value::append(Value value)
{
    // An object is replaced too, and its members are lost.
    if (m_type != Type::Array)
        *this = array();
    mutableContainer().elements.push_back(std::move(value));
    return *this;
}

bool operator==(const Value &a, const Value &b)
{
    // Numbers are compared before the types, so the integer 1 equals the double 1.0. NaN equals
    // nothing, itself included.
    if (a.isNumber() && b.isNumber())
        return a.toNumber() == b.toNumber();
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return true;
    case Value::Type::Boolean:
        return a.m_scalar.b == b.m_scalar.b;
    case Value::Type::Date:
        return a.m_scalar.d == b.m_scalar.d;
    case Value::Type::String:
        return a.m_text == b.m_text;
    case Value::Type::Xml:
        return a.m_text == b.m_text && a.m_scalar.b == b.m_scalar.b;
    case Value::Type::Bytes:
        return a.m_bytes == b.m_bytes;
    case Value::Type::Array:
    case Value::Type::Object: {
        // Shared storage settles the matter without walking it. It also means that an array
        // holding NaN equals its own copy, though not a separately built twin.
        if (a.m_container == b.m_container)
            return true;
        const auto &x = *a.m_container;
        const auto &y = *b.m_container;
        // Members must match in order as well as in name and value. The declared count and the
        // dynamic flag do not take part.
        return x.className == y.className && x.elements == y.elements && x.members == y.members;
    }
    default:
        return false;
    }
}

QString Value::debugString(int maxLength) const
{
    QString out;
    switch (m_type) {
    case Type::String:
        out = u'"' + m_text + u'"';
        break;
    case Type::Date:
        out = u"Date(" + numberToString(m_scalar.d) + u')';
        break;
    case Type::Bytes:
        out = u"Bytes(" + QString::number(m_bytes.size()) + u')';
        break;
    case Type::Xml:
        out = u"Xml(" + m_text + u')';
        break;
    case Type::Array:
    case Type::Object: {
        const bool isArr = m_type == Type::Array;
        out = isArr ? QStringLiteral("[") : (className().isEmpty() ? QStringLiteral("{") : className() + u" {");
        bool first = true;
        for (const Value &e : elements()) {
            // Each child gets the full limit for itself, and the loop stops once the joined text
            // exceeds it, so a long list is not rendered to its end.
            out += (first ? u"" : u", ") + e.debugString(maxLength);
            first = false;
            if (out.size() > maxLength)
                break;
        }
        for (const Member &m : members()) {
            out += (first ? u"" : u", ") + m.key + u": " + m.value.debugString(maxLength);
            first = false;
            if (out.size() > maxLength)
                break;
        }
        out += isArr ? u']' : u'}';
        break;
    }
    default:
        out = toString();
    }
    // Applies to each type, so a long string can lose its closing quote and a container its
    // bracket. The ellipsis comes on top of maxLength.
    if (out.size() > maxLength)
        out = out.left(maxLength) + u'…';
    return out;
}

} // namespace amf
