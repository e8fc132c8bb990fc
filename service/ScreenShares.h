#pragma once

// The screen share's server side: a presenter's start and stop requests
// become the share's slots in the main shared object, which every viewer
// reads, and the ordinal that names the next share's stream. A share whose
// sharer leaves is stopped for them.

#include <QObject>
#include <QPointer>

#include <map>

namespace service {

class ClientSession;
class MediaServer;
struct IncomingCall;
struct MeetingRoom;

class ScreenShares : public QObject
{
    Q_OBJECT
public:
    static constexpr double kLargestSide = 16384;
    static constexpr qsizetype kMaxText = 256;

    explicit ScreenShares(MediaServer &server, QObject *parent = nullptr);

private:
    void start(ClientSession &session, const IncomingCall &call);
    void stop(ClientSession &session, const IncomingCall &call);
    void opened(MeetingRoom *room);
    void left(ClientSession *session, MeetingRoom *room);
    void end(MeetingRoom &room);

    MediaServer &m_server;
    std::map<MeetingRoom *, QPointer<ClientSession>> m_sharers;
    double m_nextSessionId = 1;
};

} // namespace service
