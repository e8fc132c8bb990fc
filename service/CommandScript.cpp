#include "CommandScript.h"

#include "platform/amf/PercentEscape.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service::script {
namespace {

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

amf::Value scalar(const QString &text)
{
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return amf::Value(true);
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return amf::Value(false);
    return amf::Value(text);
}

class Reader
{
public:
    explicit Reader(const QByteArray &document) : m_xml(document) {}

    std::optional<std::vector<RecordedCommand>> read(QString *error)
    {
        std::vector<RecordedCommand> commands;
        if (!next() || m_xml.tokenType() != QXmlStreamReader::StartElement || m_xml.name() != QLatin1String(kRoot))
            return fail(error, u"the document's root is not %1"_s.arg(QLatin1String(kRoot)));
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement)
            commands.push_back(command());
        if (m_xml.hasError() || m_xml.tokenType() != QXmlStreamReader::EndElement)
            return fail(error, m_problem.isEmpty() ? m_xml.errorString() : m_problem);
        return commands;
    }

private:
    // The next element boundary; whitespace and comments between elements are dropped.
    bool next()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++m_depth > kMaxDepth + 2) {
                    m_problem = u"the document is nested too deeply"_s;
                    m_xml.raiseError(m_problem);
                    return false;
                }
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            case QXmlStreamReader::DTD:
                // Nothing we write declares entities; a script that does is not ours.
                m_problem = u"the document declares a document type"_s;
                m_xml.raiseError(m_problem);
                return false;
            default:
                break;
            }
        }
        return false;
    }

    RecordedCommand command()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        RecordedCommand c;
        c.name = a.value(u"commandName"_s).toString();
        c.time = amf::stringToNumber(a.value(u"commandTime"_s));
        c.label = a.value(u"commandNameCustom"_s).toString();
        const QString text = unescape(a.value(u"commandArguments"_s));
        const bool isRecord =
            text == u"[object Object]" || (c.name == u"meeting_links_string" && text.contains(u"[object Object]"_s));
        c.arguments = scalar(text);
        bool first = true;
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            const bool object = m_xml.name() == u"object"_s;
            if (first && object && isRecord)
                c.arguments = record();
            else
                skip();
            first = false;
        }
        if (isRecord && !c.arguments.isObject())
            c.arguments = amf::Value::object();
        return c;
    }

    amf::Value record()
    {
        amf::Value out = amf::Value::object();
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            const QString key = m_xml.attributes().value(u"name"_s).toString();
            if (m_xml.name() == u"object"_s) {
                out.set(key, record());
            } else if (m_xml.name() == u"property"_s) {
                out.set(key, scalar(unescape(m_xml.attributes().value(u"value"_s))));
                skip();
            } else {
                skip();
            }
        }
        return out;
    }

    // Past the end of the element just started.
    void skip()
    {
        const int depth = m_depth;
        while (m_depth >= depth && next()) {}
    }

    std::nullopt_t fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    int m_depth = 0;
    QString m_problem;
};

} // namespace

QString escape(QStringView text) { return amf::percentEscape(text); }

QString unescape(QStringView text) { return amf::percentUnescape(text); }

QString textForm(const amf::Value &value)
{
    switch (value.type()) {
    case amf::Value::Type::Object:
        return u"[object Object]"_s;
    case amf::Value::Type::Array: {
        if (!value.members().empty() && value.elements().empty())
            return u"[object Object]"_s;
        QStringList parts;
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

std::optional<std::vector<RecordedCommand>> read(const QByteArray &document, QString *error)
{
    if (document.size() > kMaxBytes) {
        if (error)
            *error = u"the script is larger than %1 bytes"_s.arg(kMaxBytes);
        return std::nullopt;
    }
    return Reader(document).read(error);
}

} // namespace service::script
