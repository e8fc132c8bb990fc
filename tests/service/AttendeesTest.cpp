// The service's attendee list and phone bridge between real clients: a slot
// a participant, presenter-only calls refused for attendees, writes that only
// the owner or a presenter may make, the audio modes and a telephone that
// dials in with a participant's PIN.

#include "QtPrinters.h"
#include "RtmpTestPeer.h"
#include "ServiceProcess.h"
#include "Wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// Runs a service process with two real clients, presenter Ann and attendee Bea, and judges it by
// what reaches their copies of two shared objects. A client makes a call or writes a slot, then
// pumps messages through until(), which folds them into its slots map. record() and slot() only
// read that map, so an expectation sees nothing that has not been pumped in first. Telephone
// events enter by HTTP POST instead, and their effect is read from the same shared objects.
const QString kList = u"PLPeopleList.peoplelist_mc.users"_s;
const QString kMain = u"pelorin_presentation"_s;
const QString kCall = u"PLPeopleList.peoplelist_mc."_s;

// One client and its copy of the shared objects it uses.
struct Participant
{
    explicit Participant(const QString &name) : name(name) {}
    // Connects, takes the id the server hands out, then subscribes to both objects in turn. The id
    // has to be known before record() can find this client's own slot. The first step that fails
    // ends the join with false.
    bool join(quint16 port, int userType)
    {
        if (!peer.connectTcp(port))
            return false;
        const auto reply = peer.connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(name, userType));
        if (!reply || reply->name != u"_result")
            return false;
        const auto idCall = peer.awaitCall(u"ncClientUniqueID"_s);
        if (!idCall || idCall->arguments.empty())
            return false;
        id = idCall->arguments[0].toNumber();
        for (const QString &object : {kList, kMain}) {
            peer.sendSharedObject(object, {RtmpTestPeer::event(Event::Use)});
            // The predicate holds at once, so this returns after the first message for the object.
            // That shows the subscription was answered, not that every participant's slot has
            // arrived.
            if (!until(object, [] { return true; }))
                return false;
        }
        return true;
    }
    // Applies shared-object messages until `done` holds.
    bool until(const QString &object, const std::function<bool()> &done, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        // The predicate is tried only after a message has been taken in, so at least one must
        // arrive for this object in time, even when the condition already holds.
        do {
            // The wait stays at one millisecond or more if the deadline runs out between the
            // loop's test and this line.
            const auto so = peer.awaitSharedObject(object, nullptr, int(std::max<qint64>(1, deadline.remainingTime())));
            if (!so)
                return false;
            // Only changes and removals alter the copy. A message with other events leaves it as
            // it was but still leads to a new try of the predicate.
            for (const auto &e : so->events) {
                if (e.type == Event::Change)
                    for (const auto &[key, value] : e.changes)
                        slots[object][key] = value;
                if (e.type == Event::Remove)
                    for (const QString &key : e.keys)
                        slots[object].erase(key);
            }
        } while (!done() && !deadline.hasExpired());
        return done();
    }
    // An unknown object or key gives a default value, not an error. The tests rely on this to see
    // a removed slot as a record that is no longer an object.
    amf::Value slot(const QString &object, const QString &key) const
    {
        const auto o = slots.find(object);
        if (o == slots.end())
            return {};
        const auto s = o->second.find(key);
        return s == o->second.end() ? amf::Value() : s->second;
    }
    // The list's slot key is the id as text with a suffix, so id 7 is looked up as "7_object".
    amf::Value record(double who) const { return slot(kList, amf::numberToString(who) + u"_object"_s); }
    // True only for a "_result" reply. An answer under another name and no answer at all both
    // count as false.
    bool callOk(const QString &method, std::vector<amf::Value> args)
    {
        const auto result = peer.awaitResult(peer.call(method, std::move(args)));
        return result && result->name == u"_result";
    }

    QString name;
    RtmpTestPeer peer{true};
    double id = 0;
    // Last value heard for each slot, by shared object name and then by slot key. Only until()
    // changes it.
    std::map<QString, std::map<QString, amf::Value>> slots;
};

class AttendeesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        ASSERT_TRUE(ann.join(service.rtmpPort(), 1));
        ASSERT_TRUE(bea.join(service.rtmpPort(), 3));
        // Bea joins after Ann has subscribed, so her record reaches Ann as a later change. Waiting
        // for it lets the tests read it straight away.
        ASSERT_TRUE(ann.until(kList, [this] { return ann.record(bea.id).isObject(); }));
    }
    bool phone(const QString &action, const QString &pin)
    {
        QNetworkAccessManager network;
        // The PIN ends in "#", which would start a URL fragment and never reach the server.
        // Encoded, "17#" travels as "17%23".
        QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/_phone/%2/%3"_s.arg(service.httpPort())
                                         .arg(action, QString::fromLatin1(QUrl::toPercentEncoding(pin)))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain"_ba);
        // Declared after the manager, which is the reply's parent, so the reply is deleted first
        // and not a second time by the manager.
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
        testing_support::waitUntil([&reply] { return reply->isFinished(); });
        // Without a response the attribute is empty and converts to 0, so a failed request counts
        // as a refusal.
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    // Declared before the participants, so it is destroyed after them and their connections end
    // while it still exists.
    ServiceProcess service;
    Participant ann{u"Ann"_s};
    Participant bea{u"Bea"_s};
};

TEST_F(AttendeesTest, EachParticipantHasASlotUntilItLeaves)
{
    EXPECT_EQ(ann.record(ann.id)[u"priority"].toNumber(), 2);
    EXPECT_EQ(ann.record(bea.id)[u"name"].toString(), u"Bea"_s);
    EXPECT_EQ(ann.record(bea.id)[u"priority"].toNumber(), 20);
    // Kept outside the block because Cal's object is gone when the last check needs the id.
    // Leaving the block is what ends his connection.
    double calId = 0;
    {
        Participant cal(u"Cal"_s);
        ASSERT_TRUE(cal.join(service.rtmpPort(), 3));
        calId = cal.id;
        EXPECT_NE(cal.id, bea.id);
        ASSERT_TRUE(ann.until(kList, [&] { return ann.record(calId).isObject(); }));
    }
    EXPECT_TRUE(ann.until(kList, [&] { return !ann.record(calId).isObject(); }));
}

TEST_F(AttendeesTest, PresenterOnlyCallsAreRefusedForAttendees)
{
    // Bea aims each call at Ann, so a call wrongly let through would act on the presenter.
    for (const char *method : {"makePresenter", "makeViewer", "disconnectClient", "clearStatus"})
        EXPECT_FALSE(bea.callOk(kCall + QString::fromLatin1(method), {amf::Value(ann.id)})) << method;
    EXPECT_FALSE(bea.callOk(u"client_SetMeetingAudioState"_s, {amf::Value(3)}));

    // The same calls succeed when a presenter makes them, and Bea learns of each change by a call
    // from the server as well as through the list.
    ASSERT_TRUE(ann.callOk(kCall + u"makePresenter"_s, {amf::Value(bea.id)}));
    EXPECT_TRUE(bea.peer.awaitCall(u"ncMakePresenter"_s));
    ASSERT_TRUE(ann.callOk(kCall + u"makeViewer"_s, {amf::Value(bea.id)}));
    EXPECT_TRUE(bea.peer.awaitCall(u"ncMakeViewer"_s));
    EXPECT_TRUE(ann.until(kList, [this] { return ann.record(bea.id)[u"priority"].toNumber() == 20; }));

    ASSERT_TRUE(ann.callOk(kCall + u"disconnectClient"_s, {amf::Value(bea.id)}));
    EXPECT_TRUE(bea.peer.awaitCall(u"ncDisconnectUser"_s));
    EXPECT_TRUE(bea.peer.waitClosed());
    EXPECT_TRUE(ann.until(kList, [this] { return !ann.record(bea.id).isObject(); }));
}

