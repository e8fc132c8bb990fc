/*
 * Drives a shared object over a real local connection while a scripted server peer reads what it
 * sends and injects the answers. The fixture connects first and records each sync signal as one
 * batch; use() carries out the opening exchange, and nextSync() hands the batches out in order.
 * Local writes are gathered into one message of change requests, and server events update the
 * local copy and come back as change codes. A test that looks at later batches has to take the
 * opening one first.
 */
#include "platform/rtmp/SharedObject.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"

#include "QtPrinters.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using rtmp::SharedObject;
using rtmp::SharedObjectEvent;
using testing_support::ServerPeer;
using testing_support::waitUntil;
namespace Ev = rtmp::SharedObjectEventType;

namespace rtmp {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of the
// type it prints. A change shows as "x:change" in failure messages.
inline void PrintTo(const SharedObject::Change &c, std::ostream *os)
{
    *os << c.name.toStdString() << ':' << c.code.toStdString();
}
} // namespace rtmp

namespace {

SharedObjectEvent event(quint8 type) { return SharedObjectEvent{type, {}, {}, {}, {}, {}, {}}; }
SharedObjectEvent change(quint8 type, std::vector<std::pair<QString, Value>> pairs)
{
    SharedObjectEvent e = event(type);
    e.changes = std::move(pairs);
    return e;
}
SharedObjectEvent keys(quint8 type, std::vector<QString> names)
{
    SharedObjectEvent e = event(type);
    e.keys = std::move(names);
    return e;
}

class SharedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection.setProxyType(rtmp::Connection::ProxyType::None);
        connection.connectTo(peer.url());
        ASSERT_TRUE(waitUntil([this] { return connection.connected(); }));
        QObject::connect(&so, &SharedObject::sync, &so, [this](const std::vector<SharedObject::Change> &changes) {
            syncs.push_back(changes);
        });
    }

    // Connects the object and answers its use with `events`.
    void use(std::vector<SharedObjectEvent> events, quint32 version = 1)
    {
        ASSERT_TRUE(so.connect());
        // The request is taken from the peer before the answer is injected, so that later
        // expectations don't meet it again.
        const auto sent = peer.expectSharedObject(u"presentation"_s);
        ASSERT_TRUE(sent);
        ASSERT_EQ(sent->events.size(), 1u);
        EXPECT_EQ(sent->events[0].type, Ev::Use);
        peer.injectSharedObject({u"presentation"_s, version, false, std::move(events)});
        // Waits for the first batch without consuming it: the next nextSync() returns this one.
        ASSERT_TRUE(waitUntil([this] { return !syncs.empty(); }));
    }

    // Returns the oldest batch not yet handed out, at once if it is already there. After use()
    // there is one batch and consumed is 0, so the first call gives syncs[0] and the second waits
    // for syncs[1]. On a timeout the result is empty and the position stays.
    std::vector<SharedObject::Change> nextSync()
    {
        const std::size_t before = consumed;
        if (!waitUntil([&] { return syncs.size() > before; }))
            return {};
        return syncs[consumed++];
    }

    // Members are built in this order and destroyed in reverse: the connection needs the
    // scheduler, and the shared object needs the connection.
    device::QtScheduler scheduler;
    rtmp::Connection connection{scheduler};
    ServerPeer peer;
    SharedObject so{connection, u"presentation"_s};
    std::vector<std::vector<SharedObject::Change>> syncs;
    std::size_t consumed = 0;
};

} // namespace

