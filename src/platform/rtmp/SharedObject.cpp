/*
 * Keeps a local copy of the slots in step with the server. connect() registers the object and
 * sends a use event; until then, writes change only the local copy. Later writes and calls collect
 * in m_queue, and a queued signal makes flush() send them as one message. receive() applies the
 * server's events to m_data and matches them with m_unconfirmed to tell answers to our writes from
 * changes by others. close() and connectionLost() both end the subscription and drop whatever is
 * still queued.
 */
#include "platform/rtmp/SharedObject.h"

#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Logging.h"

using namespace Qt::StringLiterals;

namespace rtmp {

namespace Code {
const QString Success = u"success"_s;
const QString Reject = u"reject"_s;
const QString Change = u"change"_s;
const QString Delete = u"delete"_s;
const QString Clear = u"clear"_s;
} // namespace Code

SharedObject::SharedObject(Connection &connection, const QString &name, bool persistent, QObject *parent)
    : QObject(parent), m_connection(&connection), m_name(name), m_persistent(persistent)
{
    // The queued connection delays flush() until control returns to the event loop; a direct one
    // would send each write separately.
    QObject::connect(this, &SharedObject::flushRequested, this, &SharedObject::flush, Qt::QueuedConnection);
}

SharedObject::~SharedObject() { close(); }

// The client is a plain pointer, used only while the context exists, so it must stay valid at
// least as long as the context.
void SharedObject::setClient(QObject *context, ClientObject *client)
{
    m_clientContext = context;
    m_client = client;
}

bool SharedObject::connect()
{
    if (!m_connection || !m_connection->connected()) {
        qCWarning(lcRtmp) << "shared object" << m_name << "cannot be used before the connection is up";
        return false;
    }
    // Registered before the use event is sent, so the object is already known when the answer
    // arrives.
    m_connection->registerSharedObject(this);
    m_subscribed = true;
    // m_version is not reset on close or loss, so a repeated connect() announces the last version
    // seen.
    SharedObjectMessage use{m_name, m_version, m_persistent, {}};
    use.events.push_back(SharedObjectEvent{SharedObjectEventType::Use, {}, {}, {}, {}, {}, {}});
    m_connection->sendMessage(encodeSharedObject(use));
    return true;
}

// Does nothing without a subscription, so a second call, or the destructor after an explicit
// close, sends no second release. The slots in m_data stay readable.
void SharedObject::close()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    m_connected = false;
    m_queue.clear();
    m_unconfirmed.clear();
    if (!m_connection)
        return;
    if (m_connection->connected()) {
        SharedObjectMessage release{m_name, m_version, m_persistent, {}};
        release.events.push_back(SharedObjectEvent{SharedObjectEventType::Release, {}, {}, {}, {}, {}, {}});
        m_connection->sendMessage(encodeSharedObject(release));
    }
    m_connection->unregisterSharedObject(this);
}

// Unlike close(), this sends no release and does not unregister.
void SharedObject::connectionLost()
{
    m_subscribed = false;
    m_connected = false;
    m_queue.clear();
    m_unconfirmed.clear();
}

void SharedObject::setProperty(const QString &name, const amf::Value &value)
{
    if (value.isUndefined()) {
        m_data.remove(name);
        queue(SharedObjectEvent{SharedObjectEventType::RequestRemove, {}, {name}, {}, {}, {}, {}});
        return;
    }
    m_data.set(name, value);
    // The mark decides how receive() reports the key: a Success event confirms the write, while a
    // Change event means the server kept another value.
    m_unconfirmed.insert(name);
    // One request-change event per key: a later write in the same turn replaces the value.
    for (SharedObjectEvent &event : m_queue) {
        if (event.type == SharedObjectEventType::RequestChange && event.changes.front().first == name) {
            event.changes.front().second = value;
            return;
        }
    }
    SharedObjectEvent event{SharedObjectEventType::RequestChange, {}, {}, {}, {}, {}, {}};
    event.changes.emplace_back(name, value);
    queue(std::move(event));
}

