#pragma once

// The meeting's event bus: synchronous, in registration order, one bus per
// model. Listeners are held weakly through a context object: once that has
// gone its handlers are skipped and dropped, so the bus never keeps a
// component alive and never calls into a dead one. Handlers may dispatch,
// register, unregister or destroy owners while an event is being delivered.

#include "session/BusEvent.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace session {

class MeetingEvent;

class MessageTarget : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const BusEvent &)>;
    // Sees every MeetingEvent after its handlers; the model decides there
    // whether the host hook gets it.
    using HostForward = std::function<void(const MeetingEvent &)>;

    explicit MessageTarget(QObject *parent = nullptr);
    ~MessageTarget() override;

    // Registers `handler` for `type`, tied to `context`. One registration per
    // context and type: registering again replaces the handler and keeps the
    // place in the order. Priorities are not a thing here: order is the order
    // of registration. A listener added during a dispatch hears the next event.
    void listen(QStringView type, QObject *context, Handler handler);
    // Removes the context's registration for the type; nothing when there is none.
    void unlisten(QStringView type, QObject *context);
    // Removes every registration of the context.
    void unlistenAll(QObject *context);
    bool hasEventListener(QStringView type) const;

    // Delivers the event to every live handler of its type, then, for a
    // MeetingEvent, to the host forward. Always true; nobody reads the result.
    bool dispatchEvent(const BusEvent &event);

    void setHostForward(QObject *context, HostForward forward);

private:
    struct Listener
    {
        QPointer<QObject> context;
        std::shared_ptr<const Handler> handler;
        bool removed = false;
    };
    using Listeners = std::vector<std::shared_ptr<Listener>>;

    static void prune(Listeners &listeners);

    QHash<QString, Listeners> m_listeners;
    QPointer<QObject> m_forwardContext;
    HostForward m_forward;
};

} // namespace session
