// Shared objects between three real clients, two speaking AMF3 and one AMF0:
// what each hears when one of them uses, writes, removes or sends.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// Reduces a message to its event types in the order they came. One comparison then catches a
// missing, an extra and a misplaced event alike.
std::vector<quint8> types(const rtmp::SharedObjectMessage &so)
{
    std::vector<quint8> out;
    for (const auto &e : so.events)
        out.push_back(e.type);
    return out;
}

// Each test gets a fresh fixture, and with it a service process of its own, so what one test
// writes to an object is not there for the next. The service is declared before the peers and is
// therefore destroyed after them.
class SharedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take three
        // joined clients for granted.
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        ASSERT_TRUE(ann.join(service.rtmpPort(), u"Ann"_s));
        ASSERT_TRUE(bea.join(service.rtmpPort(), u"Bea"_s));
        ASSERT_TRUE(cal.join(service.rtmpPort(), u"Cal"_s));
    }

    // Every peer uses the object and gets its first synchronisation.
    void useAll(const QString &name)
    {
        // Taking the first synchronisation here matters as much as asking for it: the next
        // awaitSharedObject of any peer then gives what the test itself set off.
        for (RtmpTestPeer *peer : {&ann, &bea, &cal}) {
            peer->sendSharedObject(name, {RtmpTestPeer::event(Event::Use)});
            ASSERT_TRUE(peer->awaitSharedObject(name));
        }
    }

    ServiceProcess service;
    RtmpTestPeer ann{true};
    RtmpTestPeer bea{true};
    RtmpTestPeer cal{false}; // AMF0
};

TEST_F(SharedObjectTest, UseIsAnsweredWithAcceptClearAndEverySlot)
{
    // Nobody has written to the object yet, so the answer has no Change event after Clear.
    ann.sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::Use)});
    const auto first = ann.awaitSharedObject(u"so"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(types(*first), (std::vector<quint8>{Event::UseSuccess, Event::Clear}));

    // The answer is awaited before anybody else uses the object. The peers have separate
    // connections, so otherwise a late one could be synchronised before both slots were stored.
    ann.sendSharedObject(u"so"_s,
                         {RtmpTestPeer::event(Event::RequestChange, u"n"_s, 5),
                          RtmpTestPeer::event(Event::RequestChange, u"t"_s, u"text"_s)});
    ASSERT_TRUE(ann.awaitSharedObject(u"so"_s));

    // The two slots written above make two Change events, at indexes 2 and 3 behind UseSuccess and
    // Clear. Their expected order, n before t, is both the order of writing and the alphabetical
    // one.
    for (RtmpTestPeer *late : {&bea, &cal}) {
        late->sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::Use)});
        quint8 type = 0;
        const auto sync = late->awaitSharedObject(u"so"_s, &type);
        ASSERT_TRUE(sync);
        // The message type follows the encoding of the receiving connection, not that of Ann, who
        // wrote the slots in AMF3.
        EXPECT_EQ(type, late == &cal ? rtmp::MessageType::SharedObject : rtmp::MessageType::SharedObjectAmf3);
        EXPECT_EQ(types(*sync), (std::vector<quint8>{Event::UseSuccess, Event::Clear, Event::Change, Event::Change}));
        EXPECT_EQ(sync->events[2].changes.at(0).first, u"n"_s);
        EXPECT_EQ(sync->events[2].changes.at(0).second.toNumber(), 5);
        EXPECT_EQ(sync->events[3].changes.at(0).second.toString(), u"text"_s);
    }
}

