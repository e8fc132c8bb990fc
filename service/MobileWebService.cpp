/*
 * Answers the SOAP calls by which a client looks up a meeting and signs in to it, and produces the
 * WSDL that describes them. A request enters through handle, which parses it, checks its namespace
 * and action header, and passes it to findMeeting or validateLogin by operation name. Malformed
 * requests get a fault with 500, while an unknown or closed meeting is an ordinary 200 reply whose
 * Reason attribute carries the text for the user. The WSDL is generated from kOperations, but the
 * dispatch in handle is written by hand, so a new operation has to be added in both places.
 */
#include "MobileWebService.h"

#include "ServiceLog.h"
#include "SoapEnvelope.h"

#include <QXmlStreamWriter>

#include <array>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// These are XML namespace names, compared as plain text and never fetched, so they must stay
// exactly as written.
constexpr auto kWsdl = "http://schemas.xmlsoap.org/wsdl/";
constexpr auto kWsdlSoap = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr auto kSchema = "http://www.w3.org/2001/XMLSchema";

struct Operation
{
    const char16_t *name;
    // Five is the length of the longest list, ValidateLogin's. A shorter list is filled up with
    // nulls, and writeSchema stops at the first one; FindMeeting has one name and four nulls.
    std::array<const char16_t *, 5> arguments; // in their order; unused ones are null
};

// The contract: operations and their arguments, in order.
constexpr std::array<Operation, 2> kOperations{{
    {u"FindMeeting", {u"eventKeyOrCode"}},
    {u"ValidateLogin", {u"eventKey", u"screenName", u"email", u"accessCode", u"password"}},
}};

QString ns() { return QString::fromLatin1(MobileWebService::kNamespace); }
QString str(const char *latin1) { return QString::fromLatin1(latin1); }
// Replies spell their flags with a capital, "True" and "False", unlike the lower-case booleans of
// XML Schema.
QString flag(bool value) { return value ? u"True"_s : u"False"_s; }

QString unknownMeeting()
{
    return u"No meeting was found for this key. Please check the key or the link you were sent."_s;
}

// Why a meeting that exists cannot be joined now; empty when it can.
QString unavailable(const Meeting &meeting)
{
    // There is no default case, so a compiler that checks enum switches can point out a state
    // added later. Open and Locked both end in the empty string, which the callers read as "can be
    // joined".
    switch (meeting.state) {
    case Meeting::State::Inactive:
        return u"This meeting is not running at the moment. Please check its time with the person who invited you."_s;
    case Meeting::State::Ended:
        return u"This meeting has ended. Please ask its host whether it will be held again."_s;
    case Meeting::State::Open:
    case Meeting::State::Locked: // found and signed in to; the media server turns people away
        break;
    }
    return {};
}

