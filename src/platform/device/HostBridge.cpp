#include "platform/device/HostBridge.h"

namespace device {

void HostBridge::addCallback(const QString &name, QObject *context, Callback callback)
{
    m_callbacks[name] = Registration{context, std::move(callback)};
}

bool HostBridge::invoke(const QString &name, const amf::Value &argument)
{
    const auto it = m_callbacks.find(name);
    if (it == m_callbacks.end())
        return false;
    if (!it->second.context) {
        m_callbacks.erase(it);
        return false;
    }
    // A copy: the callback may register again under its own name.
    const Callback callback = it->second.callback;
    callback(argument);
    return true;
}

} // namespace device
