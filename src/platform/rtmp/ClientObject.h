#pragma once

// The object on which a server invokes methods by name: on a connection,
// for calls of the server, and on a shared object, for its messages.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rtmp {

class ClientObject
{
public:
    virtual ~ClientObject() = default;

    // Runs `method`; std::nullopt when there is no such method. The value goes
    // back to the server when it asked for an answer.
    virtual std::optional<amf::Value> invoke(const QString &method, const std::vector<amf::Value> &arguments) = 0;
};

// A client object made of named handlers, each tied to a context object and
// forgotten once that has gone.
class ClientMethods final : public ClientObject
{
public:
    using Handler = std::function<amf::Value(const std::vector<amf::Value> &arguments)>;

    void on(const QString &method, QObject *context, Handler handler)
    {
        m_handlers[method] = Entry{context, std::move(handler)};
    }
    void remove(const QString &method) { m_handlers.erase(method); }

    std::optional<amf::Value> invoke(const QString &method, const std::vector<amf::Value> &arguments) override
    {
        const auto found = m_handlers.find(method);
        if (found == m_handlers.end() || !found->second.context)
            return std::nullopt;
        const Handler handler = found->second.handler; // the handler may replace itself
        return handler(arguments);
    }

private:
    struct Entry
    {
        QPointer<QObject> context;
        Handler handler;
    };
    std::unordered_map<QString, Entry> m_handlers;
};

} // namespace rtmp