void writeSchema(QXmlStreamWriter &xml)
{
    xml.writeStartElement(str(kWsdl), u"types"_s);
    xml.writeStartElement(str(kSchema), u"schema"_s);
    // Qualified means that argument elements belong to the target namespace too, not just the
    // operation element around them.
    xml.writeAttribute(u"elementFormDefault"_s, u"qualified"_s);
    xml.writeAttribute(u"targetNamespace"_s, ns());
    // Each operation yields two top-level elements, the request under its own name and the reply
    // with "Response" added, for example FindMeeting and FindMeetingResponse. The messages in
    // description() refer to them by these names.
    for (const Operation &op : kOperations) {
        const QString name = QString::fromUtf16(op.name);
        xml.writeStartElement(str(kSchema), u"element"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeStartElement(str(kSchema), u"complexType"_s);
        xml.writeStartElement(str(kSchema), u"sequence"_s);
        for (const char16_t *argument : op.arguments) {
            if (!argument)
                break;
            // An empty element closes itself at the next write, so it takes attributes but has no
            // matching writeEndElement. Adding one would close the sequence too early.
            xml.writeEmptyElement(str(kSchema), u"element"_s);
            xml.writeAttribute(u"minOccurs"_s, u"0"_s);
            xml.writeAttribute(u"maxOccurs"_s, u"1"_s);
            xml.writeAttribute(u"name"_s, QString::fromUtf16(argument));
            // The prefix here is plain text to the XML writer, so it resolves only because
            // description() binds "s" to the schema namespace.
            xml.writeAttribute(u"type"_s, u"s:string"_s);
        }
        xml.writeEndElement(); // sequence
        xml.writeEndElement(); // complexType
        xml.writeEndElement(); // element

        // The result is one element whose attributes carry the reply.
        xml.writeStartElement(str(kSchema), u"element"_s);
        xml.writeAttribute(u"name"_s, name + u"Response"_s);
        xml.writeStartElement(str(kSchema), u"complexType"_s);
        xml.writeStartElement(str(kSchema), u"sequence"_s);
        xml.writeStartElement(str(kSchema), u"element"_s);
        xml.writeAttribute(u"minOccurs"_s, u"0"_s);
        xml.writeAttribute(u"maxOccurs"_s, u"1"_s);
        xml.writeAttribute(u"name"_s, name + u"Result"_s);
        xml.writeStartElement(str(kSchema), u"complexType"_s);
        xml.writeAttribute(u"mixed"_s, u"true"_s);
        xml.writeStartElement(str(kSchema), u"sequence"_s);
        // The content of the result is left open: the Meeting and Login elements and their
        // attributes are not described by this schema. With "lax", a validator checks only those
        // elements it can find a declaration for.
        xml.writeEmptyElement(str(kSchema), u"any"_s);
        xml.writeAttribute(u"processContents"_s, u"lax"_s);
        xml.writeEndElement(); // sequence
        xml.writeEndElement(); // complexType
        xml.writeEndElement(); // element
        xml.writeEndElement(); // sequence
        xml.writeEndElement(); // complexType
        xml.writeEndElement(); // element
    }
    xml.writeEndElement(); // schema
    xml.writeEndElement(); // types
}

} // namespace

MobileWebService::MobileWebService(const MeetingDirectory &meetings, Attendance &attendance, SiteInfo site)
    : m_meetings(meetings), m_attendance(attendance), m_site(std::move(site))
{}

