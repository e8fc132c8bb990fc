/*
 * Keeps a list of shared listener records per type and delivers from a snapshot of it. Removal
 * marks the record before dropping it, so deliveries already running see the change through their
 * own copies.
 */
#include "session/MessageTarget.h"

#include "session/MeetingEvent.h"

#include <algorithm>

namespace session {

MessageTarget::MessageTarget(QObject *parent) : QObject(parent) {}

MessageTarget::~MessageTarget()
{
    // A dispatch still running further up the stack holds its own copies of
    // the listeners; marking them stops it from calling any more of them.
    for (auto &listeners : m_listeners)
        for (auto &listener : listeners)
            listener->removed = true;
}

void MessageTarget::prune(Listeners &listeners)
{
    std::erase_if(listeners, [](const auto &l) { return l->removed || !l->context; });
}

void MessageTarget::listen(QStringView type, QObject *context, Handler handler)
{
    // An empty handler is ignored, so it cannot be used to clear an earlier registration.
    if (!context || !handler)
        return;
    Listeners &listeners = m_listeners[type.toString()];
    prune(listeners);
    auto shared = std::make_shared<const Handler>(std::move(handler));
    for (auto &listener : listeners) {
        if (listener->context == context) {
            listener->handler = std::move(shared);
            return;
        }
    }
    listeners.push_back(std::make_shared<Listener>(Listener{context, std::move(shared)}));
}

void MessageTarget::unlisten(QStringView type, QObject *context)
{
    const auto found = m_listeners.find(type.toString());
    if (found == m_listeners.end())
        return;
    for (auto &listener : *found)
        if (listener->context == context)
            listener->removed = true;
    prune(*found);
}

void MessageTarget::unlistenAll(QObject *context)
{
    for (auto &listeners : m_listeners) {
        for (auto &listener : listeners)
            if (listener->context == context)
                listener->removed = true;
        prune(listeners);
    }
}

bool MessageTarget::hasEventListener(QStringView type) const
{
    const auto found = m_listeners.constFind(type.toString());
    if (found == m_listeners.constEnd())
        return false;
    return std::any_of(found->begin(), found->end(), [](const auto &l) { return !l->removed && l->context; });
}

bool MessageTarget::dispatchEvent(const BusEvent &event)
{
    // Cleared if a handler destroys this bus during delivery.
    QPointer<MessageTarget> self(this);
    Listeners snapshot;
    if (const auto found = m_listeners.find(event.type()); found != m_listeners.end()) {
        prune(*found);
        // Copies pointers, not records, so handlers may change the list or rehash the table while
        // the loop runs.
        snapshot = *found;
    }
    for (const auto &listener : snapshot) {
        if (listener->removed || !listener->context)
            continue;
        // A handler may replace its own registration while it runs: call a copy.
        const std::shared_ptr<const Handler> handler = listener->handler;
        (*handler)(event);
        // The bus is gone: its members, the forward included, must not be touched.
        if (!self)
            return true;
    }
    if (event.isMeetingEvent() && m_forward && m_forwardContext) {
        // Called through a copy, since the forward may replace itself while it runs.
        const HostForward forward = m_forward;
        forward(static_cast<const MeetingEvent &>(event));
    }
    return true;
}

// The forward is skipped once the context is destroyed. A second call replaces the first.
void MessageTarget::setHostForward(QObject *context, HostForward forward)
{
    m_forwardContext = context;
    m_forward = std::move(forward);
}

} // namespace session
