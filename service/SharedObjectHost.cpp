/*
 * Keeps the slots and subscribers of named objects and turns each client message or server call
 * into events for the sessions concerned. A client has to use an object before its writes count; a
 * write then passes the guards, changes the slot, raises the version, reaches the observer and is
 * queued in an Outbox. Server calls go the same way without the guards. The queued events leave
 * last, as one encoded message for each session.
 */
#include "SharedObjectHost.h"

#include "ClientSession.h"
#include "ServiceLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;
namespace Event = rtmp::SharedObjectEventType;

namespace service {
namespace {

rtmp::SharedObjectEvent event(quint8 type)
{
    rtmp::SharedObjectEvent e;
    e.type = type;
    return e;
}

rtmp::SharedObjectEvent change(const QString &key, const amf::Value &value)
{
    rtmp::SharedObjectEvent e = event(Event::Change);
    e.changes.emplace_back(key, value);
    return e;
}

rtmp::SharedObjectEvent keyed(quint8 type, const QString &key)
{
    rtmp::SharedObjectEvent e = event(type);
    e.keys.push_back(key);
    return e;
}

} // namespace

// The result points into the slots vector, so it holds only until a slot is added or removed.
SharedObjectHost::Slot *SharedObjectHost::Object::find(const QString &key)
{
    const auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot &s) { return s.key == key; });
    return it == slots.end() ? nullptr : &*it;
}

// Overwriting keeps the slot's place and works even in a full object; only a new key counts
// against the limit. With 4096 slots, a write to one of them returns true and a write to a 4097th
// key returns false.
bool SharedObjectHost::Object::set(const QString &key, const amf::Value &value)
{
    if (Slot *slot = find(key)) {
        slot->value = value;
        return true;
    }
    if (slots.size() >= size_t(kMaxSlots))
        return false;
    slots.push_back({key, value});
    return true;
}

bool SharedObjectHost::Object::remove(const QString &key)
{
    const auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot &s) { return s.key == key; });
    if (it == slots.end())
        return false;
    slots.erase(it);
    return true;
}

// A subscriber whose session has been destroyed holds a null pointer, so it matches no living
// session.
SharedObjectHost::Subscriber *SharedObjectHost::Object::subscriber(const ClientSession &session)
{
    const auto it = std::find_if(
        subscribers.begin(), subscribers.end(), [&](const Subscriber &s) { return s.session == &session; });
    return it == subscribers.end() ? nullptr : &*it;
}

// The persistent flag counts only when the object is made here; an existing object keeps its own,
// and use() compares the two. Null means the object is missing and was not to be made, or that 256
// objects exist already. The pointer stays valid while other objects are added, because a map does
// not move its elements.
SharedObjectHost::Object *SharedObjectHost::object(const QString &name, bool persistent, bool create)
{
    const auto it = m_objects.find(name);
    if (it != m_objects.end())
        return &it->second;
    if (!create || m_objects.size() >= size_t(kMaxObjects))
        return nullptr;
    Object &made = m_objects[name];
    made.persistent = persistent;
    return &made;
}