TEST_F(SharedObjectTest, UseIsAnsweredInAnyOfTheKnownOrders)
{
    using Events = std::vector<SharedObjectEvent>;
    const auto values = change(Ev::Change, {{u"session_id"_s, Value(7)}, {u"presenter_name"_s, Value(u"Ann"_s)}});
    const std::vector<std::pair<const char *, Events>> orders = {
        {"use accepted, clear, change", {event(Ev::UseSuccess), event(Ev::Clear), values}},
        {"clear before use accepted", {event(Ev::Clear), event(Ev::UseSuccess), values}},
        {"no clear", {event(Ev::UseSuccess), values}},
    };
    // The clear, which has no property name, is expected first in all three orders, even where the
    // server sent none.
    const std::vector<SharedObject::Change> expected = {
        {{}, u"clear"_s}, {u"session_id"_s, u"change"_s}, {u"presenter_name"_s, u"change"_s}};
    for (const auto &[name, events] : orders) {
        SCOPED_TRACE(name);
        SharedObject other(connection, u"order"_s);
        std::vector<SharedObject::Change> got;
        // Each signal replaces the previous batch, so the comparison below also requires all three
        // changes to arrive in a single sync.
        QObject::connect(&other, &SharedObject::sync, [&](const auto &changes) { got = changes; });
        ASSERT_TRUE(other.connect());
        ASSERT_TRUE(peer.expectSharedObject(u"order"_s));
        peer.injectSharedObject({u"order"_s, 3, false, events}, rtmp::MessageType::SharedObject);
        ASSERT_TRUE(waitUntil([&] { return !got.empty(); }));
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(other.isConnected());
        EXPECT_EQ(other.property(u"session_id"_s), Value(7));
        EXPECT_EQ(other.data().size(), 2);
        // The next round uses the same name, so the release has to be sent and taken from the peer
        // here, or it would be mistaken for that round's use.
        other.close();
        const auto release = peer.expectSharedObject(u"order"_s);
        ASSERT_TRUE(release);
        EXPECT_EQ(release->events.at(0).type, Ev::Release);
    }
}

TEST_F(SharedObjectTest, WritesOfOneTurnGoAsOneMessageWithOneEventPerKey)
{
    use({event(Ev::UseSuccess), event(Ev::Clear)}, 5);
    nextSync();
    so.setProperty(u"a"_s, Value(1));
    so.setProperty(u"b"_s, Value(u"two"_s));
    // Overwrites the first write to this key before anything is sent. The key keeps its first
    // place but takes the new value, so the message holds a = 3, then b.
    so.setProperty(u"a"_s, Value(3));
    EXPECT_EQ(so.property(u"a"_s), Value(3)); // the local copy changes at once

    const auto sent = peer.expectSharedObject(u"presentation"_s);
    ASSERT_TRUE(sent);
    // A write carries the version last heard from the server, here the 5 given to use().
    EXPECT_EQ(sent->version, 5u);
    ASSERT_EQ(sent->events.size(), 2u);
    EXPECT_EQ(sent->events[0].type, Ev::RequestChange);
    EXPECT_EQ(sent->events[0].changes, (std::vector<std::pair<QString, Value>>{{u"a"_s, Value(3)}}));
    EXPECT_EQ(sent->events[1].changes, (std::vector<std::pair<QString, Value>>{{u"b"_s, Value(u"two"_s)}}));
    // The overwritten value 1 must not follow in a message of its own.
    EXPECT_TRUE(peer.expectNothing(100));

    // The same value again, and a forced re-send, each go out.
    so.setProperty(u"b"_s, Value(u"two"_s));
    ASSERT_TRUE(peer.expectSharedObject(u"presentation"_s));
    // Sends the current value, 3, again without a new one being given.
    so.setDirty(u"a"_s);
    const auto dirty = peer.expectSharedObject(u"presentation"_s);
    ASSERT_TRUE(dirty);
    EXPECT_EQ(dirty->events.at(0).changes.at(0), (std::pair<QString, Value>{u"a"_s, Value(3)}));
}

