#pragma once

// What the SOAP client needs to know of a web service, read from its WSDL 1.1
// description: where to send calls, in which SOAP version, and for each
// operation (document/literal, wrapped) its action and its arguments in order.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace web {

enum class SoapVersion { Soap11, Soap12 };

struct SoapOperation
{
    QString name;
    QString soapAction;
    // The wrapper element of the request and the names of its children, in order.
    QString inputElement;
    QString inputNamespace;
    QStringList arguments;
    bool argumentsQualified = true; // the children are in inputNamespace, not in none
    // The wrapper element of the answer.
    QString outputElement;
    QString outputNamespace;
};

struct ServiceDescription
{
    QString serviceName;
    QString targetNamespace;
    QUrl endpoint;
    SoapVersion version = SoapVersion::Soap11;
    QList<SoapOperation> operations;

    const SoapOperation *operation(QStringView name) const;
};

// Reads a WSDL 1.1 document. Relative endpoint addresses are resolved against
// `documentUrl`. Of several SOAP ports the first SOAP 1.1 one is taken, else
// the first SOAP 1.2 one. On failure `error` says why, for a person.
std::optional<ServiceDescription> readServiceDescription(QByteArrayView document, const QUrl &documentUrl,
                                                         QString *error);

} // namespace web
