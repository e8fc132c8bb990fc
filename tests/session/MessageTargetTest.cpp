/*
 * Tests the event bus on which listeners register a handler for a type under an owner object, and
 * which delivers in the order of registration. The middle tests change the bus from inside a
 * running handler: dispatching, adding, removing, destroying owners and destroying the bus. The
 * last fixture checks that meeting events also reach the host, after the handlers, when the ve
 * parameter is set.
 */
#include "session/MessageTarget.h"
#include "SessionFixture.h"
#include "session/Constants.h"
#include "session/MeetingEvent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::EndOfMeetingEvent;
using session::MeetingEvent;
using session::MessageTarget;

namespace {

// Listener owners that write what they heard into one shared trace.
struct Bench
{
    // Declared first and so destroyed last: the owners go while the bus still stands.
    MessageTarget bus;
    QStringList trace;
    std::vector<std::unique_ptr<QObject>> owners;

    QObject *owner()
    {
        // The objects live on the heap, so the pointers handed out stay valid when the vector
        // grows.
        owners.push_back(std::make_unique<QObject>());
        return owners.back().get();
    }
    void hear(QStringView type, QObject *owner, const QString &name)
    {
        // The handler holds this, so a Bench has to stay where it is once something listens.
        bus.listen(type, owner, [this, name](const BusEvent &e) { trace << name + u':' + e.type(); });
    }
    void send(QStringView type) { bus.dispatchEvent(MeetingEvent(type)); }
};

TEST(MessageTarget, DeliversInRegistrationOrderOnlyToItsType)
{
    Bench b;
    QObject *a = b.owner();
    QObject *c = b.owner();
    b.hear(MeetingEvent::ON_RECORDING_SEEK, c, u"hundred"_s); // asked for priority 100 first
    b.hear(MeetingEvent::ON_RECORDING_SEEK, a, u"tenThousand"_s);
    b.hear(MeetingEvent::CONNECT, a, u"connect"_s);
    b.send(MeetingEvent::ON_RECORDING_SEEK);
    EXPECT_EQ(b.trace, (QStringList{u"hundred:onRecordingSeek"_s, u"tenThousand:onRecordingSeek"_s}));
    EXPECT_TRUE(b.bus.dispatchEvent(MeetingEvent(u"nobodyListens"))); // dropped, still true
}

TEST(MessageTarget, RegisteringTwiceKeepsOneRegistrationAndItsPlace)
{
    Bench b;
    QObject *first = b.owner();
    QObject *second = b.owner();
    b.hear(MeetingEvent::CONNECT, first, u"old"_s);
    b.hear(MeetingEvent::CONNECT, second, u"second"_s);
    // The same owner and type again: the handler is replaced in place, so "new" is heard ahead of
    // "second" and "old" is not heard.
    b.hear(MeetingEvent::CONNECT, first, u"new"_s);
    b.send(MeetingEvent::CONNECT);
    EXPECT_EQ(b.trace, (QStringList{u"new:CONNECT"_s, u"second:CONNECT"_s}));
}

TEST(MessageTarget, HoldsListenersWeaklyAndDropsThoseWhoseOwnerHasGone)
{
    Bench b;
    auto gone = std::make_unique<QObject>();
    b.hear(MeetingEvent::CONNECT, gone.get(), u"gone"_s);
    EXPECT_TRUE(b.bus.hasEventListener(MeetingEvent::CONNECT));
    QPointer<QObject> watch = gone.get();
    gone.reset();
    // Confirms that the owner has really gone before the bus is asked about it.
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(b.bus.hasEventListener(MeetingEvent::CONNECT));
    b.send(MeetingEvent::CONNECT);
    EXPECT_TRUE(b.trace.isEmpty());
}

TEST(MessageTarget, UnlistenRemovesOneTypeOrEverything)
{
    Bench b;
    QObject *o = b.owner();
    b.hear(MeetingEvent::CONNECT, o, u"o"_s);
    b.hear(MeetingEvent::SYNC, o, u"o"_s);
    b.hear(MeetingEvent::DISCONNECT, o, u"o"_s);
    b.bus.unlisten(MeetingEvent::CONNECT, o);
    b.bus.unlisten(MeetingEvent::CONNECT, o); // none left: nothing happens
    b.send(MeetingEvent::CONNECT);
    b.send(MeetingEvent::SYNC);
    // Until here SYNC was still registered and was heard once; after this neither SYNC nor
    // DISCONNECT reaches the owner.
    b.bus.unlistenAll(o);
    b.send(MeetingEvent::SYNC);
    b.send(MeetingEvent::DISCONNECT);
    EXPECT_EQ(b.trace, QStringList{u"o:SYNC"_s});
}

// The four things a handler may do in the middle of a dispatch.
TEST(MessageTarget, AHandlerMayDispatchWhileDelivering)
{
    Bench b;
    QObject *o = b.owner();
    b.bus.listen(MeetingEvent::CONNECT, o, [&](const BusEvent &) {
        b.trace << u"outer"_s;
        // The nested dispatch runs to its end before this returns, so "inner" stands between the
        // two outer entries.
        b.send(MeetingEvent::SYNC);
        b.trace << u"outer done"_s;
    });
    b.hear(MeetingEvent::SYNC, o, u"inner"_s);
    b.send(MeetingEvent::CONNECT);
    EXPECT_EQ(b.trace, (QStringList{u"outer"_s, u"inner:SYNC"_s, u"outer done"_s}));
}

TEST(MessageTarget, AListenerAddedDuringADispatchHearsTheNextEvent)
{
    Bench b;
    QObject *o = b.owner();
    QObject *late = b.owner();
    b.bus.listen(MeetingEvent::CONNECT, o, [&](const BusEvent &) {
        b.trace << u"first"_s;
        b.hear(MeetingEvent::CONNECT, late, u"late"_s);
        // re-registering itself while running must not disturb the call in progress
        b.bus.listen(MeetingEvent::CONNECT, o, [&](const BusEvent &) { b.trace << u"first again"_s; });
    });
    b.send(MeetingEvent::CONNECT);
    // The late listener is registered by now, but it was not when this dispatch began.
    EXPECT_EQ(b.trace, QStringList{u"first"_s});
    b.send(MeetingEvent::CONNECT);
    // The replaced handler kept the first place, so it comes ahead of the late one.
    EXPECT_EQ(b.trace, (QStringList{u"first"_s, u"first again"_s, u"late:CONNECT"_s}));
}

TEST(MessageTarget, AListenerRemovedDuringADispatchIsNotCalled)
{
    Bench b;
    QObject *remover = b.owner();
    QObject *victim = b.owner();
    // The remover has to register before the victim; the other way round the victim would have
    // been called already.
    b.bus.listen(MeetingEvent::CONNECT, remover, [&](const BusEvent &) {
        b.trace << u"remover"_s;
        b.bus.unlisten(MeetingEvent::CONNECT, victim);
    });
    b.hear(MeetingEvent::CONNECT, victim, u"victim"_s);
    b.send(MeetingEvent::CONNECT);
    EXPECT_EQ(b.trace, QStringList{u"remover"_s});
}

TEST(MessageTarget, AnOwnerDestroyedDuringADispatchIsSkipped)
{
    Bench b;
    QObject *killer = b.owner();
    auto victim = std::make_unique<QObject>();
    auto self = std::make_unique<QObject>();
    QObject *after = b.owner();
    b.bus.listen(MeetingEvent::CONNECT, killer, [&](const BusEvent &) {
        b.trace << u"killer"_s;
        // The victim is registered but its turn has not come, so the bus has to notice in
        // mid-dispatch that the owner has gone.
        victim.reset();
    });
    b.hear(MeetingEvent::CONNECT, victim.get(), u"victim"_s);
    // an owner that destroys itself from its own handler, and the call goes on safely
    b.bus.listen(MeetingEvent::CONNECT, self.get(), [&](const BusEvent &) {
        // The next line still uses the handler's captures, so the bus must keep a running handler
        // alive even after its owner is destroyed.
        self.reset();
        b.trace << u"self"_s;
    });
    b.hear(MeetingEvent::CONNECT, after, u"after"_s);
    b.send(MeetingEvent::CONNECT);
    EXPECT_EQ(b.trace, (QStringList{u"killer"_s, u"self"_s, u"after:CONNECT"_s}));
}

TEST(MessageTarget, TheBusItselfMayGoDuringADispatch)
{
    // Held by pointer so that a handler can destroy the bus while dispatchEvent is still on the
    // stack.
    auto bus = std::make_unique<MessageTarget>();
    QObject owner;
    QStringList trace;
    bus->listen(MeetingEvent::CONNECT, &owner, [&](const BusEvent &) {
        trace << u"first"_s;
        // After this handler returns, the dispatch may not touch the bus's own members again.
        bus.reset();
    });
    // This owner is a child of the first and outlives the bus, so the second handler is left out
    // because the bus has gone and not because its owner has.
    bus->listen(MeetingEvent::CONNECT, new QObject(&owner), [&](const BusEvent &) { trace << u"second"_s; });
    bus->dispatchEvent(MeetingEvent(MeetingEvent::CONNECT));
    EXPECT_EQ(trace, QStringList{u"first"_s});
}

TEST(MessageTarget, CarriesTypePayloadFlagsAndTarget)
{
    MessageTarget bus;
    QObject owner;
    QObject tile;
    // Keeps the address, which stays valid since the event is a local of this test. An equal
    // address shows that the handler got the event itself and not a copy.
    const BusEvent *heard = nullptr;
    bus.listen(MeetingEvent::ON_RECEIVE_VIDEO_PAUSE, &owner, [&](const BusEvent &e) { heard = &e; });
    // The flags are bubbles, then cancelable; they differ so that a swap would be seen.
    MeetingEvent event(MeetingEvent::ON_RECEIVE_VIDEO_PAUSE, true, false, amf::Value(u"remote"));
    event.setIntendedTarget(&tile);
    bus.dispatchEvent(event);
    ASSERT_EQ(heard, &event);
    EXPECT_EQ(heard->eventData(), amf::Value(u"remote"));
    EXPECT_TRUE(heard->bubbles());
    EXPECT_FALSE(heard->cancelable());
    EXPECT_EQ(heard->intendedTarget(), &tile);
    // An event made without a payload carries null.
    EXPECT_TRUE(MeetingEvent(MeetingEvent::CONNECT).eventData().isNull());
}

using HostForwarding = testing_support::SessionTest;

TEST_F(HostForwarding, HandsMeetingEventsToTheHostAfterTheHandlersWhenVeIsSet)
{
    // The value is the text "false", and the events are forwarded all the same.
    configure(session::PL_RootVariableVO::HostParameters{{u"ve"_s, u"false"_s}});
    MessageTarget *bus = model().messageTarget();
    QObject owner;
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, &owner, [&](const BusEvent &) {
        EXPECT_TRUE(hostHook->commands.empty()) << "the host hears after the handlers";
    });
    bus->dispatchEvent(MeetingEvent(MeetingEvent::MAKE_VIEWER_SCREEN));
    bus->dispatchEvent(EndOfMeetingEvent(EndOfMeetingEvent::KICKED_FROM_MEETING,
                                         true,
                                         false,
                                         amf::Value(session::PL_Constants::TEXT_USER_IDLE.toString())));
    bus->dispatchEvent(BusEvent(u"dialInNumbers"_s)); // a phone-bridge slot event: not a MeetingEvent

