// The end of a meeting on the service, with real clients over loopback: only
// a presenter may leave an address and end the meeting, and the end reaches
// everybody in the room with the address.

#include "RtmpTestPeer.h"

#include "service/Attendance.h"
#include "service/MediaServer.h"
#include "service/MeetingDirectory.h"
#include "service/Misbehaviour.h"
#include "service/SessionStatus.h"

#include "platform/device/QtScheduler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;

namespace {

constexpr auto kApp = "VelmoraV1/demo/1";

class SessionStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meetings.add({u"demo"_s, u"Demo"_s, {}, {}});
        service::addSessionStatusCalls(server);
        port = server.listen(0);
        ASSERT_NE(port, 0);
    }
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        auto peer = std::make_unique<RtmpTestPeer>();
        if (!peer->connectTcp(port))
            return nullptr;
        const auto answer = peer->connectApp(QString::fromLatin1(kApp), RtmpTestPeer::identity(name, userType));
        if (!answer || answer->name != u"_result")
            return nullptr;
        return peer;
    }
    device::QtScheduler scheduler;
    service::MeetingDirectory meetings;
    service::Misbehaviour misbehaviour;
    service::Attendance attendance;
    service::MediaServer server{meetings, attendance, scheduler, misbehaviour, {u"1"_s, 10'000, 2'000}};
    quint16 port = 0;
};

TEST_F(SessionStatusTest, OnlyAPresenterEndsTheMeetingAndEverybodyHearsIt)
{
    auto presenter = join(u"Pat"_s, 1);
    auto ann = join(u"Ann"_s, 3);
    ASSERT_TRUE(presenter && ann);

    // An attendee's attempts change nothing.
    ann->notify(u"sendRedirectURL"_s, {u"https://attacker.example/"_s, u"_self"_s});
    ann->notify(u"client_SetSessionStatus"_s, {amf::Value(3)});
    EXPECT_FALSE(presenter->awaitCall(u"ncEndPresentation"_s, 300));

    // An address that is not a web page is not kept; a web page is.
    presenter->notify(u"sendRedirectURL"_s, {u"javascript:alert(1)"_s, u"_self"_s});
    presenter->notify(u"sendRedirectURL"_s, {u"https://example.org/thanks"_s, u"_self"_s});
    presenter->notify(u"client_SetSessionStatus"_s, {amf::Value(3)});
    for (RtmpTestPeer *peer : {presenter.get(), ann.get()}) {
        const auto end = peer->awaitCall(u"ncEndPresentation"_s);
        ASSERT_TRUE(end);
        ASSERT_FALSE(end->arguments.empty());
        EXPECT_EQ(end->arguments[0].toString(), u"https://example.org/thanks");
    }
    // Ending twice announces nothing more.
    presenter->notify(u"client_SetSessionStatus"_s, {amf::Value(3)});
    EXPECT_FALSE(ann->awaitCall(u"ncEndPresentation"_s, 300));
}

} // namespace