void SharedObjectHost::handle(ClientSession &from, const rtmp::Message &message)
{
    QString error;
    const auto so = rtmp::decodeSharedObject(message, &error);
    if (!so) {
        qCInfo(lcServiceRtmp) << from.peerName() << "sent an unreadable shared-object message:" << error;
        return;
    }
    const bool amf3 = message.type == rtmp::MessageType::SharedObjectAmf3;
    // Answers wait here until all events are handled, so they carry the final version: two
    // accepted changes on an object at version 5 reach each subscriber in one message with version
    // 7.
    Outbox out;
    bool released = false;
    // What a writer whose write was refused hears: the slot as it stands.
    const auto standing = [](Object &obj, const QString &key) {
        const Slot *current = obj.find(key);
        return current ? change(key, current->value) : keyed(Event::Remove, key);
    };

    for (const rtmp::SharedObjectEvent &e : so->events) {
        if (e.type == Event::Use) {
            use(from, amf3, so->name, so->persistent, out);
            continue;
        }
        // Looked up again for each event, because an earlier one in the same message may have
        // changed the answer: a change after a use is taken, a change after a release is not.
        Object *obj = object(so->name, false, false);
        Subscriber *self = obj ? obj->subscriber(from) : nullptr;
        if (!self) {
            qCInfo(lcServiceRtmp) << from.peerName() << "wrote to" << so->name << "without using it";
            continue;
        }
        // Later answers follow the encoding of the client's latest message, not that of its first
        // use.
        self->amf3 = amf3;
        switch (e.type) {
        case Event::Release:
            // The pointer is turned into an index to get an iterator for erase. It is stale from
            // here on, so nothing after this may touch it.
            obj->subscribers.erase(obj->subscribers.begin() + (self - obj->subscribers.data()));
            released = true;
            break;
        case Event::RequestChange:
            for (const auto &[key, written] : e.changes) {
                // From here on the guards' value counts, not the written one: it is what gets
                // stored, observed and announced.
                const std::optional<amf::Value> kept = guarded(from, so->name, key, written);
                if (!kept) {
                    out[&from].push_back(standing(*obj, key));
                    continue;
                }
                const amf::Value &value = *kept;
                if (!obj->set(key, value)) {
                    qCWarning(lcServiceRtmp) << so->name << "is full; dropped the write of" << key;
                    continue;
                }
                // Only a write that was stored raises the version; a refused one or one to a full
                // object leaves it alone.
                ++obj->version;
                notify(Change::Kind::Slot, so->name, key, value);
                // If a client writes 5 and the guards keep 5, it hears a success; if they keep 3,
                // it hears a change to 3. The other subscribers hear the kept value in both cases.
                const bool asWritten = value == written;
                for (const Subscriber &s : obj->subscribers) {
                    if (s.session == &from)
                        out[s.session].push_back(asWritten ? keyed(Event::Success, key) : change(key, value));
                    else if (s.session)
                        out[s.session].push_back(change(key, value));
                }
            }
            break;
        case Event::RequestRemove:
            for (const QString &key : e.keys) {
                // Removing a slot that does not exist asks no guard, raises no version and gets no
                // answer.
                if (!obj->find(key))
                    continue;
                // A removal is a write of nothing, and asks the same guards.
                const std::optional<amf::Value> kept = guarded(from, so->name, key, amf::Value());
                // A guard can stop a removal by refusing it or by returning a value. Such a value
                // is not stored; the writer just gets the slot back as it stands.
                if (!kept || !kept->isUndefined()) {
                    out[&from].push_back(standing(*obj, key));
                    continue;
                }
                obj->remove(key);
                ++obj->version;
                notify(Change::Kind::Removed, so->name, key, {});
                for (const Subscriber &s : obj->subscribers) {
                    if (s.session)
                        out[s.session].push_back(keyed(Event::Remove, key));
                }
            }
            break;
        case Event::SendMessage:
            // Messages pass no guard and change neither slots nor version; the event is forwarded
            // as it came.
            notify(Change::Kind::Message, so->name, e.handler, {}, e.arguments);
            for (const Subscriber &s : obj->subscribers) {
                if (s.session)
                    out[s.session].push_back(e);
            }
            break;
        default:
            break; // events only a server sends
        }
    }

    // There may be no object at all here, when its use was refused for the limit or nobody has
    // used it. Then nothing is queued that could be sent.
    if (const Object *obj = object(so->name, false, false))
        send(so->name, *obj, out);
    // Dropping waits until after the send, which still reads the object's version and subscribers.
    if (released)
        dropIfUnused(so->name);
}

void SharedObjectHost::use(ClientSession &from, bool amf3, const QString &name, bool persistent, Outbox &out)
{
    Object *obj = object(name, persistent, true);
    if (!obj) {
        qCWarning(lcServiceRtmp) << from.peerName() << "cannot use" << name << ": too many shared objects";
        return;
    }
    // A client that asks for the other kind of persistence gets an error status and is not
    // subscribed, so its later writes are ignored.
    if (obj->persistent != persistent) {
        rtmp::SharedObjectEvent status = event(Event::Status);
        status.code = u"SharedObject.BadPersistence"_s;
        status.level = u"error"_s;
        out[&from].push_back(status);
        return;
    }
    // A repeated use only updates the encoding. A second entry would bring the client every event
    // twice.
    if (Subscriber *self = obj->subscriber(from))
        self->amf3 = amf3;
    else
        obj->subscribers.push_back({&from, amf3});
    // The clear makes the client forget its old copy, so the changes after it are the whole state:
    // an object with three slots gives five events.
    std::vector<rtmp::SharedObjectEvent> &events = out[&from];
    events.push_back(event(Event::UseSuccess));
    events.push_back(event(Event::Clear));
    for (const Slot &slot : obj->slots)
        events.push_back(change(slot.key, slot.value));
}

// The events are moved out of the Outbox, so it can be sent only once.
void SharedObjectHost::send(const QString &name, const Object &obj, Outbox &out) const
{
    for (auto &[session, events] : out) {
        if (events.empty())
            continue;
        const auto it = std::find_if(obj.subscribers.begin(),
                                     obj.subscribers.end(),
                                     [session = session](const Subscriber &s) { return s.session == session; });
        // A refused use has no subscriber: it hears in the encoding of a fresh client.
        const bool amf3 = it != obj.subscribers.end() ? it->amf3 : session->usesAmf3();
        rtmp::SharedObjectMessage message{name, obj.version, obj.persistent, std::move(events)};
        session->send(rtmp::encodeSharedObject(message, amf3));
    }
}