QByteArray MobileWebService::description(const QUrl &endpoint) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Namespaces written before the first start element are declared on that element, here the
    // root. Their prefixes then hold for the whole document, including the "tns:" and "s:"
    // references inside attribute values, which the writer would not declare by itself.
    xml.writeNamespace(str(kWsdl), u"wsdl"_s);
    xml.writeNamespace(str(kWsdlSoap), u"soap"_s);
    xml.writeNamespace(str(kSchema), u"s"_s);
    xml.writeNamespace(ns(), u"tns"_s);
    xml.writeStartElement(str(kWsdl), u"definitions"_s);
    xml.writeAttribute(u"targetNamespace"_s, ns());

    writeSchema(xml);

    // The parts below refer to each other by name, so the spellings must match: the binding names
    // the port type, the port type names these messages, and a message names a schema element.
    // FindMeetingSoapIn points to tns:FindMeeting and FindMeetingSoapOut to
    // tns:FindMeetingResponse.
    for (const Operation &op : kOperations) {
        const QString name = QString::fromUtf16(op.name);
        for (const QString &direction : {u"SoapIn"_s, u"SoapOut"_s}) {
            xml.writeStartElement(str(kWsdl), u"message"_s);
            xml.writeAttribute(u"name"_s, name + direction);
            xml.writeEmptyElement(str(kWsdl), u"part"_s);
            xml.writeAttribute(u"name"_s, u"parameters"_s);
            const QString element = direction == u"SoapOut"_s ? name + u"Response"_s : name;
            xml.writeAttribute(u"element"_s, u"tns:"_s + element);
            xml.writeEndElement();
        }
    }

    xml.writeStartElement(str(kWsdl), u"portType"_s);
    xml.writeAttribute(u"name"_s, u"MobileSoap"_s);
    for (const Operation &op : kOperations) {
        const QString name = QString::fromUtf16(op.name);
        xml.writeStartElement(str(kWsdl), u"operation"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeEmptyElement(str(kWsdl), u"input"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + name + u"SoapIn"_s);
        xml.writeEmptyElement(str(kWsdl), u"output"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + name + u"SoapOut"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // portType

    xml.writeStartElement(str(kWsdl), u"binding"_s);
    xml.writeAttribute(u"name"_s, u"MobileSoap"_s);
    xml.writeAttribute(u"type"_s, u"tns:MobileSoap"_s);
    xml.writeEmptyElement(str(kWsdlSoap), u"binding"_s);
    xml.writeAttribute(u"transport"_s, u"http://schemas.xmlsoap.org/soap/http"_s);
    xml.writeAttribute(u"style"_s, u"document"_s);
    for (const Operation &op : kOperations) {
        const QString name = QString::fromUtf16(op.name);
        xml.writeStartElement(str(kWsdl), u"operation"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeEmptyElement(str(kWsdlSoap), u"operation"_s);
        // The action is the namespace with the operation name directly after it and nothing put
        // between them. handle() builds the same string to check the header, so the two must
        // change together.
        xml.writeAttribute(u"soapAction"_s, ns() + name);
        xml.writeAttribute(u"style"_s, u"document"_s);
        for (const QString &direction : {u"input"_s, u"output"_s}) {
            xml.writeStartElement(str(kWsdl), direction);
            xml.writeEmptyElement(str(kWsdlSoap), u"body"_s);
            // Document style with literal use puts the schema element itself into the SOAP body,
            // without a wrapper or type attributes.
            xml.writeAttribute(u"use"_s, u"literal"_s);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // binding

    xml.writeStartElement(str(kWsdl), u"service"_s);
    xml.writeAttribute(u"name"_s, u"Mobile"_s);
    xml.writeStartElement(str(kWsdl), u"port"_s);
    xml.writeAttribute(u"name"_s, u"MobileSoap"_s);
    xml.writeAttribute(u"binding"_s, u"tns:MobileSoap"_s);
    xml.writeEmptyElement(str(kWsdlSoap), u"address"_s);
    xml.writeAttribute(u"location"_s, endpoint.toString(QUrl::FullyEncoded));
    // Also closes the elements still open here: port, service and definitions.
    xml.writeEndDocument();
    return out;
}

MobileWebService::Reply MobileWebService::handle(const QByteArray &envelope, const QByteArray &soapAction)
{
    const SoapParseResult parsed = parseSoapRequest(envelope);
    if (!parsed.error.isEmpty()) {
        qCInfo(lcService) << "rejected a SOAP request:" << parsed.error;
        return {500, soapFault(u"soap:Client"_s, parsed.error)};
    }
    const SoapRequest &request = parsed.request;
    // Checked before the operation name, so a known name under a foreign namespace still gets a
    // fault.
    if (request.operationNamespace != ns())
        return {500, soapFault(u"soap:Client"_s, u"unknown namespace "_s + request.operationNamespace)};

    // The action header is optional, but when present it has to agree with the body.
    QString action = QString::fromUtf8(soapAction).trimmed();
    // SOAP 1.1 clients send the action in quotes, which are removed here. The size check matters
    // for a lone quote mark, which is both first and last character: it would be stripped to
    // nothing and pass as an absent header. A header of two quote marks does become empty and
    // counts as absent.
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    if (!action.isEmpty() && action != ns() + request.operation)
        return {500, soapFault(u"soap:Client"_s, u"the SOAPAction does not match the body"_s)};

    if (request.operation == u"FindMeeting")
        return findMeeting(request);
    if (request.operation == u"ValidateLogin")
        return validateLogin(request);
    return {500, soapFault(u"soap:Client"_s, u"unknown operation "_s + request.operation)};
}

MobileWebService::Reply MobileWebService::findMeeting(const SoapRequest &request) const
{
    // The lookup only reports and records no attendance; that happens in validateLogin.
    const QString key = request.argument(u"eventKeyOrCode"_s);
    const Meeting *meeting = m_meetings.find(key);
    const QString reason = meeting ? unavailable(*meeting) : unknownMeeting();
    qCInfo(lcService) << "FindMeeting" << key << (meeting ? "found" : "unknown") << reason;
    // IsActive is true exactly when Reason is empty. The password and title attributes appear only
    // for a meeting that was found, even if it has ended, and the password itself is reduced to
    // whether one is set.
    return {200, soapResponse(request.operation, ns(), [&](QXmlStreamWriter &xml) {
                xml.writeEmptyElement(ns(), u"Meeting"_s);
                xml.writeAttribute(u"IsActive"_s, flag(reason.isEmpty()));
                xml.writeAttribute(u"Reason"_s, reason);
                if (meeting) {
                    xml.writeAttribute(u"requiresPassword"_s, flag(!meeting->password.isEmpty()));
                    xml.writeAttribute(u"title"_s, meeting->title);
                }
            })};
}

MobileWebService::Reply MobileWebService::validateLogin(const SoapRequest &request)
{
    const QString key = request.argument(u"eventKey"_s);
    const QString screenName = request.argument(u"screenName"_s);
    const QString email = request.argument(u"email"_s);
    const Meeting *meeting = m_meetings.find(key);

    // The first check that fails supplies the reason, so a wrong password for an ended meeting is
    // answered with "has ended". The null check has to come first because the later branches
    // dereference the meeting. Name and address are trimmed only to test for blanks; they are
    // recorded and sent back as typed.
    QString refusal;
    if (!meeting)
        refusal = unknownMeeting();
    else if (const QString reason = unavailable(*meeting); !reason.isEmpty())
        refusal = reason;
    else if (screenName.trimmed().isEmpty() || email.trimmed().isEmpty())
        refusal = u"Please give your name and e-mail address."_s;
    else if (meeting->password != request.argument(u"password"_s))
        refusal = u"The password is not correct."_s;
    // Names only: the password is neither logged nor echoed.
    const bool presenter = refusal.isEmpty() && meeting->isPresenterEmail(email);
    qCInfo(lcService) << "ValidateLogin" << key << screenName << (refusal.isEmpty() ? "accepted" : "refused")
                      << (presenter ? "as presenter" : "");

    // Only an accepted login is added to the attendance. The 0 of a refused one never reaches the
    // client, since the reply stops after Reason.
    const qint64 attendeeId = refusal.isEmpty() ? m_attendance.add({key, screenName, email, presenter}) : 0;
    return {200, soapResponse(request.operation, ns(), [&](QXmlStreamWriter &xml) {
                xml.writeEmptyElement(ns(), u"Login"_s);
                xml.writeAttribute(u"IsLoggedIn"_s, flag(refusal.isEmpty()));
                xml.writeAttribute(u"Reason"_s, refusal);
                if (!refusal.isEmpty())
                    return;
                // The meeting cannot be null from here on, because an unknown key would have set a
                // refusal.
                xml.writeAttribute(u"eventKey"_s, meeting->eventKey);
                xml.writeAttribute(u"websrv"_s, m_site.webHost);
                xml.writeAttribute(u"srv"_s, m_site.mediaHost);
                xml.writeAttribute(u"presentationSessionID"_s, meeting->sessionId);
                // The client unescapes the name, so a literal percent sign is sent escaped.
                xml.writeAttribute(u"screenName"_s, QString(screenName).replace(u'%', u"%25"_s));
                xml.writeAttribute(u"em"_s, email);
                xml.writeAttribute(u"isPresenter"_s, flag(presenter));
                // Carries the number that the attendance gave this login, written as decimal text.
                xml.writeAttribute(u"pl_al"_s, QString::number(attendeeId));
                xml.writeAttribute(u"vf"_s, m_site.appVersion);
                xml.writeAttribute(u"appPath"_s, m_site.appPath);
            })};
}

} // namespace service
