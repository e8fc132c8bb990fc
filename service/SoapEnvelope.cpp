/*
 * Turns the bytes of a SOAP 1.1 request into an operation name with text arguments, and builds the
 * envelopes that answer it. Parsing is one forward pass over a single stream reader:
 * parseSoapRequest walks the envelope and body, and readOperation takes over for the operation
 * element and hands the reader back on its end tag. An empty error string is what marks success,
 * so each step looks at it before writing a more general message. The two writers share
 * startEnvelope and leave the closing of open elements to writeEndDocument.
 */
#include "SoapEnvelope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// The count is checked before an argument is read, so 32 are taken and the start of a 33rd fails
// the request.
constexpr int kMaxArguments = 32;
// Counted in UTF-16 units of the decoded text, not in bytes of the request; exactly 4096 still
// passes.
constexpr qsizetype kMaxArgumentLength = 4096;

QString envelopeNamespace() { return QString::fromLatin1(kSoapEnvelopeNamespace); }

// Moves to the next start or end element, skipping text between them;
// false at the end of the document, on an error or on a DTD.
bool nextElementToken(QXmlStreamReader &xml, QString *error)
{
    // A false return leaves `error` empty when the document ended or the reader itself failed;
    // callers tell the two apart with xml.hasError().
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::DTD:
            *error = u"a document type declaration is not accepted"_s;
            return false;
        // Indentation between elements arrives as characters too and has to pass; only text with
        // something in it is refused.
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace()) {
                *error = u"unexpected text at line %1"_s.arg(xml.lineNumber());
                return false;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// The reader must stand on the operation's start element, and on success it stands on the matching
// end element. Each argument is read through to its own end tag, so an end element that the loop
// meets can only be the operation's.
bool readOperation(QXmlStreamReader &xml, SoapRequest &request, QString *error)
{
    request.operation = xml.name().toString();
    request.operationNamespace = xml.namespaceUri().toString();
    while (nextElementToken(xml, error)) {
        if (xml.isEndElement())
            return true;
        if (request.arguments.size() >= kMaxArguments) {
            *error = u"too many arguments"_s;
            return false;
        }
        const QString name = xml.name().toString();
        // An element inside an argument, as in <a><b/></a>, raises an error in the reader, which
        // the next check picks up.
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            break;
        if (text.size() > kMaxArgumentLength) {
            *error = u"argument %1 is too long"_s.arg(name);
            return false;
        }
        request.arguments.append({name, text});
    }
    // A message set by nextElementToken says more than the reader's state does, so it is kept.
    if (error->isEmpty())
        *error = xml.hasError() ? xml.errorString() : u"the operation element is not closed"_s;
    return false;
}

// The prefix is declared before the first element is started, so the declaration lands on Envelope
// and the prefix also holds for a fault code such as "soap:Client".
void startEnvelope(QXmlStreamWriter &xml)
{
    xml.writeStartDocument();
    xml.writeNamespace(envelopeNamespace(), u"soap"_s);
    xml.writeStartElement(envelopeNamespace(), u"Envelope"_s);
    xml.writeStartElement(envelopeNamespace(), u"Body"_s);
}

} // namespace

QString SoapRequest::argument(const QString &name) const
{
    // The list keeps document order, so the first of two arguments with the same name wins.
    for (const auto &[key, value] : arguments) {
        if (key == name)
            return value;
    }
    return {};
}

// On failure the request may be partly filled, so look at the error before using it.
SoapParseResult parseSoapRequest(const QByteArray &bytes)
{
    SoapParseResult result;
    QString &error = result.error;
    QXmlStreamReader xml(bytes);

    if (!nextElementToken(xml, &error) || xml.name() != u"Envelope" || xml.namespaceUri() != envelopeNamespace()) {
        if (error.isEmpty())
            error = xml.hasError() ? xml.errorString() : u"not a SOAP 1.1 envelope"_s;
        return result;
    }
    bool haveBody = false;
    // Each pass starts between two children of the envelope; the envelope's own end element ends
    // the loop.
    while (nextElementToken(xml, &error) && xml.isStartElement()) {
        if (xml.namespaceUri() != envelopeNamespace()) {
            error = u"unexpected element %1 in the envelope"_s.arg(xml.name());
            return result;
        }
        // Header entries are skipped unread. The skip stops on the header's end tag, so the loop
        // goes on with its next sibling.
        if (xml.name() == u"Header") {
            xml.skipCurrentElement();
            continue;
        }
        if (xml.name() != u"Body" || haveBody) {
            error = u"unexpected element %1 in the envelope"_s.arg(xml.name());
            return result;
        }
        haveBody = true;
        // For an empty body the next token is the body's own end element, which is why an end
        // element here means that no operation was given.
        if (!nextElementToken(xml, &error) || !xml.isStartElement()) {
            if (error.isEmpty())
                error = u"the body holds no operation"_s;
            return result;
        }
        if (!readOperation(xml, result.request, &error))
            return result;
        // readOperation stopped on the operation's end, so the body must close next; a start
        // element here would be a second operation.
        if (!nextElementToken(xml, &error) || !xml.isEndElement()) {
            if (error.isEmpty())
                error = u"the body holds more than one element"_s;
            return result;
        }
    }
    if (error.isEmpty() && xml.hasError())
        error = xml.errorString();
    if (error.isEmpty() && !haveBody)
        error = u"the envelope holds no body"_s;
    if (error.isEmpty()) {
        // Anything after the envelope's end is an error too.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            error = xml.errorString();
    }
    return result;
}

// `writeResult` runs with the Result element open and must close whatever it opens itself;
// writeEndDocument then closes the Result, Response, Body and Envelope elements.
QByteArray soapResponse(const QString &operation, const QString &targetNamespace,
                        const std::function<void(QXmlStreamWriter &)> &writeResult)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startEnvelope(xml);
    // Declared on the response element itself, so that it and all inside it are unprefixed.
    xml.writeStartElement(operation + u"Response"_s);
    xml.writeDefaultNamespace(targetNamespace);
    xml.writeStartElement(targetNamespace, operation + u"Result"_s);
    writeResult(xml);
    xml.writeEndDocument();
    return out;
}

QByteArray soapFault(const QString &code, const QString &text)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startEnvelope(xml);
    xml.writeStartElement(envelopeNamespace(), u"Fault"_s);
    // SOAP 1.1 has the fault's children without a namespace, unlike the Fault element around them.
    xml.writeTextElement(u"faultcode"_s, code);
    xml.writeTextElement(u"faultstring"_s, text);
    xml.writeEndDocument();
    return out;
}

} // namespace service