void SharedObjectHost::release(ClientSession &session)
{
    // Names are gathered first and objects dropped afterwards, since erasing from the map inside
    // the loop would invalidate its iterator. Entries whose session has already been destroyed are
    // cleared on the way.
    std::vector<QString> left;
    for (auto &[name, obj] : m_objects) {
        std::erase_if(obj.subscribers, [&](const Subscriber &s) { return !s.session || s.session == &session; });
        left.push_back(name);
    }
    for (const QString &name : left)
        dropIfUnused(name);
}

void SharedObjectHost::dropIfUnused(const QString &name)
{
    const auto it = m_objects.find(name);
    // An object goes only when nobody subscribes to it, it is not persistent and the server has
    // not set a slot in it.
    if (it != m_objects.end() && it->second.subscribers.empty() && !it->second.persistent && !it->second.keptByServer)
        m_objects.erase(it);
}

std::optional<amf::Value> SharedObjectHost::guarded(ClientSession &from, const QString &object, const QString &key,
                                                    const amf::Value &value) const
{
    // Starts with the written value, so without guards a write is kept unchanged. If the first
    // guard turns 10 into 7, the second sees 7; the first refusal ends the chain.
    std::optional<amf::Value> kept = value;
    for (const WriteGuard &guard : m_guards) {
        kept = guard(from, object, key, *kept);
        if (!kept)
            break;
    }
    return kept;
}

void SharedObjectHost::setSlot(const QString &name, const QString &key, const amf::Value &value, bool persistent)
{
    Object *obj = object(name, persistent, true);
    // At either limit the call ends without a trace: no version, no observer, no event.
    if (!obj || !obj->set(key, value))
        return;
    // From now on the object outlives its last subscriber, so clients that come later still find
    // the slot.
    obj->keptByServer = true;
    ++obj->version;
    notify(Change::Kind::Slot, name, key, value);
    Outbox out;
    for (const Subscriber &s : obj->subscribers) {
        if (s.session)
            out[s.session].push_back(change(key, value));
    }
    send(name, *obj, out);
}

void SharedObjectHost::removeSlot(const QString &name, const QString &key)
{
    // Neither makes an object nor marks it as kept by the server.
    Object *obj = object(name, false, false);
    if (!obj || !obj->remove(key))
        return;
    ++obj->version;
    notify(Change::Kind::Removed, name, key, {});
    Outbox out;
    for (const Subscriber &s : obj->subscribers) {
        if (s.session)
            out[s.session].push_back(keyed(Event::Remove, key));
    }
    send(name, *obj, out);
}

void SharedObjectHost::sendMessage(const QString &name, const QString &handler,
                                   const std::vector<amf::Value> &arguments)
{
    Object *obj = object(name, false, false);
    // The observer hears the message even when the object does not exist and there is nobody to
    // send it to.
    notify(Change::Kind::Message, name, handler, {}, arguments);
    if (!obj)
        return;
    rtmp::SharedObjectEvent e = event(Event::SendMessage);
    e.handler = handler;
    e.arguments = arguments;
    Outbox out;
    for (const Subscriber &s : obj->subscribers) {
        if (s.session)
            out[s.session].push_back(e);
    }
    send(name, *obj, out);
}

amf::Value SharedObjectHost::slot(const QString &name, const QString &key) const
{
    const auto it = m_objects.find(name);
    if (it == m_objects.end())
        return {};
    for (const Slot &s : it->second.slots) {
        if (s.key == key)
            return s.value;
    }
    return {};
}

// Returns a copy, so the caller may change the object while walking through the result.
std::vector<SharedObjectHost::Slot> SharedObjectHost::slots(const QString &name) const
{
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? std::vector<Slot>{} : it->second.slots;
}

// The observer runs at once, before the change's events are sent and while callers hold pointers
// into the object.
void SharedObjectHost::notify(Change::Kind kind, const QString &object, const QString &key, const amf::Value &value,
                              const std::vector<amf::Value> &arguments) const
{
    if (m_observer)
        m_observer(Change{kind, object, key, value, arguments});
}

int SharedObjectHost::subscriberCount(const QString &name) const
{
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? 0 : int(it->second.subscribers.size());
}

// Zero stands both for a missing object and for one that has not changed yet.
quint32 SharedObjectHost::version(const QString &name) const
{
    const auto it = m_objects.find(name);
    return it == m_objects.end() ? 0 : it->second.version;
}

} // namespace service
