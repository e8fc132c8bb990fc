#pragma once

// The wrapper through which everybody reads and writes the slots of a remote
// shared object. Live it stands over the RTMP shared object on the meeting's
// connection; while a recording is played back it is a plain in-memory map
// that the player fills. Which of the two applies is read from the launch
// parameters at each operation.

#include "platform/rtmp/SharedObject.h"
#include "session/ServerCalls.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace session {

class PL_NetConnection;

class SharedObjectProxy : public QObject, public SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    static constexpr QStringView className = u"SharedObjectProxy";

    // Live (a connection given and not in playback): the remote object of that
    // name on that connection; otherwise an empty map and nothing opened.
    SharedObjectProxy(const QString &name, PL_NetConnection *connection, bool persistent = false,
                      QObject *parent = nullptr);
    ~SharedObjectProxy() override;

    // Asks the server for the object; nothing in playback. False when it cannot be asked.
    bool connect();

    // Where the server's messages on the object land, while `context` lives; ignored in playback.
    void setClient(QObject *context, rtmp::ClientObject *client);
    rtmp::ClientObject *client() const;

    amf::Value getProperty(QStringView name) const override;
    // Live: the local copy changes and the value goes to the server; playback: into the map.
    void setProperty(const QString &name, const amf::Value &value);
    using QObject::setProperty;

Q_SIGNALS:
    // One synchronisation of the remote object, with its change list.
    void sync(const std::vector<rtmp::SharedObject::Change> &changes);

private:
    bool inPlayback() const;

    std::unique_ptr<rtmp::SharedObject> m_remote;
    QHash<QString, amf::Value> m_map;
    QPointer<QObject> m_clientContext;
    rtmp::ClientObject *m_client = nullptr;
};

} // namespace session
