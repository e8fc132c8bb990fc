/*
 * Turns a Value into JSON by walking it recursively: scalars map directly or through a one-member
 * tagged object, and arrays and objects call back into toJson for their contents. The input is
 * only read, and no state is kept between calls.
 */
#include "platform/amf/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace amf {

namespace {

QJsonObject tagged(const QString &tag, const QJsonValue &value)
{
    QJsonObject o;
    o.insert(tag, value);
    return o;
}

QJsonObject membersToJson(const Members &members)
{
    QJsonObject o;
    for (const Member &m : members)
        o.insert(m.key, toJson(m.value));
    return o;
}

} // namespace

QJsonValue toJson(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Undefined:
        return tagged(u"$undefined"_s, true);
    case Value::Type::Null:
        return QJsonValue::Null;
    case Value::Type::Boolean:
        return value.boolValue();
    case Value::Type::Integer:
        return value.intValue();
    case Value::Type::Double: {
        const double d = value.toNumber();
        // JSON has no NaN or infinities, so these travel as ECMAScript text, for example
        // "-Infinity".
        return std::isfinite(d) ? QJsonValue(d) : QJsonValue(tagged(u"$number"_s, value.toString()));
    }
    case Value::Type::String:
        return value.stringValue();
    case Value::Type::Date:
        return tagged(u"$date"_s, value.dateValue());
    case Value::Type::Bytes:
        return tagged(u"$bytes"_s, QString::fromLatin1(value.bytesValue().toHex()));
    case Value::Type::Xml:
        return tagged(value.isXmlDocument() ? u"$xmldoc"_s : u"$xml"_s, value.stringValue());
    case Value::Type::Array: {
        QJsonArray items;
        for (const Value &item : value.elements())
            items.append(toJson(item));
        // Only an array with named members needs the tagged form; an empty one is simply [].
        if (value.members().empty())
            return items;
        QJsonObject o;
        o.insert(u"$array"_s, items);
        o.insert(u"$assoc"_s, membersToJson(value.members()));
        return o;
    }
    case Value::Type::Object: {
        QJsonObject o = membersToJson(value.members());
        // Anonymous objects get no class tag and stay plain JSON objects.
        if (!value.className().isEmpty())
            o.insert(u"$class"_s, value.className());
        return o;
    }
    }
    return QJsonValue::Null;
}

} // namespace amf
