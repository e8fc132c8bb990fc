// The webcam seats over real loopback sessions: going on air is announced to
// everybody and listed in the main shared object, the seventh broadcaster is
// refused, a seat is taken and changed only by the participant it names, and
// leaving gives the seat up.

#include "InProcessServer.h"

#include "service/WebcamSeats.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;
namespace Event = rtmp::SharedObjectEventType;

namespace {

const QString kMain = u"pelorin_presentation"_s;

QString seatOf(int n) { return u"vidConf"_s + QString::number(n) + u"_mc"_s; }
QString method(const QString &seat, const char *name) { return u"FCAVPresence."_s + seat + u'.' + QLatin1String(name); }

class WebcamSeatsTest : public InProcessServerTest
{
protected:
    WebcamSeatsTest() : InProcessServerTest(300) {}

    // A participant with the attendee id `id`, who also watches the main shared object.
    std::unique_ptr<RtmpTestPeer> join(const QString &name, double id)
    {
        auto peer = InProcessServerTest::join(name, 3, {kMain}, id);
        EXPECT_TRUE(peer);
        return peer;
    }

    std::optional<rtmp::Command> ask(RtmpTestPeer &peer, const QString &seat, const char *name,
                                     std::vector<amf::Value> arguments = {})
    {
        return peer.awaitResult(peer.call(method(seat, name), std::move(arguments)));
    }

    // The next message the server sends on the main object; its handler and record.
    std::pair<QString, amf::Value> nextMessage(RtmpTestPeer &peer)
    {
        for (int tries = 0; tries < 10; ++tries) {
            const auto so = peer.awaitSharedObject(kMain);
            if (!so)
                break;
            for (const auto &event : so->events) {
                if (event.type == Event::SendMessage)
                    return {event.handler, event.arguments.empty() ? amf::Value() : event.arguments[0]};
            }
        }
        return {};
    }

    service::WebcamSeats seats{server};
};

TEST_F(WebcamSeatsTest, GoingOnAirIsAnnouncedAndListedAndTheSeventhIsRefused)
{
    auto watcher = join(u"Wes"_s, 100);
    std::vector<std::unique_ptr<RtmpTestPeer>> broadcasters;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        broadcasters.push_back(join(u"Cam "_s + QString::number(n), n));
        RtmpTestPeer &peer = *broadcasters.back();
        const auto connected = ask(peer, seatOf(n), "connect");
        ASSERT_TRUE(connected);
        EXPECT_EQ(connected->name, u"_result");
        const auto started = ask(peer, seatOf(n), "startPublish", {seatOf(n), true, false, u""_s});
        ASSERT_TRUE(started);
        EXPECT_EQ(started->arguments.at(0), amf::Value(n <= 6)) << "broadcaster " << n;
        if (n > 6)
            continue;
        const auto [handler, record] = nextMessage(*watcher);
        EXPECT_EQ(handler, u"vidConfStartPublish");
        EXPECT_EQ(record[u"seat"].toString(), seatOf(n));
        EXPECT_EQ(record[u"speaker"].toString(), u"Cam "_s + QString::number(n));
        EXPECT_EQ(record[u"seatPosition"].toNumber(), n);
        EXPECT_EQ(record[u"publishCodecPrefix"].toString(), u"");
        EXPECT_TRUE(record[u"v"].toBool());
    }
    EXPECT_EQ(seats.broadcasting(u"demo/1"_s), 6);

