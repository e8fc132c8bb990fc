#pragma once

// The page or program that hosts the client. It invokes the client's named
// callbacks, runs its own functions when the client calls them by name, and
// takes host commands. On a device there is no host: NoHostBridge drops
// everything and never calls back, and no caller relies on an answer.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

namespace device {

class HostBridge
{
public:
    using Callback = std::function<void(const amf::Value &argument)>;

    virtual ~HostBridge() = default;

    // A host command, for the host to act on or relay.
    virtual void command(const QString &name, const amf::Elements &args) = 0;
    // Calls the host's function `name`.
    virtual void callPage(const QString &name, const amf::Elements &args) = 0;
    // Lets the host invoke `callback` by `name`, while `context` lives. A later
    // registration of the same name replaces the earlier one.
    void addCallback(const QString &name, QObject *context, Callback callback);
    // Runs the callback registered under `name`; false when there is none (or its context has gone).
    bool invoke(const QString &name, const amf::Value &argument);

private:
    struct Registration
    {
        QPointer<QObject> context;
        Callback callback;
    };
    std::map<QString, Registration> m_callbacks;
};

// No host: commands and calls go nowhere.
class NoHostBridge final : public HostBridge
{
public:
    void command(const QString &, const amf::Elements &) override {}
    void callPage(const QString &, const amf::Elements &) override {}
};

} // namespace device
