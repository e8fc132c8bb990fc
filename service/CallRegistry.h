#pragma once

// The calls a client may make on the media server, by method name. The
// server's own commands register here, and so does each feature's server side.

#include "platform/rtmp/Protocol.h"

#include <QHash>
#include <QString>

#include <functional>

namespace service {

class ClientSession;

// What a handler gets: the call and the message stream it came on. It
// answers through the session (reply or fail) when the call wants an answer,
// at once or later, from a copy.
struct IncomingCall
{
    rtmp::Command command;
    quint32 streamId = 0;
};

class CallRegistry
{
public:
    using Handler = std::function<void(ClientSession &session, const IncomingCall &call)>;

    // A later handler of the same name replaces the earlier one.
    void add(const QString &method, Handler handler);
    // Takes every method that starts with `prefix` and has no handler of its
    // own, for components whose methods carry a name of the client's choosing.
    void addPrefix(const QString &prefix, Handler handler);
    bool contains(const QString &method) const { return m_handlers.contains(method); }
    // False when no handler has that name.
    bool dispatch(ClientSession &session, const IncomingCall &call) const;

private:
    QHash<QString, Handler> m_handlers;
    QHash<QString, Handler> m_prefixHandlers;
};

} // namespace service