    // The first goes off air: the seventh now gets on, behind the others.
    ASSERT_TRUE(ask(*broadcasters[0], seatOf(1), "stopPublish"));
    const auto [stopped, who] = nextMessage(*watcher);
    EXPECT_EQ(stopped, u"vidConfStopPublish");
    EXPECT_EQ(who[u"seat"].toString(), seatOf(1));
    const auto retried = ask(*broadcasters[6], seatOf(7), "startPublish", {seatOf(7), true, false, u""_s});
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->arguments.at(0), amf::Value(true));
    EXPECT_EQ(nextMessage(*watcher).second[u"seatPosition"].toNumber(), 7);

    // A late joiner finds the seats on air in the main object's list, in seat order.
    auto late = std::make_unique<RtmpTestPeer>();
    ASSERT_TRUE(late->join(port, u"Late"_s));
    late->sendSharedObject(kMain, {RtmpTestPeer::event(Event::Use)});
    const auto sync = late->awaitSharedObject(kMain);
    ASSERT_TRUE(sync);
    amf::Value list;
    for (const auto &event : sync->events) {
        for (const auto &[key, value] : event.changes) {
            if (key == u"vidConfPublishing")
                list = value;
        }
    }
    ASSERT_EQ(list.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.at(i)[u"seat"].toString(), seatOf(i + 2));
}

TEST_F(WebcamSeatsTest, OnlyTheParticipantASeatNamesChangesItAndLeavingGivesItUp)
{
    auto ann = join(u"Ann"_s, 1);
    auto bob = join(u"Bob"_s, 2);
    ASSERT_EQ(ask(*ann, seatOf(1), "startPublish", {seatOf(1), true, false, u""_s})->arguments.at(0), amf::Value(true));
    EXPECT_EQ(nextMessage(*bob).first, u"vidConfStartPublish");

    // Everybody joins the seat; nobody else stops it, takes it or turns its video off.
    EXPECT_EQ(ask(*bob, seatOf(1), "connect")->name, u"_result");
    EXPECT_EQ(ask(*bob, seatOf(1), "stopPublish")->name, u"_error");
    EXPECT_EQ(ask(*bob, seatOf(1), "startPublish", {seatOf(1), true, false, u""_s})->name, u"_error");
    EXPECT_EQ(ask(*bob, seatOf(1), "SOVideoPlaying", {false})->name, u"_error");
    // Nobody takes a seat that names somebody else, free or not.
    EXPECT_EQ(ask(*bob, seatOf(3), "startPublish", {seatOf(3), true, false, u""_s})->name, u"_error");
    EXPECT_EQ(ask(*bob, seatOf(3), "SOVideoPlaying", {true})->name, u"_error");
    EXPECT_EQ(seats.broadcasting(u"demo/1"_s), 1);
    // Names that could not be a stream's are refused.
    EXPECT_EQ(ask(*bob, u"../x"_s, "startPublish", {u"../x"_s, true, false, u""_s})->name, u"_error");
    EXPECT_EQ(ask(*bob, u""_s, "connect")->name, u"_error");

    // The holder's video switch reaches the seat's own object.
    bob->sendSharedObject(seatOf(1), {RtmpTestPeer::event(Event::Use)});
    ASSERT_TRUE(bob->awaitSharedObject(seatOf(1)));
    ASSERT_EQ(ask(*ann, seatOf(1), "SOVideoPlaying", {false})->name, u"_result");
    bool videoOff = false;
    for (int tries = 0; tries < 5 && !videoOff; ++tries) {
        const auto so = bob->awaitSharedObject(seatOf(1));
        ASSERT_TRUE(so);
        for (const auto &event : so->events) {
            for (const auto &[key, value] : event.changes)
                videoOff = videoOff || (key == u"v" && value == amf::Value(false));
        }
    }
    EXPECT_TRUE(videoOff);

    ann.reset(); // the connection drops
    const auto [handler, record] = nextMessage(*bob);
    EXPECT_EQ(handler, u"vidConfStopPublish");
    EXPECT_EQ(record[u"seat"].toString(), seatOf(1));
    // Ann, back under her own id, takes her seat again.
    ann = join(u"Ann"_s, 1);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ask(*ann, seatOf(1), "startPublish", {seatOf(1), true, false, u""_s})->arguments.at(0), amf::Value(true));
}

} // namespace
