// The screen share's server side with real clients over loopback: a
// presenter's start becomes the stored record every viewer reads, others may
// neither share nor write the share's slots, and a stop moves the ordinal on.

#include "RtmpTestPeer.h"

#include "service/Attendance.h"
#include "service/MediaServer.h"
#include "service/MeetingDirectory.h"
#include "service/Misbehaviour.h"
#include "service/ScreenShares.h"

#include "platform/device/QtScheduler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;

namespace {

const QString kMain = QString::fromLatin1(service::MeetingRoom::kMainSharedObject);

class ScreenSharesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meetings.add({u"demo"_s, u"Demo"_s, {}, {}});
        port = server.listen(0);
        ASSERT_NE(port, 0);
    }
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        auto peer = std::make_unique<RtmpTestPeer>();
        if (!peer->connectTcp(port))
            return nullptr;
        const auto answer = peer->connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(name, userType));
        if (!answer || answer->name != u"_result")
            return nullptr;
        peer->sendSharedObject(kMain, {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
        if (!peer->awaitSharedObject(kMain))
            return nullptr;
        return peer;
    }
    // Waits for a change of `key` in the main object and returns its value.
    static std::optional<amf::Value> awaitSlot(RtmpTestPeer &peer, const QString &key)
    {
        for (int i = 0; i < 30; ++i) {
            const auto message = peer.awaitSharedObject(kMain, nullptr, 3'000);
            if (!message)
                return std::nullopt;
            for (const rtmp::SharedObjectEvent &event : message->events) {
                for (const auto &[name, value] : event.changes) {
                    if (name == key)
                        return value;
                }
            }
        }
        return std::nullopt;
    }

    device::QtScheduler scheduler;
    service::MeetingDirectory meetings;
    service::Misbehaviour misbehaviour;
    service::Attendance attendance;
    service::MediaServer server{meetings, attendance, scheduler, misbehaviour, {u"1"_s, 10'000, 2'000}};
    service::ScreenShares shares{server};
    quint16 port = 0;
};

TEST_F(ScreenSharesTest, APresentersShareReachesViewersInTheStoredForm)
{
    auto presenter = join(u"Pat"_s, 1);
    auto ann = join(u"Ann"_s, 3);
    ASSERT_TRUE(presenter && ann);

    const double refused = ann->call(u"client_PLScreenShare_Start"_s, {amf::Value::object({{u"width"_s, 10}})});
    const auto refusal = ann->awaitResult(refused);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->name, u"_error"_s);

    presenter->call(u"client_PLScreenShare_Start"_s,
                    {amf::Value::object({{u"width"_s, 1920},
                                         {u"height"_s, 1e12},
                                         {u"recordingPlaybackVersion"_s, 3},
                                         {u"screenShareFileType"_s, u"flv"_s},
                                         {u"userName"_s, u"Pat"_s},
                                         {u"isPresenterStart"_s, true}})});
    const auto record = awaitSlot(*ann, u"client_PLScreenShare_Start"_s);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[u"Version"].toNumber(), 3);
    EXPECT_EQ((*record)[u"ScreenSharingSessionsConducted"].toNumber(), 1);
    EXPECT_EQ((*record)[u"FileType"].toString(), u"flv"_s);
    EXPECT_EQ((*record)[u"UserName"].toString(), u"Pat"_s);
    EXPECT_EQ((*record)[u"Width"].toNumber(), 1920);
    EXPECT_EQ((*record)[u"Height"].toNumber(), 0); // an absurd size is not passed on
    EXPECT_TRUE((*record)[u"screenSharingArguments"].toBool());
    const auto on = awaitSlot(*ann, u"PLScreenShare_on"_s);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->toBool());

    // Nobody but the server writes the share's slots: the writer gets the slot's own value back.
    ann->sendSharedObject(
        kMain, {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"PLScreenShare_on"_s, false)});
    const auto kept = awaitSlot(*ann, u"PLScreenShare_on"_s);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->toBool());

    presenter->call(u"client_PLScreenShare_Stop"_s, {amf::Value::null()});
    const auto off = awaitSlot(*ann, u"PLScreenShare_on"_s);
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->toBool());
    const auto next = awaitSlot(*ann, u"PLScreenShare_SessionsConducted"_s);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->toNumber(), 2);
}

} // namespace
