// The screen share's server side with real clients over loopback: a
// presenter's start becomes the stored record every viewer reads, others may
// neither share nor write the share's slots, and a stop moves the ordinal on.

#include "InProcessServer.h"

#include "service/ScreenShares.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;

namespace {

const QString kMain = QString::fromLatin1(service::MeetingRoom::kMainSharedObject);

class ScreenSharesTest : public InProcessServerTest
{
protected:
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        return InProcessServerTest::join(name, userType, {kMain});
    }

    service::ScreenShares shares{server};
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
    const auto record = awaitSlot(*ann, kMain, u"client_PLScreenShare_Start"_s, 3'000, 30);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[u"Version"].toNumber(), 3);
    EXPECT_EQ((*record)[u"ScreenSharingSessionsConducted"].toNumber(), 1);
    EXPECT_EQ((*record)[u"FileType"].toString(), u"flv"_s);
    EXPECT_EQ((*record)[u"UserName"].toString(), u"Pat"_s);
    EXPECT_EQ((*record)[u"Width"].toNumber(), 1920);
    EXPECT_EQ((*record)[u"Height"].toNumber(), 0); // an absurd size is not passed on
    EXPECT_TRUE((*record)[u"screenSharingArguments"].toBool());
    const auto on = awaitSlot(*ann, kMain, u"PLScreenShare_on"_s, 3'000, 30);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->toBool());

    // Nobody but the server writes the share's slots: the writer gets the slot's own value back.
    ann->sendSharedObject(
        kMain, {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"PLScreenShare_on"_s, false)});
    const auto kept = awaitSlot(*ann, kMain, u"PLScreenShare_on"_s, 3'000, 30);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->toBool());

    presenter->call(u"client_PLScreenShare_Stop"_s, {amf::Value::null()});
    const auto off = awaitSlot(*ann, kMain, u"PLScreenShare_on"_s, 3'000, 30);
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->toBool());
    const auto next = awaitSlot(*ann, kMain, u"PLScreenShare_SessionsConducted"_s, 3'000, 30);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->toNumber(), 2);
}

} // namespace
