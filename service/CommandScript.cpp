/*
 * Turns a list of timed commands into an XML document, and such a document back into a list. A
 * command's arguments go out as one escaped text attribute and, if they are a container, a second
 * time as nested elements, because the text form of a record loses its contents. Writing is done
 * here, record by record; for reading, the parser in amf::script does the work and its result is
 * only converted.
 */
#include "CommandScript.h"

#include "platform/amf/PercentEscape.h"

#include <QXmlStreamWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service::script {
namespace {

// Calls itself for nested containers; `depth` starts at 1 in write(). At kMaxDepth a container is
// no longer opened but written as a property in its text form, which bounds the recursion.
void writeRecord(QXmlStreamWriter &xml, const QString &name, const amf::Value &record, int depth)
{
    xml.writeStartElement(u"object"_s);
    xml.writeAttribute(u"name"_s, name);
    const auto entry = [&](const QString &key, const amf::Value &value) {
        if (value.isContainer() && depth < kMaxDepth) {
            writeRecord(xml, key, value, depth + 1);
            return;
        }
        xml.writeStartElement(u"property"_s);
        xml.writeAttribute(u"name"_s, key);
        xml.writeAttribute(u"value"_s, escape(textForm(value)));
        xml.writeEndElement();
    };
    // A list is written as a record keyed by the positions.
    const amf::Elements &elements = record.elements();
    for (size_t i = 0; i < elements.size(); ++i)
        entry(QString::number(i), elements[i]);
    for (const amf::Member &member : record.members())
        entry(member.key, member.value);
    xml.writeEndElement();
}

} // namespace

QString escape(QStringView text) { return amf::percentEscape(text); }

QString unescape(QStringView text) { return amf::percentUnescape(text); }

QString textForm(const amf::Value &value)
{
    switch (value.type()) {
    case amf::Value::Type::Object:
        return u"[object Object]"_s;
    case amf::Value::Type::Array: {
        // An array with named members and no list elements reads as a record. With both, the text
        // holds the elements alone, while writeRecord() writes both.
        if (!value.members().empty() && value.elements().empty())
            return u"[object Object]"_s;
        QStringList parts;
        // Nested lists run together: [1, [2, 3]] gives "1,2,3", so the nesting can be seen only in
        // the nested elements.
        for (const amf::Value &element : value.elements())
            parts.push_back(element.isContainer() ? textForm(element) : element.toString());
        return parts.join(u',');
    }
    case amf::Value::Type::Undefined:
    case amf::Value::Type::Null:
        return QString();
    default:
        return value.toString();
    }
}

QByteArray write(const QString &eventKey, const QString &sessionId, const std::vector<RecordedCommand> &commands)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeCharacters(u"\n"_s);
    xml.writeStartElement(QLatin1String(kRoot));
    xml.writeAttribute(u"ek"_s, eventKey);
    xml.writeAttribute(u"psid"_s, sessionId);
    xml.writeAttribute(u"d"_s, u"0"_s);
    xml.writeCharacters(u"\n"_s);
    for (const RecordedCommand &c : commands) {
        xml.writeStartElement(u"command"_s);
        xml.writeAttribute(u"commandName"_s, c.name);
        // Rounded to whole milliseconds: 1.23456 becomes 1235 / 1000, that is 1.235.
        xml.writeAttribute(u"commandTime"_s, amf::numberToString(std::round(c.time * 1000) / 1000));
        if (!c.label.isEmpty())
            xml.writeAttribute(u"commandNameCustom"_s, c.label);
        xml.writeAttribute(u"commandArguments"_s, escape(textForm(c.arguments)));
        if (c.arguments.isContainer())
            writeRecord(xml, u"commandArguments"_s, c.arguments, 1);
        xml.writeEndElement();
        xml.writeCharacters(u"\n"_s);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// All or nothing: a failed reading returns no commands, and `error` is written only then. A
// command without a name gets an empty one.
std::optional<std::vector<RecordedCommand>> read(const QByteArray &document, QString *error)
{
    amf::script::Reading reading = amf::script::read(document);
    if (!reading.ok) {
        if (error)
            *error = reading.error;
        return std::nullopt;
    }
    std::vector<RecordedCommand> commands;
    commands.reserve(reading.commands.size());
    for (amf::script::Command &c : reading.commands)
        commands.push_back({c.time, c.name.value_or(QString()), std::move(c.arguments), std::move(c.label)});
    return commands;
}

} // namespace service::script
