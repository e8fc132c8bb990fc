/*
 * Parses a recorded command script into a list of commands, in one forward pass over the XML. The
 * free function read checks the size and hands over to a Reader, whose read method walks the
 * root's children and calls command for each, which in turn uses record for nested arguments and
 * skip for what it doesn't need. They share one stream position and one depth counter, so each
 * must leave the stream at the end of the element it was given. A structural error refuses the
 * whole script, while a bad time costs one command.
 */
#include "platform/amf/CommandScript.h"

#include "platform/amf/PercentEscape.h"

#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace amf::script {
namespace {

Q_LOGGING_CATEGORY(lcScript, "velmora.amf.CommandScript")

Value scalar(const QString &text)
{
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return Value(true);
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return Value(false);
    return Value(text);
}

class Reader
{
public:
    Reader(const QByteArray &document, const QSet<QString> &recordLists) : m_xml(document), m_recordLists(recordLists)
    {}

    Reading read()
    {
        Reading out;
        // m_problem is preferred for the message because it holds a reason raised here, such as a
        // document type before the root.
        if (!next() || m_xml.tokenType() != QXmlStreamReader::StartElement) {
            out.error = m_problem.isEmpty() ? u"not an XML document: "_s + m_xml.errorString() : m_problem;
            return out;
        }
        if (m_xml.name() != QLatin1String(kRoot)) {
            out.otherRoot = true;
            out.error = u"the document's root is "_s + m_xml.name().toString().left(100);
            return out;
        }
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            if (qsizetype(out.commands.size()) >= kMaxCommands) {
                out.commands.clear();
                out.error = u"more than %1 commands"_s.arg(kMaxCommands);
                return out;
            }
            if (std::optional<Command> made = command())
                out.commands.push_back(std::move(*made));
            else
                ++out.skipped;
        }
        // The loop also ends when next fails, so only the root's end tag without an error counts
        // as complete. Commands read before a cut are discarded.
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
    // The next element boundary; whitespace and comments between elements are dropped.
    bool next()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // The root and the command take the first two levels. With a kMaxDepth of 32,
                // level 34 passes and level 35 fails, whatever the element's name.
                if (++m_depth > kMaxDepth + 2)
                    return fail(u"the script nests deeper than %1 records"_s.arg(kMaxDepth));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            case QXmlStreamReader::DTD:
                // No script declares entities; one that does could grow without bound.
                return fail(u"the script declares a document type"_s);
            default:
                break;
            }
        }
        return false;
    }

    bool fail(const QString &why)
    {
        m_problem = why;
        // Raising the error puts the stream at its end, so further calls of next return false and
        // nested calls unwind without checks of their own.
        m_xml.raiseError(why);
        return false;
    }

    std::optional<Command> command()
    {
        // A copy, because the time is needed again for the warning after the children have been
        // read.
        const QXmlStreamAttributes a = m_xml.attributes();
        Command c;
        if (a.hasAttribute(u"commandName"_s))
            c.name = a.value(u"commandName"_s).toString();
        bool isNumber = false;
        c.time = a.value(u"commandTime"_s).trimmed().toDouble(&isNumber);
        const bool timed = isNumber && std::isfinite(c.time);
        c.label = a.value(u"commandNameCustom"_s).toString();
        const QString text = percentUnescape(a.value(u"commandArguments"_s));
        // A text such as "[object Object],[object Object]" counts as a record only for commands
        // named in m_recordLists; for others it stays a text.
        const bool isRecord = text == u"[object Object]" ||
            (c.name && m_recordLists.contains(*c.name) && text.contains(u"[object Object]"_s));
        c.arguments = isRecord ? Value::object() : scalar(text);
        bool first = true;
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            // Only an object element that comes first fills the arguments. Other children are
            // passed over, and a record without one stays an empty object.
            if (first && isRecord && m_xml.name() == u"object"_s)
                c.arguments = record();
            else
                skip();
            first = false;
        }
        // Decided after the children are consumed, so the stream stands at this command's end and
        // the next command can be read.
        if (!timed) {
            // One command without a time would hold up the replay of all after it.
            qCWarning(lcScript).noquote() << "skipping the command" << c.name.value_or(QString()).left(100)
                                          << "whose time is not a number:" << a.value(u"commandTime"_s).left(40);
            return std::nullopt;
        }
        return c;
    }

    Value record()
    {
        Value out = Value::object();
        while (next() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
            const QString key = m_xml.attributes().value(u"name"_s).toString();
            if (m_xml.name() == u"object"_s) {
                out.set(key, record());
            } else if (m_xml.name() == u"property"_s) {
                out.set(key, scalar(percentUnescape(m_xml.attributes().value(u"value"_s))));
                // A property still has its end tag ahead, which the loop would otherwise take for
                // the end of the record. A nested record consumes its own.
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
        // The count already includes this element. Started at 3, a child raises it to 4 and back,
        // and the element's own end lowers it to 2, which stops the loop.
        const int depth = m_depth;
        while (m_depth >= depth && next()) {}
    }

    QXmlStreamReader m_xml;
    // Held by reference, so the set has to outlive the Reader.
    const QSet<QString> &m_recordLists;
    int m_depth = 0;
    QString m_problem;
};

} // namespace

Reading read(const QByteArray &document, const QSet<QString> &recordLists)
{
    // Checked before a parser is made, so an oversized document is refused without being read.
    if (document.size() > kMaxBytes) {
        Reading out;
        out.error = u"the script is larger than %1 bytes"_s.arg(kMaxBytes);
        return out;
    }
    return Reader(document, recordLists).read();
}

} // namespace amf::script
