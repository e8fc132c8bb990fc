#pragma once

// The server's shared objects of one meeting: named slots that every
// subscriber sees, kept in step by change events. A writer hears "accepted"
// for its own write and the others hear the change; removals and messages
// reach everybody, the sender included. Each subscriber is answered in the
// encoding it used, AMF0 (type 19) or AMF3 (type 16).

#include "platform/amf/Value.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include <map>
#include <vector>

namespace service {

class ClientSession;

class SharedObjectHost
{
public:
    static constexpr int kMaxObjects = 256;
    static constexpr int kMaxSlots = 4096;

    struct Slot
    {
        QString key;
        amf::Value value;
    };

    // Decides a client's write of a slot: the value to keep (the one written or
    // one the server adjusted), or none to refuse it. The writer hears "success"
    // when its value was kept as written, else the slot's value (a reject).
    // Every feature adds its own; each sees the value the one before kept.
    using WriteGuard = std::function<std::optional<amf::Value>(ClientSession &from, const QString &object,
                                                               const QString &key, const amf::Value &value)>;
    void addWriteGuard(WriteGuard guard) { m_guards.push_back(std::move(guard)); }

    // What changed on an object, by a client or by the server: a slot's kept
    // value, a removed slot or a message. The meeting's recorder follows it.
    struct Change
    {
        enum class Kind { Slot, Removed, Message };
        Kind kind = Kind::Slot;
        QString object;
        QString key; // the slot, or the message's handler
        amf::Value value;
        std::vector<amf::Value> arguments; // of a message
    };
    using Observer = std::function<void(const Change &change)>;
    // One observer at a time; an empty one ends it.
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // Every slot of an object, in the order they were first written.
    std::vector<Slot> slots(const QString &name) const;

    // A message from a client on one of the objects.
    void handle(ClientSession &from, const rtmp::Message &message);
    // The client has gone: it leaves every object.
    void release(ClientSession &session);

    // The server's own side. The object is made when it does not exist; one the
    // server has touched stays when its last subscriber leaves.
    void setSlot(const QString &name, const QString &key, const amf::Value &value, bool persistent = false);
    void removeSlot(const QString &name, const QString &key);
    void sendMessage(const QString &name, const QString &handler, const std::vector<amf::Value> &arguments);

    // The slot's value; undefined when the object or slot does not exist.
    amf::Value slot(const QString &name, const QString &key) const;
    int subscriberCount(const QString &name) const;
    quint32 version(const QString &name) const;

private:
    struct Subscriber
    {
        QPointer<ClientSession> session;
        bool amf3 = true;
    };

    struct Object
    {
        bool persistent = false;
        bool keptByServer = false;
        quint32 version = 0;
        std::vector<Slot> slots; // in the order they were first written
        std::vector<Subscriber> subscribers;

        Slot *find(const QString &key);
        bool set(const QString &key, const amf::Value &value); // false when full
        bool remove(const QString &key);
        Subscriber *subscriber(const ClientSession &session);
    };

    // Events collected for each subscriber while one message is handled.
    using Outbox = std::map<ClientSession *, std::vector<rtmp::SharedObjectEvent>>;

    Object *object(const QString &name, bool persistent, bool create);
    void use(ClientSession &from, bool amf3, const QString &name, bool persistent, Outbox &out);
    void send(const QString &name, const Object &object, Outbox &out) const;
    void dropIfUnused(const QString &name);

    std::map<QString, Object> m_objects;
    std::vector<WriteGuard> m_guards;
    Observer m_observer;
    void notify(Change::Kind kind, const QString &object, const QString &key, const amf::Value &value,
                const std::vector<amf::Value> &arguments = {}) const;
    std::optional<amf::Value> guarded(ClientSession &from, const QString &object, const QString &key,
                                      const amf::Value &value) const;
};

} // namespace service
