#include "RecordingScriptReader.h"

#include "platform/amf/PercentEscape.h"

#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcScript, "velmora.recording.RecordingScriptUtility")

// "true" and "false" in any letter case are Booleans; every other text stays text.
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

    ScriptReading read()
    {
        ScriptReading out;
        if (!next() || m_xml.tokenType() != QXmlStreamReader::StartElement) {
            out.error = m_problem.isEmpty() ? u"not an XML document: "_s + m_xml.errorString() : m_problem;
            return out;
        }
        if (m_xml.name() != u"recordedCommands"_s) {
            out.otherRoot = true;
            out.error = u"the document's root is "_s + m_xml.name().toString().left(100);
            return out;
        }
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            if (qsizetype(out.commands.size()) >= RecordingScriptReader::kMaxCommands) {
                out.error = u"more than %1 commands"_s.arg(RecordingScriptReader::kMaxCommands);
                return out;
            }
            auto made = command();
            if (!made)
                ++out.skipped;
            else
                out.commands.push_back(std::move(made));
        }
        if (m_xml.hasError() || m_xml.tokenType() != QXmlStreamReader::EndElement) {
            out.commands.clear();
            out.error =
                m_problem.isEmpty() ? u"the script is cut off or malformed: "_s + m_xml.errorString() : m_problem;
            return out;
        }
        out.ok = true;
        return out;
    }

private:
    bool next()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++m_depth > RecordingScriptReader::kMaxDepth + 2)
                    return fail(u"the script nests deeper than %1 records"_s.arg(RecordingScriptReader::kMaxDepth));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            case QXmlStreamReader::DTD:
                return fail(u"the script declares a document type"_s);
            default:
                break; // whitespace between elements, comments
            }
        }
        return false;
    }

    bool fail(const QString &why)
    {
        m_problem = why;
        m_xml.raiseError(why);
        return false;
    }

    std::shared_ptr<RecordingCommand> command()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        std::optional<QString> name;
        if (a.hasAttribute(u"commandName"_s))
            name = a.value(u"commandName"_s).toString();
        bool isNumber = false;
        const double time = a.value(u"commandTime"_s).trimmed().toDouble(&isNumber);
        const bool timed = isNumber && std::isfinite(time);
        const QString label = a.value(u"commandNameCustom"_s).toString();
        const QString text = RecordingScriptReader::unescape(a.value(u"commandArguments"_s));
        const bool isRecord =
            text == u"[object Object]" || (name == u"meeting_links_string" && text.contains(u"[object Object]"_s));
        amf::Value arguments = isRecord ? amf::Value::object() : scalar(text);
        bool first = true;
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            if (first && isRecord && m_xml.name() == u"object"_s)
                arguments = record();
            else
                skip();
            first = false;
        }
        if (!timed) {
            // One command without a time would hold up the replay of all after it.
            qCWarning(lcScript).noquote() << "skipping the command" << name.value_or(QString()).left(100)
                                          << "whose time is not a number:" << a.value(u"commandTime"_s).left(40);
            return nullptr;
        }
        return std::make_shared<RecordingCommand>(time, std::move(name), std::move(arguments), label);
    }

    amf::Value record()
    {
        amf::Value out = amf::Value::object();
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            const QString key = m_xml.attributes().value(u"name"_s).toString();
            if (m_xml.name() == u"object"_s) {
                out.set(key, record());
            } else if (m_xml.name() == u"property"_s) {
                out.set(key, scalar(RecordingScriptReader::unescape(m_xml.attributes().value(u"value"_s))));
                skip();
            } else {
                skip();
            }
        }
        return out;
    }

    void skip()
    {
        const int depth = m_depth;
        while (m_depth >= depth && next()) {}
    }

    QXmlStreamReader m_xml;
    int m_depth = 0;
    QString m_problem;
};

} // namespace

QString RecordingScriptReader::unescape(QStringView text) { return amf::percentUnescape(text); }

ScriptReading RecordingScriptReader::read(const QByteArray &document) { return Reader(document).read(); }

} // namespace recording
