/*
 * Writes SOAP request envelopes and reads the answers. Writing first checks that the argument
 * values can stand in XML, then wraps them in the operation's element inside Body. Reading steps
 * from Envelope to Body to its first child, which is either a fault or the wrapper of the result.
 * The result may be an inline element or escaped text holding a document of its own, and both end
 * up as XML text plus the name and attributes of its root. The readers share one forward-only
 * stream, so each helper relies on where the previous one stopped.
 */
#include "platform/web/SoapMessage.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace web {

namespace {

// The envelope's namespace is what tells the two SOAP versions apart, in requests and in answers.
const auto kEnvelope11 = "http://schemas.xmlsoap.org/soap/envelope/"_L1;
const auto kEnvelope12 = "http://www.w3.org/2003/05/soap-envelope"_L1;

// Answers are small, flat documents; anything deeper is not one of them.
constexpr int kMaxDepth = 64;

SoapResponse unreadable(const QString &why) { return {SoapResponse::Kind::Unreadable, {}, why}; }

// Only meaningful once the reader has an error, and it must be called while the reader still
// stands at it.
QString parseError(const QXmlStreamReader &xml)
{
    return u"%1 (line %2)"_s.arg(xml.errorString()).arg(xml.lineNumber());
}

// Reads up to the root element, refusing a document type declaration: no SOAP
// message may carry one, and it is where entity tricks would hide.
bool readToRoot(QXmlStreamReader &xml, QString *error)
{
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return true;
        if (token == QXmlStreamReader::DTD) {
            *error = u"it carries a document type declaration"_s;
            return false;
        }
    }
    *error = xml.hasError() ? u"it is not XML: "_s + parseError(xml) : u"it is empty"_s;
    return false;
}

// The reader must stand on the start tag, because its name and attributes are gone after the next
// token. Names keep their prefix as written.
SoapResult startOfResult(const QXmlStreamReader &xml)
{
    SoapResult result;
    result.name = xml.qualifiedName().toString();
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        result.attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return result;
}

SoapResponse tooDeep() { return unreadable(u"The result is nested more than %1 levels deep"_s.arg(kMaxDepth)); }

// From the start of an element to its end (or to an error), copying each token
// to `copy` when there is one; false once nesting passes the limit.
bool readToEndOfElement(QXmlStreamReader &xml, QXmlStreamWriter *copy)
{
    // The start tag has already been read, so the count begins at 1 and that element is level 1.
    // Level 64 passes and level 65 is refused.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
        // The closing tag is copied too, since the count falls to 0 only after it was read.
        // Nothing is written after a parse error, and as true is returned even then, callers must
        // check hasError() themselves.
        if (copy && !xml.hasError())
            copy->writeCurrentToken(xml);
    }
    return true;
}

// The result given as escaped text: a document of its own.
SoapResponse readTextResult(const QString &text)
{
    // The outer reader has already undone the escaping, so "&lt;a/&gt;" arrives here as "<a/>" and
    // can be parsed afresh.
    QXmlStreamReader xml(text);
    QString error;
    if (!readToRoot(xml, &error))
        return unreadable(u"The result "_s + error);
    SoapResponse response{SoapResponse::Kind::Result, startOfResult(xml), {}};
    if (!readToEndOfElement(xml, nullptr))
        return tooDeep();
    // Reads on past the root element, so that stray text or a second root after it is reported as
    // an error rather than accepted.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        return unreadable(u"The result is not XML: "_s + parseError(xml));
    // The text is kept as it was sent, apart from the white space around it. The parse above only
    // checks it and supplies the name and attributes.
    response.result.xml = text.trimmed();
    return response;
}

// The result given inline: the element under the reader, copied out as text.
SoapResponse readInlineResult(QXmlStreamReader &xml)
{
    SoapResponse response{SoapResponse::Kind::Result, startOfResult(xml), {}};
    QXmlStreamWriter writer(&response.result.xml);
    // The start tag was consumed by the caller, so it is copied by hand before the loop takes over
    // with the tokens that follow.
    writer.writeCurrentToken(xml);
    if (!readToEndOfElement(xml, &writer))
        return tooDeep();
    if (xml.hasError())
        return unreadable(u"The answer is not XML: "_s + parseError(xml));
    return response;
}

// Inside the result element: one element, or text that holds one.
SoapResponse readResultContent(QXmlStreamReader &xml)
{
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // The first child element decides for the inline form, and text before it, such as
        // indentation, is dropped.
        if (token == QXmlStreamReader::StartElement)
            return readInlineResult(xml);
        // Text can come in several tokens, for instance around a CDATA section or a comment, so it
        // is joined up.
        if (token == QXmlStreamReader::Characters)
            text += xml.text();
        // A child element would have returned above, so this end tag is that of the result element
        // itself.
        if (token == QXmlStreamReader::EndElement)
            break;
    }
    if (xml.hasError())
        return unreadable(u"The answer is not XML: "_s + parseError(xml));
    if (text.trimmed().isEmpty())
        return unreadable(u"The answer holds an empty result"_s);
    return readTextResult(text);
}

