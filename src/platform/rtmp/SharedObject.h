#pragma once

// A remote shared object on a connection: named slots that the server keeps
// in step on every client. The local copy changes at once on a write; the
// writes of one turn of the event loop leave as one message. Each message of
// the server comes out as one sync with its change list.

#include "platform/amf/Value.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <vector>

namespace rtmp {

class Connection;

class SharedObject : public QObject
{
    Q_OBJECT
public:
    // One entry of a change list. `code` is "success" (our write was taken),
    // "reject" (our write was refused; the slot holds the server's value),
    // "change", "delete" or "clear"; a whole-object entry has no name.
    struct Change
    {
        QString name;
        QString code;
        friend bool operator==(const Change &, const Change &) = default;
    };

    SharedObject(Connection &connection, const QString &name, bool persistent = false, QObject *parent = nullptr);
    ~SharedObject() override;

    QString name() const { return m_name; }
    bool isConnected() const { return m_connected; }

    // Asks the server for the object; false when the connection is not up.
    bool connect();
    // Stops following the object.
    void close();

    // All slots, as an object.
    const amf::Value &data() const { return m_data; }
    using QObject::property;
    using QObject::setProperty;
    // A slot's value; undefined when there is no such slot.
    amf::Value property(const QString &name) const { return m_data[name]; }
    // Writes a slot (undefined removes it) and sends it, even when unchanged.
    void setProperty(const QString &name, const amf::Value &value);
    // Sends a slot's current value again.
    void setDirty(const QString &name);
    // Calls `handler` on every subscriber of the object, this one included.
    void send(const QString &handler, std::vector<amf::Value> arguments = {});

    // Where the server's messages on this object land, while `context` lives.
    void setClient(QObject *context, ClientObject *client);

Q_SIGNALS:
    void sync(const std::vector<rtmp::SharedObject::Change> &changes);
    // A status event of the server, e.g. "SharedObject.BadPersistence", "error".
    void status(const QString &code, const QString &level);
    // Posted to this object itself, to send the writes of one turn together.
    void flushRequested(QPrivateSignal);

private:
    friend class Connection;
    void receive(SharedObjectMessage &&message);
    void connectionLost();
    void queue(SharedObjectEvent event);
    void flush();

    QPointer<Connection> m_connection; // streams and shared objects may outlive it
    QString m_name;
    bool m_persistent;
    bool m_connected = false;  // the server accepted our use
    bool m_subscribed = false; // use sent
    quint32 m_version = 0;
    amf::Value m_data = amf::Value::object();
    QSet<QString> m_unconfirmed;            // written by us, no answer yet
    std::vector<SharedObjectEvent> m_queue; // this turn's writes and messages
    bool m_flushPosted = false;
    QPointer<QObject> m_clientContext;
    ClientObject *m_client = nullptr;
};

} // namespace rtmp