    // Three events were dispatched, but the plain BusEvent is not passed on, which leaves two
    // commands.
    ASSERT_EQ(hostHook->commands.size(), 2u);
    EXPECT_EQ(hostHook->commands[0].name, u"makeViewerScreen");
    // An event without a payload still gives the host one argument, an explicit null.
    EXPECT_EQ(hostHook->commands[0].args, amf::Elements{amf::Value::null()});
    EXPECT_EQ(hostHook->commands[1].name, u"disconnectedKicked");
    EXPECT_EQ(hostHook->commands[1].args.at(0).toString(), session::PL_Constants::TEXT_USER_IDLE);
}

TEST_F(HostForwarding, StaysQuietWithoutVe)
{
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::MAKE_VIEWER_SCREEN));
    EXPECT_TRUE(hostHook->commands.empty());
}

TEST(MeetingEventVocabulary, KeepsItsWireStrings)
{
    // The texts do not follow from the constant names, so they are spelled out here; a changed one
    // would no longer match its listeners.
    EXPECT_EQ(MeetingEvent::VID_CONF_LIVE_STATE, u"vidConfPublishing");
    EXPECT_EQ(MeetingEvent::FLEX_PAPER_PAGE, u"frameNum");
    EXPECT_EQ(MeetingEvent::CONFERENCE_CALL_MODE_CHANGED, u"ConferenceCallModeChanged");
    EXPECT_EQ(MeetingEvent::ON_VIDEO_PREVIEW_SHOW_ACCESS_SETTINGS,
              u"VideoPreviewer_btnStartBroadcastingShowAccessSettings_click");
    EXPECT_EQ(EndOfMeetingEvent::END_OF_MEETING, u"disconnectedMeetingEnded");
    // Both classes give CONNECT the same text, and since the bus goes by the text, a listener for
    // one also hears the other.
    EXPECT_EQ(EndOfMeetingEvent::CONNECT, u"CONNECT");
}

} // namespace
