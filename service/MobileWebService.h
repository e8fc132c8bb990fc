#pragma once

// The mobile web service: its WSDL 1.1 description and the two SOAP
// operations a client uses to find a meeting and to sign in to it. Replies
// carry their values as attributes of one element inside the result.

#include "Attendance.h"
#include "MeetingDirectory.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace service {

struct SoapRequest;

// Where the rest of the deployment lives, as the sign-in reply names it.
struct SiteInfo
{
    QString webHost;    // host:port of the plain web side
    QString mediaHost;  // host:port of the media server
    QString appVersion; // appended to the media server's application name
    QString appPath;    // path of the application on the web host
};

class MobileWebService
{
public:
    static constexpr auto kPath = "/ws/api/Mobile.asmx";
    static constexpr auto kNamespace = "http://service.velmora.example/ws/api/";

    MobileWebService(const MeetingDirectory &meetings, Attendance &attendance, SiteInfo site);

    // Known only once the plain web port is bound.
    void setWebHost(const QString &host) { m_site.webHost = host; }

    // The description, naming `endpoint` as the address to post envelopes to.
    QByteArray description(const QUrl &endpoint) const;

    struct Reply
    {
        int status = 200;
        QByteArray body;
    };
    // Answers one posted envelope; `soapAction` is the header's value, if any.
    Reply handle(const QByteArray &envelope, const QByteArray &soapAction);

private:
    Reply findMeeting(const SoapRequest &request) const;
    Reply validateLogin(const SoapRequest &request);

    const MeetingDirectory &m_meetings;
    Attendance &m_attendance;
    SiteInfo m_site;
};

} // namespace service
