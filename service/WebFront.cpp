/*
 * Puts the service behind two HTTP servers on loopback, one plain and one with TLS. The
 * constructor adds the routes once: the web service on both servers, and the control, phone and
 * tunnel routes on the plain one alone. The handlers check a request, pass it to the web service,
 * the media server, the phone hook or the tunnel, and turn the outcome into a status code. A mode
 * set through the control route stays in the shared Misbehaviour object and changes how later web
 * service requests are answered.
 */
#include "WebFront.h"

#include "MediaServer.h"
#include "Misbehaviour.h"
#include "MobileWebService.h"
#include "ServiceLog.h"
#include "TunnelGateway.h"

#include "platform/amf/Codec.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponse::StatusCode;

namespace service {
namespace {

// The limit applies to the whole request body; exactly 64 KiB still passes.
constexpr qsizetype kMaxEnvelopeBytes = 64 * 1024;

QHttpServerResponse xmlResponse(QByteArray body, int status = 200)
{
    return QHttpServerResponse("text/xml; charset=utf-8"_ba, std::move(body), Status(status));
}

// Only the key counts, in either case and with or without a value: "?wsdl", "?WSDL" and "?wsdl=1"
// all match.
bool asksForDescription(const QHttpServerRequest &request)
{
    const auto items = request.query().queryItems();
    return std::any_of(items.begin(), items.end(), [](const auto &item) {
        return item.first.compare(u"wsdl"_s, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

WebFront::WebFront(MobileWebService &webService, Misbehaviour &misbehaviour, TunnelGateway *tunnel, MediaServer *media,
                   QObject *parent)
    : QObject(parent), m_webService(webService), m_misbehaviour(misbehaviour), m_tunnel(tunnel), m_media(media)
{
    // Routes are added before either server listens, so the handlers must read the ports when a
    // request comes, not here.
    addServiceRoutes(m_http, u"http"_s);
    addControlRoutes(m_http);
    addPhoneRoutes(m_http);
    if (m_tunnel)
        addTunnelRoutes(m_http);
    addServiceRoutes(m_https, u"https"_s);
}

WebFront::~WebFront() = default;

// Port 0 lets the system choose. The port in use is returned and kept for the service description,
// and 0 means that listening failed.
quint16 WebFront::listenHttp(quint16 port)
{
    m_httpPort = m_http.listen(QHostAddress::LocalHost, port);
    return m_httpPort;
}

quint16 WebFront::listenHttps(quint16 port, const QSslCertificate &certificate, const QSslKey &key)
{
    // Has to come before listen(), which sets up the server with the certificate and key given
    // here.
    m_https.sslSetup(certificate, key, QSsl::TlsV1_2OrLater);
    m_httpsPort = m_https.listen(QHostAddress::LocalHost, port);
    return m_httpsPort;
}

// The scheme is reduced to a flag that the handlers copy, since they outlive this call and its
// arguments.
void WebFront::addServiceRoutes(QHttpServer &server, const QString &scheme)
{
    const QString path = QString::fromLatin1(MobileWebService::kPath);
    const bool secure = scheme == u"https";

    server.route(path, Method::Get, [this, secure](const QHttpServerRequest &request) {
        // A plain GET has no meaning for the service; only the description can be fetched this
        // way.
        if (!asksForDescription(request))
            return QHttpServerResponse(Status::NotFound);
        QUrl endpoint;
        endpoint.setScheme(secure ? u"https"_s : u"http"_s);
        endpoint.setHost(u"127.0.0.1"_s);
        // Each server describes itself with its own port, so a client that fetched the description
        // over TLS is sent back to the TLS endpoint.
        endpoint.setPort(secure ? m_httpsPort : m_httpPort);
        endpoint.setPath(QString::fromLatin1(MobileWebService::kPath));
        return xmlResponse(m_webService.description(endpoint));
    });

    // This handler takes the responder instead of returning a response, because a returned
    // response would always be sent and stalling needs a way to send none. The mode is looked at
    // before the size, so it applies to requests of whatever length.
    server.route(path, Method::Post, [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        switch (m_misbehaviour.mode()) {
        case Misbehaviour::Mode::Stall:
            return; // no answer at all: the client waits until it gives up
        case Misbehaviour::Mode::Refuse:
            QHttpServerResponse(Status::ServiceUnavailable).write(std::move(responder));
            return;
        case Misbehaviour::Mode::Rubbish:
            xmlResponse(Misbehaviour::rubbish()).write(std::move(responder));
            return;
        case Misbehaviour::Mode::Normal:
            break;
        }
        if (request.body().size() > kMaxEnvelopeBytes) {
            QHttpServerResponse(Status::PayloadTooLarge).write(std::move(responder));
            return;
        }
        // The web service picks the status along with the body, so a fault can travel as XML under
        // an error status.
        const MobileWebService::Reply reply = m_webService.handle(request.body(), request.value("SOAPAction"_ba));
        xmlResponse(reply.body, reply.status).write(std::move(responder));
    });
}

// A word is offered to each group in turn. A helper returns nothing when the word is not its own,
// and the next one may try; once it returns a response, even an error, the search ends. What is
// left is read as a mode name, and an unknown one gives 404.
void WebFront::addControlRoutes(QHttpServer &server)
{
    server.route(u"/_control/<arg>"_s, Method::Post, [this](const QString &what, const QHttpServerRequest &request) {
        // Checked first, so that a refused request changes nothing.
        if (!request.remoteAddress().isLoopback())
            return QHttpServerResponse(Status::Forbidden);
        if (what == u"drop") {
            m_misbehaviour.dropAll();
            return QHttpServerResponse(Status::Ok);
        }
        if (auto response = meetingControl(what, request.query()))
            return std::move(*response);
        if (auto response = serverSays(what, request))
            return std::move(*response);
        const auto mode = Misbehaviour::parse(what);
        if (!mode)
            return QHttpServerResponse(Status::NotFound);
        m_misbehaviour.setMode(*mode);
        return QHttpServerResponse(Status::Ok);
    });
}

// Without a media server these words are not claimed and fall through to the caller's next step.
// Once claimed, a missing parameter gives 400, and a meeting or participant that the media server
// does not find gives 404.
std::optional<QHttpServerResponse> WebFront::meetingControl(const QString &what, const QUrlQuery &query)
{
    if (!m_media || (what != u"end" && what != u"remove" && what != u"idle" && what != u"raise"))
        return std::nullopt;
    // Fully decoded, so that a name sent as "Room%201" is looked up as "Room 1".
    const QString meeting = query.queryItemValue(u"meeting"_s, QUrl::FullyDecoded);
    if (meeting.isEmpty())
        return QHttpServerResponse(Status::BadRequest);
    // Ending a meeting needs no participant, so it is settled before that parameter is required.
    if (what == u"end")
        return QHttpServerResponse(m_media->endMeeting(meeting) ? Status::Ok : Status::NotFound);
    // The participant by screen name or by the unique id the server gave it.
    const QString who = query.queryItemValue(u"participant"_s, QUrl::FullyDecoded);
    if (who.isEmpty())
        return QHttpServerResponse(Status::BadRequest);
    if (what == u"raise") {
        const QString event = query.queryItemValue(u"event"_s, QUrl::FullyDecoded);
        if (event.isEmpty())
            return QHttpServerResponse(Status::BadRequest);
        return QHttpServerResponse(m_media->raiseEvent(meeting, who, event) > 0 ? Status::Ok : Status::NotFound);
    }
    // Only "remove" and "idle" can get here: the check at the top admits four words, and the other
    // two have returned.
    const auto how = what == u"remove" ? MediaServer::Removal::Kicked : MediaServer::Removal::Idle;
    return QHttpServerResponse(m_media->removeParticipants(meeting, who, how) > 0 ? Status::Ok : Status::NotFound);
}

// Entries are first gathered into a list and only then handed to the media server, so one empty
// entry fails the request with 400 before anything is called or written.
std::optional<QHttpServerResponse> WebFront::serverSays(const QString &what, const QHttpServerRequest &request)
{
    if (!m_media || (what != u"call" && what != u"slots"))
        return std::nullopt;
    // The body is one AMF0 list: of calls, each [method, arguments...], or of
    // slots, each [key, value], where [key] alone removes the slot.
    const QUrlQuery query = request.query();
    const QString meeting = query.queryItemValue(u"meeting"_s, QUrl::FullyDecoded);
    const QByteArray body = request.body();
    amf::Reader reader(body);
    const std::optional<amf::Value> list = reader.readAmf0();
    // A missing meeting, a body that does not decode and a value that is not a list all get the
    // same 400.
    if (meeting.isEmpty() || !list || !list->isArray())
        return QHttpServerResponse(Status::BadRequest);
    if (what == u"call") {
        std::vector<MediaServer::Call> calls;
        for (const amf::Value &entry : list->elements()) {
            const amf::Elements &parts = entry.elements();
            if (parts.empty())
                return QHttpServerResponse(Status::BadRequest);
            // The first part is the method and the rest are its arguments: ["show", 1, 2] calls
            // show with 1 and 2, and ["show"] calls it with none.
            calls.push_back({parts.front().toString(), std::vector<amf::Value>(parts.begin() + 1, parts.end())});
        }
        // Unlike in meetingControl, an empty participant is not refused here but passed on as it
        // is.
        const QString who = query.queryItemValue(u"participant"_s, QUrl::FullyDecoded);
        return QHttpServerResponse(m_media->callParticipants(meeting, who, calls) > 0 ? Status::Ok : Status::NotFound);
    }
    std::vector<SharedObjectHost::Slot> slots;
    for (const amf::Value &entry : list->elements()) {
        const amf::Elements &parts = entry.elements();
        if (parts.empty())
            return QHttpServerResponse(Status::BadRequest);
        // Parts after the second are ignored. A key alone is paired with a default value, which
        // stands for removal.
        slots.push_back({parts.front().toString(), parts.size() > 1 ? parts[1] : amf::Value()});
    }
    const QString object = query.queryItemValue(u"object"_s, QUrl::FullyDecoded);
    return QHttpServerResponse(m_media->writeSlots(meeting, object, slots) ? Status::Ok : Status::NotFound);
}

void WebFront::addPhoneRoutes(QHttpServer &server)
{
    server.route(u"/_phone/<arg>/<arg>"_s,
                 Method::Post,
                 [this](const QString &action, const QString &pin, const QHttpServerRequest &request) {
                     if (!request.remoteAddress().isLoopback())
                         return QHttpServerResponse(Status::Forbidden);
                     // An unset hook and one that returns false look the same to the caller, a
                     // 404. The pin is decoded first, so "12%23" reaches the hook as "12#", while
                     // the action is passed as it came.
                     if (!m_phoneControl || !m_phoneControl(action, QUrl::fromPercentEncoding(pin.toUtf8())))
                         return QHttpServerResponse(Status::NotFound);
                     return QHttpServerResponse(Status::Ok);
                 });
}

// Called only when a gateway was given, so the handlers use m_tunnel without a check.
void WebFront::addTunnelRoutes(QHttpServer &server)
{
    // Captures nothing and is copied into each handler, since the handlers live on after this
    // function returns.
    const auto reply = [](const TunnelGateway::Reply &r) {
        return QHttpServerResponse("application/x-fcs"_ba, r.body, Status(r.status));
    };
    // Answered with 404 whatever the body, without touching the gateway.
    server.route(u"/fcs/ident2"_s, Method::Post, [](const QHttpServerRequest &) {
        return QHttpServerResponse(Status::NotFound);
    });
    server.route(u"/open/<arg>"_s, Method::Post, [this, reply](const QString &, const QHttpServerRequest &) {
        return reply(m_tunnel->open());
    });
    // The second path part is matched but not used: bytes are delivered in the order in which the
    // requests arrive, and only the id selects the session.
    server.route(u"/send/<arg>/<arg>"_s,
                 Method::Post,
                 [this, reply](const QString &id, const QString &, const QHttpServerRequest &request) {
                     return reply(m_tunnel->send(id, request.body()));
                 });
    // The body of an idle request is not looked at; it counts as a poll and collects what is
    // waiting.
    server.route(u"/idle/<arg>/<arg>"_s,
                 Method::Post,
                 [this, reply](const QString &id, const QString &, const QHttpServerRequest &) {
                     return reply(m_tunnel->idle(id));
                 });
    server.route(u"/close/<arg>/<arg>"_s,
                 Method::Post,
                 [this, reply](const QString &id, const QString &, const QHttpServerRequest &) {
                     return reply(m_tunnel->close(id));
                 });
}

} // namespace service
