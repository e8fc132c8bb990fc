#pragma once

// The meeting chat's server side: a history per meeting, messages to
// everybody through the chat's shared object, and private messages delivered
// to their two concerned only (or to the presenters and the sender). The
// presenters' chat switches in the main shared object decide what attendees
// may send, and only presenters may clear the history.

#include "platform/amf/Value.h"

#include <QString>

#include <map>
#include <vector>

namespace service {

class ClientSession;
class MediaServer;
struct IncomingCall;
struct MeetingRoom;

class ChatServer
{
public:
    static constexpr auto kSharedObject = "FCChat.chat_mc.message";
    static constexpr int kMaxHistory = 1000;
    static constexpr qsizetype kMaxMessageLength = 1 << 21;

    explicit ChatServer(MediaServer &server);

    static bool isPresenter(const ClientSession &session);

private:
    struct Line
    {
        amf::Value record;
        double to = -1; // -1 everybody, -2 the presenters, else one participant
        double from = 0;
    };

    void connect(ClientSession &session);
    void sendMessage(ClientSession &session, const IncomingCall &call);
    void clearHistory(ClientSession &session);
    static bool mayReceive(const ClientSession &session, const Line &line);

    MediaServer &m_server;
    std::map<QString, std::vector<Line>> m_history; // by meeting application
};

} // namespace service