void SharedObject::setDirty(const QString &name)
{
    // An unknown name is ignored; a known one takes the same path as a fresh write.
    if (m_data.contains(name))
        setProperty(name, m_data[name]);
}

void SharedObject::send(const QString &handler, std::vector<amf::Value> arguments)
{
    SharedObjectEvent event{SharedObjectEventType::SendMessage, {}, {}, handler, std::move(arguments), {}, {}};
    queue(std::move(event));
}

void SharedObject::queue(SharedObjectEvent event)
{
    // Checked here for writes, removals and calls alike. What is refused is not kept for a later
    // connect().
    if (!m_subscribed) {
        qCWarning(lcRtmp) << "shared object" << m_name << "is not connected; the change stays local";
        return;
    }
    m_queue.push_back(std::move(event));
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    // A zero-time post, so that every write of this turn goes in one message.
    Q_EMIT flushRequested(QPrivateSignal());
}

void SharedObject::flush()
{
    // Reset before anything else, even when there is nothing to send; otherwise queue() would post
    // no further flush.
    m_flushPosted = false;
    if (m_queue.empty() || !m_subscribed || !m_connection)
        return;
    // Taking the queue out first means that events added during sendMessage() go into the next
    // message.
    SharedObjectMessage message{m_name, m_version, m_persistent, std::exchange(m_queue, {})};
    m_connection->sendMessage(encodeSharedObject(message));
}

void SharedObject::receive(SharedObjectMessage &&message)
{
    if (!m_subscribed)
        return;
    // Servers raise versions for more than writes; gaps are normal.
    m_version = message.version;
    std::vector<Change> changes;
    bool cleared = false;
    // Client handlers and status slots run inside this loop and may delete the object.
    QPointer<SharedObject> alive(this);
    for (SharedObjectEvent &event : message.events) {
        switch (event.type) {
        case SharedObjectEventType::UseSuccess:
        case SharedObjectEventType::Clear:
            // Use accepted and clear come in either order, or one without the
            // other; both mean the server's full state follows.
            if (event.type == SharedObjectEventType::UseSuccess)
                m_connected = true;
            // Use accepted and clear in one message wipe the slots once and give one "clear"
            // entry. The flag lasts for this message only.
            if (!cleared) {
                cleared = true;
                m_data = amf::Value::object();
                changes.push_back({{}, Code::Clear});
            }
            break;
        case SharedObjectEventType::Change:
            for (auto &[key, value] : event.changes) {
                // Removing the mark makes one write count once. If we wrote 5 and the server sends
                // 3, the entry is "reject"; a following 4 is "change".
                const bool ours = m_unconfirmed.remove(key);
                m_data.set(key, std::move(value));
                changes.push_back({key, ours ? Code::Reject : Code::Change});
            }
            break;
        case SharedObjectEventType::Success:
            // Only the key comes back: the slot keeps the value we wrote.
            for (const QString &key : event.keys) {
                m_unconfirmed.remove(key);
                changes.push_back({key, Code::Success});
            }
            break;
        case SharedObjectEventType::Remove:
            for (const QString &key : event.keys) {
                m_unconfirmed.remove(key);
                m_data.remove(key);
                changes.push_back({key, Code::Delete});
            }
            break;
        case SharedObjectEventType::SendMessage: {
            std::optional<amf::Value> handled;
            // The handler already sees slots changed by earlier events of this message, although
            // sync() has not been emitted for them.
            if (m_client && m_clientContext)
                handled = m_client->invoke(event.handler, event.arguments);
            // No member may be touched once the object is gone, so the collected changes are
            // dropped without a sync().
            if (!alive)
                return;
            if (!handled)
                qCWarning(lcRtmp) << "shared object" << m_name << "has no handler for" << event.handler;
            break;
        }
        case SharedObjectEventType::Status:
            Q_EMIT status(event.code, event.level);
            if (!alive)
                return;
            break;
        default:
            break;
        }
    }
    // Emitted last, since nothing after it needs the object. A message with only calls or status
    // events gives no sync().
    if (!changes.empty())
        Q_EMIT sync(changes);
}

} // namespace rtmp
