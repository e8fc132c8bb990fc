/*
 * Registers three calls with the server's registry and serves them from a history kept per meeting
 * application. Each call first finds the caller's room and does nothing without one. A message is
 * checked for form, then against the chat switches, then for its recipient, and only then recorded
 * and sent out. mayReceive decides both who gets a private line live and which lines are replayed
 * on connect.
 */
#include "ChatServer.h"

#include "MediaServer.h"
#include "ServiceLog.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

constexpr double kEverybody = -1;
constexpr double kPresenters = -2;

// A missing argument reads as a default Value, so callers test what they got instead of counting
// arguments.
amf::Value argument(const IncomingCall &call, size_t index)
{
    return index < call.command.arguments.size() ? call.command.arguments[index] : amf::Value();
}

// Read afresh for each message, so a switch the presenters flip applies from the next message on.
bool mainSlot(MeetingRoom &room, const char *name)
{
    return room.sharedObjects.slot(QString::fromLatin1(MeetingRoom::kMainSharedObject), QString::fromLatin1(name))
        .toBool();
}

} // namespace

ChatServer::ChatServer(MediaServer &server) : m_server(server)
{
    // The handlers capture this, so the object has to outlive every dispatch through the registry.
    server.registry().add(u"FCChat.chat_mc.connect"_s,
                          [this](ClientSession &session, const IncomingCall &) { connect(session); });
    server.registry().add(u"FCChat.chat_mc.sendMessage"_s,
                          [this](ClientSession &session, const IncomingCall &call) { sendMessage(session, call); });
    server.registry().add(u"FCChat.chat_mc.clearHistory"_s,
                          [this](ClientSession &session, const IncomingCall &) { clearHistory(session); });
}

bool ChatServer::isPresenter(const ClientSession &session) { return session.isPresenter(); }

// A line from 7 to 9 reaches 7 and 9 only; one from 7 to -2 reaches 7 and the presenters. A
// session without an identity has NaN as its id, which equals nothing, so it matches neither end
// of a private line.
bool ChatServer::mayReceive(const ClientSession &session, const Line &line)
{
    const double self = session.identity().attendeeId;
    return line.to == kEverybody || line.from == self || line.to == self ||
        (line.to == kPresenters && isPresenter(session));
}

void ChatServer::connect(ClientSession &session)
{
    MeetingRoom *room = m_server.room(session);
    qCInfo(lcService) << "chat: connect of" << session.identity().screenName << (room ? "in" : "outside") << "a room";
    if (!room)
        return;
    amf::Elements history;
    for (const Line &line : m_history[room->app]) {
        if (mayReceive(session, line))
            history.push_back(line.record);
    }
    session.call(u"receiveHistory"_s, {amf::Value::array(std::move(history))});
}

void ChatServer::sendMessage(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    const amf::Value text = argument(call, 0);
    const double to = argument(call, 1).toNumber();
    if (!room || !text.isString() || text.stringValue().isEmpty() || std::isnan(to))
        return;
    if (text.stringValue().size() > kMaxMessageLength) {
        qCWarning(lcService) << "chat: a message of" << text.stringValue().size() << "characters refused";
        return;
    }
    const bool presenter = isPresenter(session);
    const bool open = mainSlot(*room, "chat_status");
    const bool presentersOnly = mainSlot(*room, "chat_private");
    const bool amongAttendees = mainSlot(*room, "chat_private_participants");
    // The first test that fits decides. Presenters pass whatever the switches say. With
    // chat_status and chat_private both on, an attendee's line to -1 is refused, one to -2 passes,
    // and one to 9 depends on chat_private_participants.
    const bool allowed = presenter ? true
        : !open                    ? false
        : to == kEverybody         ? !presentersOnly
        : to == kPresenters        ? true
                                   : amongAttendees;
    if (!allowed) {
        qCInfo(lcService) << "chat: a message of" << session.identity().screenName << "to" << to
                          << "refused by the chat switches";
        return;
    }

    QString recipientName = u"Everyone"_s;
    std::vector<ClientSession *> recipients;
    if (to == kPresenters) {
        recipientName = u"Presenters"_s;
    } else if (to != kEverybody) {
        // The recipient has to be in the room now. An unknown id ends the call here, before
        // anything is recorded.
        bool found = false;
        for (const QPointer<ClientSession> &other : room->sessions) {
            if (other && other->identity().attendeeId == to) {
                recipientName = other->identity().screenName;
                found = true;
            }
        }
        if (!found)
            return;
    }
    const double from = session.identity().attendeeId;
    const amf::Value record = amf::Value::object({{u"username"_s, amf::Value(session.identity().screenName)},
                                                  {u"to"_s, amf::Value(recipientName)},
                                                  {u"message"_s, text}});
    std::vector<Line> &history = m_history[room->app];
    history.push_back({record, to, from});
    // The 1001st line pushes out the first. The new line stays at the back, which the delivery
    // loop below relies on.
    if (history.size() > size_t(kMaxHistory))
        history.erase(history.begin());

    if (to == kEverybody) {
        room->sharedObjects.sendMessage(QString::fromLatin1(kSharedObject), u"message"_s, {record, amf::Value(from)});
        return;
    }
    // The sender gets its own line back too, since mayReceive also matches on from.
    for (const QPointer<ClientSession> &other : room->sessions) {
        if (other && mayReceive(*other, history.back()))
            other->call(u"ncChatMessageToFrom"_s, {record, amf::Value(to), amf::Value(from)});
    }
}

void ChatServer::clearHistory(ClientSession &session)
{
    MeetingRoom *room = m_server.room(session);
    if (!room)
        return;
    if (!isPresenter(session)) {
        qCInfo(lcService) << "chat:" << session.identity().screenName << "may not clear the history";
        return;
    }
    // Empties the history of the whole meeting, private lines included, not only what the caller
    // could see.
    m_history[room->app].clear();
    room->sharedObjects.sendMessage(QString::fromLatin1(kSharedObject), u"clearHistory"_s, {amf::Value(u""_s)});
}

} // namespace service
