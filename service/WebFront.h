#pragma once

// The web side of the service on loopback: the mobile web service over HTTPS
// and plain HTTP, and on the plain port alone the control endpoint through
// which tests and the demo make the service misbehave or end meetings, and
// the RTMP tunnel.

#include <QHttpServer>
#include <QObject>

#include <functional>

#include <memory>
#include <optional>

class QUrlQuery;

class QSslCertificate;
class QSslKey;

namespace service {

class MediaServer;
class Misbehaviour;
class MobileWebService;
class TunnelGateway;

class WebFront : public QObject
{
    Q_OBJECT
public:
    // Without a media server the control endpoint ends no meetings.
    WebFront(MobileWebService &webService, Misbehaviour &misbehaviour, TunnelGateway *tunnel,
             MediaServer *media = nullptr, QObject *parent = nullptr);
    ~WebFront() override;

    // Both return the port, or 0 when it could not be bound.
    quint16 listenHttp(quint16 port);
    quint16 listenHttps(quint16 port, const QSslCertificate &certificate, const QSslKey &key);
    // A feature's own routes, on both ports.
    void addRoutes(const std::function<void(QHttpServer &server)> &add)
    {
        add(m_http);
        add(m_https);
    }

    // What POST /_phone/<action>/<pin> does from loopback ("dial", "hangup"):
    // false answers 404. None: the route answers 404.
    using PhoneControl = std::function<bool(const QString &action, const QString &pin)>;
    void setPhoneControl(PhoneControl control) { m_phoneControl = std::move(control); }

private:
    void addServiceRoutes(QHttpServer &server, const QString &scheme);
    void addControlRoutes(QHttpServer &server);
    void addPhoneRoutes(QHttpServer &server);
    void addTunnelRoutes(QHttpServer &server);
    // end, remove and idle, with the meeting (and the participant) in the query.
    std::optional<QHttpServerResponse> meetingControl(const QString &what, const QUrlQuery &query);
    std::optional<QHttpServerResponse> serverSays(const QString &what, const QHttpServerRequest &request);

    MobileWebService &m_webService;
    Misbehaviour &m_misbehaviour;
    TunnelGateway *m_tunnel;
    MediaServer *m_media;
    QHttpServer m_http;
    QHttpServer m_https;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    PhoneControl m_phoneControl;
};

} // namespace service