TEST_F(SharedObjectTest, ServerAnswersBecomeChangeCodes)
{
    use({event(Ev::UseSuccess), event(Ev::Clear), change(Ev::Change, {{u"gone"_s, Value(1)}, {u"x"_s, Value(0)}})});
    nextSync();
    so.setProperty(u"mine"_s, Value(u"kept"_s));
    so.setProperty(u"refused"_s, Value(u"wanted"_s));
    // Both writes must be on their way before the answer, because the codes below depend on which
    // keys are waiting for one.
    ASSERT_TRUE(peer.expectSharedObject(u"presentation"_s));

    // Version 9 after 1: gaps are normal.
    peer.injectSharedObject({u"presentation"_s,
                             9,
                             false,
                             {keys(Ev::Success, {u"mine"_s}),
                              change(Ev::Change, {{u"refused"_s, Value(u"server"_s)}}),
                              change(Ev::Change, {{u"x"_s, Value(2)}}),
                              keys(Ev::Remove, {u"gone"_s}),
                              event(0x63)}});
    // A key's code depends on its pending write: "refused" has one and gets a different value from
    // the server, so it is a reject, while "x" has none and is a plain change. The event of type
    // 0x63 is unknown; it adds no entry and does not spoil the others.
    const std::vector<SharedObject::Change> expected = {
        {u"mine"_s, u"success"_s}, {u"refused"_s, u"reject"_s}, {u"x"_s, u"change"_s}, {u"gone"_s, u"delete"_s}};
    EXPECT_EQ(nextSync(), expected);
    EXPECT_EQ(so.property(u"mine"_s), Value(u"kept"_s));
    EXPECT_EQ(so.property(u"refused"_s), Value(u"server"_s));
    EXPECT_EQ(so.property(u"x"_s), Value(2));
    EXPECT_TRUE(so.property(u"gone"_s).isUndefined());

    peer.injectSharedObject({u"presentation"_s, 10, false, {event(Ev::Clear)}});
    EXPECT_EQ(nextSync(), (std::vector<SharedObject::Change>{{{}, u"clear"_s}}));
    EXPECT_EQ(so.data().size(), 0);

    so.setProperty(u"after"_s, Value(true));
    const auto sent = peer.expectSharedObject(u"presentation"_s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->version, 10u);
}

TEST_F(SharedObjectTest, MessagesBothWays)
{
    rtmp::ClientMethods client;
    std::vector<Value> started;
    client.on(u"vidConfStartPublish"_s, &so, [&](const std::vector<Value> &args) {
        started = args;
        return Value();
    });
    so.setClient(&so, &client);
    use({event(Ev::UseSuccess)});

    SharedObjectEvent message = event(Ev::SendMessage);
    message.handler = u"vidConfStartPublish"_s;
    message.arguments = {Value::object({{u"id"_s, Value(4)}})};
    SharedObjectEvent unknown = event(Ev::SendMessage);
    unknown.handler = u"nobodyListens"_s;
    // The message nobody handles comes first, so the second one arriving shows that it does not
    // stop the rest.
    peer.injectSharedObject({u"presentation"_s, 2, false, {unknown, message}});
    ASSERT_TRUE(waitUntil([&] { return !started.empty(); }));
    EXPECT_EQ(started.at(0)[u"id"], Value(4));

    so.send(u"say"_s, {Value(u"hi"_s), Value(7)});
    const auto sent = peer.expectSharedObject(u"presentation"_s);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->events.size(), 1u);
    EXPECT_EQ(sent->events[0].handler, u"say"_s);
    EXPECT_EQ(sent->events[0].arguments, (std::vector<Value>{Value(u"hi"_s), Value(7)}));
    // Looks at the raw bytes because the decoded form no longer shows the zero byte in front of
    // the body. The search runs from the end to find the message just sent, not the earlier use.
    const auto raw = std::find_if(peer.received().rbegin(), peer.received().rend(), [](const rtmp::Message &m) {
        return m.type == rtmp::MessageType::SharedObjectAmf3;
    });
    ASSERT_NE(raw, peer.received().rend());
    EXPECT_EQ(raw->payload.at(0), '\0');
}

TEST_F(SharedObjectTest, StatusEventsAndUseBeforeConnecting)
{
    QString code;
    QObject::connect(&so, &SharedObject::status, [&](const QString &c, const QString &) { code = c; });
    use({event(Ev::UseSuccess)});
    SharedObjectEvent status = event(Ev::Status);
    status.code = u"SharedObject.BadPersistence"_s;
    status.level = u"error"_s;
    peer.injectSharedObject({u"presentation"_s, 2, false, {status}});
    ASSERT_TRUE(waitUntil([&] { return !code.isEmpty(); }));
    EXPECT_EQ(code, u"SharedObject.BadPersistence"_s);

    connection.close();
    // Closing the connection also ends the object's use, and a new connect() is refused with false
    // instead of being kept for later.
    EXPECT_FALSE(so.isConnected());
    EXPECT_FALSE(so.connect());
}
