#pragma once

// The two ends of one SOAP call, apart from the network: the request envelope
// written from an operation's description, and the answer envelope read into
// a result or a fault.

#include "platform/web/ServiceDescription.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace web {

// What an operation answered. The services this client speaks to answer one XML
// element, inline or as escaped text, whose attributes carry the values.
struct SoapResult
{
    QString name;                      // the element's qualified name
    QMap<QString, QString> attributes; // by qualified name
    QString xml;                       // the element as text, for readers that need more

    // The attribute's value; empty when it is absent.
    QString attribute(const QString &name) const { return attributes.value(name); }
    bool hasAttribute(const QString &name) const { return attributes.contains(name); }
};

// The request envelope for `operation` with `arguments` in the description's
// order. Fails, with `error` saying why, when an argument holds a character
// that XML cannot carry (a control character, a lone surrogate).
std::optional<QByteArray> writeSoapRequest(const SoapOperation &operation, SoapVersion version,
                                           const QStringList &arguments, QString *error);

struct SoapResponse
{
    enum class Kind { Result, Fault, Unreadable };
    Kind kind = Kind::Unreadable;
    SoapResult result;
    QString text; // the fault's text, or why the answer cannot be read
};

// Reads an answer envelope of either SOAP version.
SoapResponse readSoapResponse(QByteArrayView envelope, const SoapOperation &operation);

// Whether every character of `text` may appear in an XML 1.0 document.
bool isXmlText(QStringView text);

} // namespace web
