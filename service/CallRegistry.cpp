/*
 * Maps method names to handlers and runs the one that fits a call. An exact name wins, and the
 * prefixes are tried only when there is none.
 */
#include "CallRegistry.h"

namespace service {

void CallRegistry::add(const QString &method, Handler handler) { m_handlers[method] = std::move(handler); }

void CallRegistry::addPrefix(const QString &prefix, Handler handler) { m_prefixHandlers[prefix] = std::move(handler); }

bool CallRegistry::dispatch(ClientSession &session, const IncomingCall &call) const
{
    // A copy: the handler may register others while it runs.
    Handler handler;
    if (const auto it = m_handlers.constFind(call.command.name); it != m_handlers.cend()) {
        handler = it.value();
    } else {
        // QHash keeps no fixed order, so when two prefixes fit a name either one may take the
        // call.
        for (auto it = m_prefixHandlers.cbegin(); it != m_prefixHandlers.cend() && !handler; ++it) {
            if (call.command.name.startsWith(it.key()))
                handler = it.value();
        }
    }
    if (!handler)
        return false;
    handler(session, call);
    return true;
}

} // namespace service
