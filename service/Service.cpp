/*
 * Starts the local service in order of dependency and reports where it listens. start() makes the
 * certificate, then the media server and the parts built on it, and then binds RTMP, HTTP and
 * HTTPS in that order, because later parts are told the ports of earlier ones. The web side and
 * the media server work on the same meeting directory, attendance and misbehaviour switch, which
 * are members here. The demo's participants come last, as clients of ports that are already open.
 */
#include "Service.h"

#include "Attendees.h"
#include "ChatServer.h"
#include "DemoParticipants.h"
#include "DemoRecording.h"
#include "Invitations.h"
#include "MediaServer.h"
#include "MobileWebService.h"
#include "PhoneBridge.h"
#include "PollServer.h"
#include "Recordings.h"
#include "ScreenShares.h"
#include "SelfSignedCertificate.h"
#include "ServiceLog.h"
#include "SessionStatus.h"
#include "SlideLibrary.h"
#include "TunnelGateway.h"
#include "VideoHost.h"
#include "WebFront.h"
#include "WebcamSeats.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// The media server's settings, the web service's site info and the demo participants' URL all take
// the version from here, so that they agree.
constexpr auto kAppVersion = "1";
constexpr auto kAppPath = "meeting";

// QSaveFile writes to a temporary file and renames it on commit, so a reader of the path finds the
// old certificate or the whole new one. `error` must not be null.
bool writeCertificate(const QString &path, const QSslCertificate &certificate, QString *error)
{
    // The result is not checked here: if the directory cannot be made, opening the file below
    // fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(certificate.toPem()) < 0 || !file.commit()) {
        *error = u"cannot write the certificate to %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

Service::Service(ServiceOptions options, device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_scheduler(scheduler)
{
    // The list is read from m_options because the parameter has been moved from. as_const keeps
    // the loop from detaching the shared list.
    for (const Meeting &meeting : std::as_const(m_options.meetings))
        m_meetings.add(meeting);
    m_misbehaviour.setMode(m_options.misbehaviour);
}

// Defined here, where the classes that the header only declares are complete, as unique_ptr needs
// to delete them.
Service::~Service() = default;

// `error` must not be null. After a failure, what was already made stays until the Service is
// destroyed.
bool Service::start(QString *error)
{
    auto certificate = SelfSignedCertificate::generate(error);
    if (!certificate)
        return false;
    // An absolute path means the same to a client that runs in another working directory.
    m_options.certificatePath = QFileInfo(m_options.certificatePath).absoluteFilePath();
    if (!writeCertificate(m_options.certificatePath, certificate->certificate, error))
        return false;

    m_tunnel = std::make_unique<TunnelGateway>(m_scheduler, m_misbehaviour, nullptr, m_options.tunnelExpiryMs);
    MediaServer::Settings mediaSettings;
    mediaSettings.appVersion = QString::fromLatin1(kAppVersion);
    mediaSettings.pingIntervalMs = m_options.pingIntervalMs;
    // The parts made below take a reference to the media server. Their members are declared after
    // m_media, so they are destroyed before it; keep that order when adding one.
    m_media = std::make_unique<MediaServer>(m_meetings, m_attendance, m_scheduler, m_misbehaviour, mediaSettings);
    m_chat = std::make_unique<ChatServer>(*m_media);
    m_polls = std::make_unique<PollServer>(*m_media);
    m_screenShares = std::make_unique<ScreenShares>(*m_media);
    addInvitationCall(*m_media);
    addSessionStatusCalls(*m_media);
    m_recordings = std::make_unique<Recordings>(*m_media, m_scheduler, m_options.recordingsPath);
    m_media->recordedStreams().setRoot(m_recordings->root());
    m_slides = std::make_unique<SlideLibrary>(*m_media, m_scheduler, m_options.slidesPath);
    // Connected before the media server listens, so that no room opens unnoticed by the slides.
    connect(m_media.get(), &MediaServer::roomOpened, this, [this](MeetingRoom *room) { m_slides->roomOpened(*room); });
    m_webcams = std::make_unique<WebcamSeats>(*m_media);
    // A channel that comes through the HTTP tunnel is passed to the media server's accept().
    connect(m_tunnel.get(), &TunnelGateway::channelOpened, m_media.get(), &MediaServer::accept);
    m_attendees = std::make_unique<Attendees>(*m_media, m_scheduler);
    m_phoneBridge = std::make_unique<PhoneBridge>(*m_media, *m_attendees, PhoneBridge::Settings{});

    // An option of 0 asks for any free port, so the returned number is the one to use from here
    // on; a returned 0 means failure.
    m_rtmpPort = m_media->listen(m_options.rtmpPort);
    if (!m_rtmpPort) {
        *error = u"cannot listen for RTMP on port %1"_s.arg(m_options.rtmpPort);
        return false;
    }

    // The web service names the other ports in its replies, so it is made once they are known;
    // the plain port is bound first for the same reason.
    m_webService = std::make_unique<MobileWebService>(m_meetings,
                                                      m_attendance,
                                                      SiteInfo{{},
                                                               u"127.0.0.1:"_s + QString::number(m_rtmpPort),
                                                               QString::fromLatin1(kAppVersion),
                                                               QString::fromLatin1(kAppPath)});
    m_web = std::make_unique<WebFront>(*m_webService, m_misbehaviour, m_tunnel.get(), m_media.get());
    m_web->addRoutes([this](QHttpServer &server) {
        m_slides->addRoutes(server);
        m_recordings->addRoutes(server);
    });
    m_videoHost = std::make_unique<VideoHost>();
    m_web->addRoutes([this](QHttpServer &server) { m_videoHost->addRoutes(server); });
    // The lambda holds a bare pointer to the bridge. m_web is declared after m_phoneBridge and so
    // goes first, which keeps the pointer valid. An unknown action answers false.
    m_web->setPhoneControl([bridge = m_phoneBridge.get()](const QString &action, const QString &pin) {
        if (action == u"dial")
            return bridge->dialIn(pin);
        if (action == u"hangup")
            return bridge->hangUp(pin);
        if (action == u"call")
            return bridge->callIn(pin);
        return false;
    });
    m_httpPort = m_web->listenHttp(m_options.httpPort);
    if (!m_httpPort) {
        *error = u"cannot listen for HTTP on port %1"_s.arg(m_options.httpPort);
        return false;
    }
    // The HTTP port is known only now, and it can differ from the option when that was 0.
    m_webService->setWebHost(u"127.0.0.1:"_s + QString::number(m_httpPort));
    m_slides->setDocumentBase(QUrl(u"http://127.0.0.1:"_s + QString::number(m_httpPort)));
    // The demo recording is optional: without a demo meeting or a folder it is skipped, and a
    // failed write only logs a warning. It has to wait for the HTTP port, which is part of the
    // slides' URL.
    if (const Meeting *demo = m_meetings.find(u"demo"_s)) {
        const QString folder = m_recordings->folderOf(demo->eventKey, demo->sessionId);
        const QUrl slides(
            u"http://127.0.0.1:%1/streams/%2/%3/slides.swf"_s.arg(m_httpPort).arg(demo->eventKey, demo->sessionId));
        QString problem;
        if (!folder.isEmpty() && !demo::write(folder, demo->eventKey, demo->sessionId, slides, &problem))
            qCWarning(lcService) << "no demo recording:" << problem;
    }
    m_httpsPort = m_web->listenHttps(m_options.httpsPort, certificate->certificate, certificate->privateKey);
    if (!m_httpsPort) {
        *error = u"cannot listen for HTTPS on port %1"_s.arg(m_options.httpsPort);
        return false;
    }
    // The participants connect over RTMP and are given the web address too, so both ports must be
    // open by now.
    if (const Meeting *demo = m_meetings.find(u"demo"_s); demo && m_options.demoParticipants) {
        DemoParticipants::Settings cast;
        cast.meeting = QUrl(u"rtmp://127.0.0.1:%1/%2%3/%4/%5"_s.arg(m_rtmpPort)
                                .arg(QString::fromLatin1(MediaServer::kApplicationName),
                                     QString::fromLatin1(kAppVersion),
                                     demo->eventKey,
                                     demo->sessionId));
        cast.web = QUrl(u"http://127.0.0.1:"_s + QString::number(m_httpPort));
        m_demoParticipants = std::make_unique<DemoParticipants>(m_scheduler, cast);
        m_demoParticipants->start();
    }
    qCInfo(lcService) << "listening: HTTP" << m_httpPort << "HTTPS" << m_httpsPort << "RTMP" << m_rtmpPort
                      << "certificate" << m_options.certificatePath;
    return true;
}

// Meaningful once start() has returned true: before that the ports are 0 and the path is still as
// given in the options.
QJsonObject Service::endpoints() const
{
    return {{u"http"_s, m_httpPort},
            {u"https"_s, m_httpsPort},
            {u"rtmp"_s, m_rtmpPort},
            {u"certificate"_s, m_options.certificatePath}};
}

} // namespace service