TEST_F(SharedObjectTest, WriterHearsAcceptedAndTheOthersHearTheValueInTheirEncoding)
{
    useAll(u"so"_s);
    // An array inside an object, so that nested values too must survive being passed on in both
    // encodings; the whole record is compared below.
    const amf::Value record = amf::Value::object({{u"name"_s, u"Ann"_s}, {u"hands"_s, amf::Value::array({1, 2})}});
    ann.sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::RequestChange, u"who"_s, record)});

    // The writer is told only the key that was accepted. The value goes to the other two as a
    // Change.
    const auto own = ann.awaitSharedObject(u"so"_s);
    ASSERT_TRUE(own);
    ASSERT_EQ(types(*own), std::vector<quint8>{Event::Success});
    EXPECT_EQ(own->events[0].keys, std::vector<QString>{u"who"_s});

    quint32 version = 0;
    for (RtmpTestPeer *other : {&bea, &cal}) {
        quint8 type = 0;
        const auto heard = other->awaitSharedObject(u"so"_s, &type);
        ASSERT_TRUE(heard);
        EXPECT_EQ(type, other == &cal ? rtmp::MessageType::SharedObject : rtmp::MessageType::SharedObjectAmf3);
        ASSERT_EQ(types(*heard), std::vector<quint8>{Event::Change});
        EXPECT_EQ(heard->events[0].changes.at(0).first, u"who"_s);
        EXPECT_EQ(heard->events[0].changes.at(0).second, record);
        // One write gives one version: the writer's Success and each Change carry the same number.
        // It is kept to compare with the next write.
        EXPECT_EQ(heard->version, own->version);
        version = heard->version;
    }

    // The AMF0 client writes; the AMF3 ones hear it in AMF3 and the version rises.
    cal.sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::RequestChange, u"who"_s, u"Cal"_s)});
    // Bea has already taken in the Change from Ann's write, so the next message is the one caused
    // by Cal.
    const auto later = bea.awaitSharedObject(u"so"_s);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->events.at(0).changes.at(0).second.toString(), u"Cal"_s);
    // Only a rise is required, not a step of exactly one.
    EXPECT_GT(later->version, version);
}

TEST_F(SharedObjectTest, RemovalsAndMessagesReachEverySubscriberTheSenderIncluded)
{
    useAll(u"so"_s);
    // This puts the slot in place to be removed. Each peer, Bea with her Success included, takes
    // in one message for it, so that the removal is the next thing all three hear.
    bea.sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::RequestChange, u"k"_s, true)});
    for (RtmpTestPeer *peer : {&ann, &bea, &cal})
        ASSERT_TRUE(peer->awaitSharedObject(u"so"_s));

    // The removal and the message are sent separately, and every peer must hear them as two
    // messages in this order.
    ann.sendSharedObject(u"so"_s, {RtmpTestPeer::event(Event::RequestRemove, u"k"_s)});
    rtmp::SharedObjectEvent say;
    say.type = Event::SendMessage;
    say.handler = u"say"_s;
    say.arguments = {u"hi"_s, 7};
    ann.sendSharedObject(u"so"_s, {say});

    for (RtmpTestPeer *peer : {&ann, &bea, &cal}) {
        const auto removed = peer->awaitSharedObject(u"so"_s);
        ASSERT_TRUE(removed);
        // Unlike a write, which its sender hears as Success, a removal comes back to Ann as the
        // same Remove event the others get.
        ASSERT_EQ(types(*removed), std::vector<quint8>{Event::Remove});
        EXPECT_EQ(removed->events[0].keys, std::vector<QString>{u"k"_s});
        const auto message = peer->awaitSharedObject(u"so"_s);
        ASSERT_TRUE(message);
        ASSERT_EQ(types(*message), std::vector<quint8>{Event::SendMessage});
        EXPECT_EQ(message->events[0].handler, u"say"_s);
        ASSERT_EQ(message->events[0].arguments.size(), 2u);
        EXPECT_EQ(message->events[0].arguments[0].toString(), u"hi"_s);
        EXPECT_EQ(message->events[0].arguments[1].toNumber(), 7);
    }
}

