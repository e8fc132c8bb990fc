#pragma once

// SOAP 1.1 envelopes of a document/literal service: the one operation element
// of a request's body with its text arguments, and the response or fault
// that answers it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QXmlStreamWriter;

namespace service {

inline constexpr auto kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

struct SoapRequest
{
    QString operation; // local name of the body's element
    QString operationNamespace;
    QList<QPair<QString, QString>> arguments; // child elements by local name, with their text

    // The text of an argument; empty when absent.
    QString argument(const QString &name) const;
};

struct SoapParseResult
{
    SoapRequest request;
    QString error; // empty on success
};

// Reads a request. A DTD, a wrong envelope namespace, a body without exactly
// one element, or arguments that hold elements, are errors.
SoapParseResult parseSoapRequest(const QByteArray &bytes);

// A response: <operation + "Response" xmlns=namespace><operation + "Result">
// holding whatever `writeResult` writes, inside the envelope and body.
QByteArray soapResponse(const QString &operation, const QString &targetNamespace,
                        const std::function<void(QXmlStreamWriter &)> &writeResult);

// A fault; `code` is "soap:Client" for a bad request and "soap:Server" otherwise.
QByteArray soapFault(const QString &code, const QString &text);

} // namespace service
