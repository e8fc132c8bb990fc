#pragma once

// What the session needs of the media-server connection: calling a server
// method by name with AMF arguments. The connection implements it (and says
// so with Q_INTERFACES, so the model can find it behind a QObject); tests
// use a fake that records the calls and answers them.

#include "platform/amf/Value.h"

#include <QObject>
#include <QString>

#include <functional>

namespace session {

class ServerCalls
{
public:
    using ResultHandler = std::function<void(const amf::Value &result)>;
    using FaultHandler = std::function<void(const amf::Value &info)>;

    virtual ~ServerCalls() = default;

    // Calls `method` with `args`. The handlers run only while `context`
    // lives; without a context or handlers the answer is dropped.
    virtual void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
                      amf::Elements args) = 0;
};

// The host page or launcher that embeds the client. On a device there is
// none, so the default does nothing; no caller relies on an effect.
class HostCommandHook
{
public:
    virtual ~HostCommandHook() = default;
    virtual void command(const QString &name, const amf::Elements &args);
};

// What the model reads of the main shared object's slots.
class SharedSlots
{
public:
    virtual ~SharedSlots() = default;
    // A slot's current value; undefined when it has none.
    virtual amf::Value getProperty(QStringView name) const = 0;
};

} // namespace session

#define VELMORA_SERVER_CALLS_IID "org.velmora.session.ServerCalls"
#define VELMORA_SHARED_SLOTS_IID "org.velmora.session.SharedSlots"
Q_DECLARE_INTERFACE(session::ServerCalls, VELMORA_SERVER_CALLS_IID)
Q_DECLARE_INTERFACE(session::SharedSlots, VELMORA_SHARED_SLOTS_IID)
