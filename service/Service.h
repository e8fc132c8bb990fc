#pragma once

// The whole local service: it makes its certificate, opens its ports on
// loopback and ties the web side, the media server and the misbehaviour
// switch together.

#include "Attendance.h"
#include "MeetingDirectory.h"
#include "Misbehaviour.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

namespace device {
class Scheduler;
}

namespace service {

class Attendees;
class DemoParticipants;
class ChatServer;
class PollServer;
class Recordings;
class ScreenShares;
class MediaServer;
class PhoneBridge;
class MobileWebService;
class SlideLibrary;
class VideoHost;
class TunnelGateway;
class WebcamSeats;
class WebFront;

class Service : public QObject
{
    Q_OBJECT
public:
    Service(ServiceOptions options, device::Scheduler &scheduler, QObject *parent = nullptr);
    ~Service() override;

    // Listens on every port; false (and `error` says why) when something cannot start.
    bool start(QString *error);

    // {"http", "https", "rtmp", "certificate"}: what clients and tests need to reach the service.
    QJsonObject endpoints() const;

private:
    ServiceOptions m_options;
    device::Scheduler &m_scheduler;
    Misbehaviour m_misbehaviour;
    MeetingDirectory m_meetings;
    Attendance m_attendance;
    std::unique_ptr<MobileWebService> m_webService;
    std::unique_ptr<TunnelGateway> m_tunnel;
    std::unique_ptr<MediaServer> m_media;
    std::unique_ptr<Attendees> m_attendees;
    std::unique_ptr<PhoneBridge> m_phoneBridge;
    std::unique_ptr<ChatServer> m_chat;
    std::unique_ptr<PollServer> m_polls;
    std::unique_ptr<SlideLibrary> m_slides;
    std::unique_ptr<WebcamSeats> m_webcams;
    std::unique_ptr<ScreenShares> m_screenShares;
    std::unique_ptr<Recordings> m_recordings;
    std::unique_ptr<VideoHost> m_videoHost;
    std::unique_ptr<WebFront> m_web;
    // Last, so that they leave before the servers they are clients of go.
    std::unique_ptr<DemoParticipants> m_demoParticipants;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    quint16 m_rtmpPort = 0;
};

} // namespace service