// Expects the reader on the start tag of the fault, hence the depth of 1. It gives back the
// trimmed reason, else the code, else a fixed sentence, so the text of a fault is never empty.
SoapResponse readFault(QXmlStreamReader &xml, QLatin1StringView envelope)
{
    // SOAP 1.1 says faultstring and faultcode; SOAP 1.2 Reason/Text and Code/Value,
    // of which the first of each counts.
    const bool soap12 = envelope == kEnvelope12;
    const auto reasonElement = soap12 ? "Text"_L1 : "faultstring"_L1;
    const auto codeElement = soap12 ? "Value"_L1 : "faultcode"_L1;
    QString code;
    QString reason;
    bool haveCode = false;
    bool haveReason = false;
    QString current;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth)
                return unreadable(u"The fault is nested more than %1 levels deep"_s.arg(kMaxDepth));
            current = xml.name().toString();
            break;
        case QXmlStreamReader::Characters:
            if (current == reasonElement && !haveReason)
                reason += xml.text();
            else if (current == codeElement && !haveCode)
                code += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            // Closing the first match ends the search, even if it was empty. In SOAP 1.2 a Subcode
            // holds a Value as well: with "soap:Sender" followed by "m:Busy" the code stays
            // "soap:Sender".
            haveReason = haveReason || xml.name() == reasonElement;
            haveCode = haveCode || xml.name() == codeElement;
            // Without this, the white space between two elements would count as text of the one
            // just closed.
            current.clear();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return unreadable(u"The answer is not XML: "_s + parseError(xml));
    reason = reason.trimmed();
    code = code.trimmed();
    if (reason.isEmpty())
        reason = code.isEmpty() ? u"The service reported a fault without a reason"_s : code;
    return {SoapResponse::Kind::Fault, {}, reason};
}

} // namespace

// Tests for the characters XML 1.0 allows. Tab, line feed and carriage return pass, other
// characters below 0x20 do not, and an empty text passes.
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid surrogate pair is one character above 0xFFFF and is stepped over whole. A lone
        // half falls into the gap between 0xD7FF and 0xE000 below and is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool allowed =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<QByteArray> writeSoapRequest(const SoapOperation &operation, SoapVersion version,
                                           const QStringList &arguments, QString *error)
{
    // Checked before anything is written, because escaping helps with characters like '<' but
    // cannot make a control character legal.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!isXmlText(arguments[i])) {
            *error = u"The argument \"%1\" of %2 holds a character that cannot be sent"_s.arg(
                operation.arguments.value(i), operation.name);
            return std::nullopt;
        }
    }
    const QString envelope = version == SoapVersion::Soap11 ? QString(kEnvelope11) : QString(kEnvelope12);
    QByteArray out;
    // Writing to a byte array gives UTF-8, which agrees with the charset SoapClient announces.
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    writer.writeNamespace(envelope, u"soap"_s);
    writer.writeStartElement(envelope, u"Envelope"_s);
    writer.writeStartElement(envelope, u"Body"_s);
    // Qualified arguments share the wrapper's namespace as the default one;
    // unqualified ones are in none, so the wrapper takes a prefix instead.
    if (operation.argumentsQualified)
        writer.writeDefaultNamespace(operation.inputNamespace);
    else
        writer.writeNamespace(operation.inputNamespace, u"m"_s);
    writer.writeStartElement(operation.inputNamespace, operation.inputElement);
    // Runs over the described parameters, not the values. A missing value would be sent as an
    // empty element and a surplus one ignored, and SoapClient::call rules out both by comparing
    // the counts.
    for (qsizetype i = 0; i < operation.arguments.size(); ++i) {
        const QString value = arguments.value(i);
        if (operation.argumentsQualified)
            writer.writeTextElement(operation.inputNamespace, operation.arguments[i], value);
        else
            writer.writeTextElement(operation.arguments[i], value);
    }
    // Also closes the wrapper, Body and Envelope, which are still open here.
    writer.writeEndDocument();
    return out;
}

SoapResponse readSoapResponse(QByteArrayView envelope, const SoapOperation &operation)
{
    QXmlStreamReader xml(envelope.toByteArray());
    QString error;
    if (!readToRoot(xml, &error))
        return unreadable(u"The answer "_s + error);
    const QString ns = xml.namespaceUri().toString();
    if (xml.name() != "Envelope"_L1 || (ns != kEnvelope11 && ns != kEnvelope12))
        return unreadable(u"The answer is not a SOAP envelope (its root element is <%1>)"_s.arg(xml.qualifiedName()));
    // Body and Fault must be in the same namespace as the envelope. Either SOAP version is
    // accepted, whichever one the request used.
    const QLatin1StringView version = ns == kEnvelope11 ? kEnvelope11 : kEnvelope12;

    // Envelope > Body > the fault, or the answer's wrapper > the result.
    bool inBody = false;
    // Visits only the direct children of the envelope, so a Header is skipped whole, with
    // everything in it.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == version && xml.name() == "Body"_L1) {
            inBody = true;
            break;
        }
        xml.skipCurrentElement();
    }
    // This second step enters the first child of Body. It fails for an empty Body as well as for
    // broken XML, and hasError() tells the two apart.
    if (!inBody || !xml.readNextStartElement())
        return unreadable(xml.hasError() ? u"The answer is not XML: "_s + parseError(xml)
                                         : u"The answer has no body"_s);
    if (xml.namespaceUri() == version && xml.name() == "Fault"_L1)
        return readFault(xml, version);

    // The result is found by this name alone: for the operation GetItems it is GetItemsResult, in
    // whatever namespace. The wrapper's own name is not compared, and other children are skipped.
    const QString resultName = operation.name + u"Result"_s;
    while (xml.readNextStartElement()) {
        if (xml.name() == resultName)
            return readResultContent(xml);
        xml.skipCurrentElement();
    }
    // The loop ends in the same way at the wrapper's end tag and at a parse error, so the error
    // must be ruled out before the result is called missing.
    if (xml.hasError())
        return unreadable(u"The answer is not XML: "_s + parseError(xml));
    return unreadable(u"The answer holds no %1"_s.arg(resultName));
}

} // namespace web