TEST_F(AttendeesTest, AnAttendeeWritesOnlyItsOwnSlotAndNotTheServersFields)
{
    // A slot is written as a whole record, so Bea sends back her current one with two fields
    // altered: one she may set and one she may not.
    amf::Value own = ann.record(bea.id);
    own.set(u"status"_s, 4);
    own.set(u"priority"_s, 2); // a promotion by itself
    bea.peer.sendSharedObject(
        kList, {RtmpTestPeer::event(Event::RequestChange, amf::numberToString(bea.id) + u"_object"_s, own)});
    // Once the new status shows, the write has been handled, so the priority checked next comes
    // from that record and not from an older copy.
    ASSERT_TRUE(ann.until(kList, [this] { return ann.record(bea.id)[u"status"].toNumber() == 4; }));
    EXPECT_EQ(ann.record(bea.id)[u"priority"].toNumber(), 20);

    amf::Value others = ann.record(ann.id);
    others.set(u"isPresenterMuted"_s, true);
    bea.peer.sendSharedObject(
        kList, {RtmpTestPeer::event(Event::RequestChange, amf::numberToString(ann.id) + u"_object"_s, others)});
    // The writer hears the slot's own value back.
    ASSERT_TRUE(bea.until(kList, [this] { return bea.record(ann.id).isObject(); }));
    EXPECT_FALSE(bea.record(ann.id)[u"isPresenterMuted"].toBool());
    // The room lock is a presenter's.
    ann.peer.sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, u"session_locked"_s, false)});
    // Puts a presenter's false into Bea's copy first, so the final comparison has a known value to
    // hold her refused write against.
    ASSERT_TRUE(bea.until(kMain, [this] { return bea.slot(kMain, u"session_locked"_s).isBool(); }));
    bea.peer.sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, u"session_locked"_s, true)});
    ASSERT_TRUE(bea.until(kMain, [] { return true; }));
    EXPECT_EQ(bea.slot(kMain, u"session_locked"_s), amf::Value(false));
}

TEST_F(AttendeesTest, TheQAModeMutesAttendeesAndATelephonePairsByPin)
{
    ASSERT_TRUE(ann.callOk(u"client_SetMeetingAudioState"_s, {amf::Value(2)}));
    ASSERT_TRUE(ann.until(kList, [this] { return ann.record(bea.id)[u"isQAMuted"].toBool(); }));
    EXPECT_FALSE(ann.record(ann.id)[u"isQAMuted"].toBool());
    EXPECT_TRUE(ann.until(kMain, [this] { return ann.slot(kMain, u"meetingAudioMutingState"_s).toNumber() == 2; }));

    // The PIN is "1", the participant's id and "#", so id 7 dials "17#". The refused PIN below has
    // the same form with an id that nobody here is expected to have.
    const QString pin = u"1"_s + amf::numberToString(bea.id) + u"#"_s;
    EXPECT_FALSE(phone(u"dial"_s, u"1999999#"_s));
    ASSERT_TRUE(phone(u"dial"_s, pin));
    ASSERT_TRUE(ann.until(kList, [this] { return !ann.record(bea.id)[u"freeSwitchMemberID"].isMissing(); }));
    EXPECT_TRUE(ann.record(bea.id)[u"isFreeSwitchMuted"].toBool()) << "an attendee joins muted in Q&A";

    // In state 2 an attendee may still unmute her own telephone, and the count of unmuted callers
    // follows.
    ASSERT_TRUE(bea.callOk(kCall + u"unmutePhone"_s, {amf::Value(bea.id)}));
    ASSERT_TRUE(ann.until(kList, [this] { return !ann.record(bea.id)[u"isFreeSwitchMuted"].toBool(); }));
    EXPECT_TRUE(ann.until(kMain, [this] { return ann.slot(kMain, u"unmutedCallerCount"_s).toNumber() == 1; }));

    ASSERT_TRUE(ann.callOk(u"client_SetMeetingAudioState"_s, {amf::Value(3)}));
    // In state 3 both calls are still answered with "_result", so the reply does not tell whether
    // the telephone was unmuted. The count and the record do.
    ASSERT_TRUE(bea.callOk(kCall + u"mutePhone"_s, {amf::Value(bea.id)}));
    ASSERT_TRUE(bea.callOk(kCall + u"unmutePhone"_s, {amf::Value(bea.id)}));
    ASSERT_TRUE(ann.until(kMain, [this] { return ann.slot(kMain, u"unmutedCallerCount"_s).toNumber() == 0; }));
    ASSERT_TRUE(ann.until(kList, [this] { return ann.record(bea.id)[u"isFreeSwitchMuted"].toBool(); }));
    EXPECT_TRUE(ann.slot(kMain, u"unmutedCallerCount"_s) == amf::Value(0)) << "listen-only keeps attendees muted";

    ASSERT_TRUE(phone(u"hangup"_s, pin));
    // Hanging up takes the member id out of the record altogether, so a missing field marks a
    // participant without a telephone.
    EXPECT_TRUE(ann.until(kList, [this] { return ann.record(bea.id)[u"freeSwitchMemberID"].isMissing(); }));
}

} // namespace