TEST_F(SharedObjectTest, UsingWithTheOtherPersistenceIsRefused)
{
    // The last argument asks for a persistent object. Ann's use is answered before Bea's is sent,
    // so the object already exists as persistent when Bea asks for it as not persistent.
    ann.sendSharedObject(u"kept"_s, {RtmpTestPeer::event(Event::Use)}, true);
    const auto accepted = ann.awaitSharedObject(u"kept"_s);
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->persistent);

    bea.sendSharedObject(u"kept"_s, {RtmpTestPeer::event(Event::Use)}, false);
    const auto refused = bea.awaitSharedObject(u"kept"_s);
    ASSERT_TRUE(refused);
    // The refusal is a lone Status event: without UseSuccess and Clear there is no subscription.
    ASSERT_EQ(types(*refused), std::vector<quint8>{Event::Status});
    EXPECT_EQ(refused->events[0].code, u"SharedObject.BadPersistence"_s);
    EXPECT_EQ(refused->events[0].level, u"error"_s);

    // Not subscribed, so a write of the refused client changes nothing for the others.
    bea.sendSharedObject(u"kept"_s, {RtmpTestPeer::event(Event::RequestChange, u"x"_s, 1)});
    // Had Bea's write been taken, Ann would hear a Change for x. What she is expected to hear next
    // is the Success for her own y.
    ann.sendSharedObject(u"kept"_s, {RtmpTestPeer::event(Event::RequestChange, u"y"_s, 2)});
    const auto next = ann.awaitSharedObject(u"kept"_s);
    ASSERT_TRUE(next);
    EXPECT_EQ(types(*next), std::vector<quint8>{Event::Success});
    EXPECT_EQ(next->events[0].keys, std::vector<QString>{u"y"_s});
}

// Gathers the slots of all Change events in a message into one map, whatever their order. Events
// without changes add nothing, and a key that occurs twice keeps its later value.
std::map<QString, amf::Value> changes(const rtmp::SharedObjectMessage &so)
{
    std::map<QString, amf::Value> slots;
    for (const auto &e : so.events) {
        for (const auto &[key, value] : e.changes)
            slots[key] = value;
    }
    return slots;
}

TEST_F(SharedObjectTest, MainObjectOfTheMeetingSaysWhichSessionRunsAndHowItIsSetUp)
{
    // No client has written to this object, so every slot in the first synchronisation was set by
    // the service.
    ann.sendSharedObject(u"pelorin_presentation"_s, {RtmpTestPeer::event(Event::Use)});
    const auto sync = ann.awaitSharedObject(u"pelorin_presentation"_s);
    ASSERT_TRUE(sync);
    std::map<QString, amf::Value> slots = changes(*sync);
    const std::pair<const char16_t *, amf::Value> expected[] = {
        {u"session_id", 1.0},
        {u"session_status_id", 2.0},
        {u"meeting_title", u"Velmora demo meeting"},
        {u"presenter_name", u""},
        {u"end_url", u""},
        {u"meetingAudioMutingState", 1.0},
        {u"ConferenceCallingEnabled", true},
        {u"session_locked", false},
        {u"isAccountFree", false},
        {u"YouTubeSharingOn", false},
        {u"totalWebAttendeeCount", 3.0},
        {u"totalCallerCount", 0.0},
    };
    // The name is looked up with count first, because slots[name] would insert an empty value for
    // a missing slot. Comparing the values as text lets one line serve numbers, strings and
    // booleans.
    for (const auto &[key, value] : expected) {
        const QString name = QString::fromUtf16(key);
        ASSERT_TRUE(slots.count(name)) << name.toStdString();
        EXPECT_EQ(slots[name].toString(), value.toString()) << name.toStdString();
    }

    // The count follows the participants.
    RtmpTestPeer dan;
    // The fixture's three clients gave the count 3, and Dan makes it 4. He only joins and never
    // uses the object, as Bea and Cal never did in this test, so the count follows joining and not
    // subscribing.
    ASSERT_TRUE(dan.join(service.rtmpPort(), u"Dan"_s));
    const auto joined = ann.awaitSharedObject(u"pelorin_presentation"_s);
    ASSERT_TRUE(joined);
    EXPECT_EQ(changes(*joined)[u"totalWebAttendeeCount"_s].toNumber(), 4);
}

} // namespace
