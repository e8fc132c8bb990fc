#include "CallRegistry.h"

namespace service {

void CallRegistry::add(const QString &method, Handler handler) { m_handlers[method] = std::move(handler); }

bool CallRegistry::dispatch(ClientSession &session, const IncomingCall &call) const
{
    const auto it = m_handlers.constFind(call.command.name);
    if (it == m_handlers.cend())
        return false;
    // A copy: the handler may register others while it runs.
    const Handler handler = it.value();
    handler(session, call);
    return true;
}

} // namespace service
