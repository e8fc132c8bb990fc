/*
 * Routes slot reads and writes either to a remote shared object or to a local map. The remote is
 * made in the constructor, when live and given a connection; later operations test playback and
 * the remote again and fall back without it. Connecting is a separate step, so the client and the
 * sync listeners can be set first.
 */
#include "session/SharedObjectProxy.h"

#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

using namespace Qt::StringLiterals;

namespace session {

SharedObjectProxy::SharedObjectProxy(const QString &name, PL_NetConnection *connection, bool persistent,
                                     QObject *parent)
    : QObject(parent)
{
    if (inPlayback() || !connection)
        return;
    m_remote = std::make_unique<rtmp::SharedObject>(connection->rtmpConnection(), name, persistent);
    // Forwards signal to signal, so listeners need not know the remote object.
    QObject::connect(m_remote.get(), &rtmp::SharedObject::sync, this, &SharedObjectProxy::sync);
}

SharedObjectProxy::~SharedObjectProxy() = default;

bool SharedObjectProxy::inPlayback() const
{
    return PL_ModelLocator::getInstance()->rootVariableVO()->isRecordingPlayback();
}

bool SharedObjectProxy::connect()
{
    if (inPlayback() || !m_remote)
        return false;
    // True means the server was asked, not that the slots have arrived.
    const bool asked = m_remote->connect();
    if (!asked)
        LogManager::errorLog(u"cannot connect "_s + m_remote->name() + u": the connection is down"_s,
                             className.toString());
    return asked;
}

void SharedObjectProxy::setClient(QObject *context, rtmp::ClientObject *client)
{
    if (inPlayback() || !m_remote)
        return;
    m_clientContext = context;
    m_client = client;
    m_remote->setClient(context, client);
}

rtmp::ClientObject *SharedObjectProxy::client() const
{
    // The context guards the bare client pointer: once it is destroyed, the client is no longer
    // handed out.
    if (inPlayback() || !m_clientContext)
        return nullptr;
    return m_client;
}

amf::Value SharedObjectProxy::getProperty(QStringView name) const
{
    if (inPlayback() || !m_remote)
        return m_map.value(name.toString());
    return m_remote->property(name.toString());
}

void SharedObjectProxy::setProperty(const QString &name, const amf::Value &value)
{
    if (inPlayback() || !m_remote) {
        // Writing to the map emits no sync, so whoever fills it must raise the slot events itself.
        m_map.insert(name, value);
        return;
    }
    m_remote->setProperty(name, value);
}

} // namespace session
