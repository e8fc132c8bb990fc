// The end of a meeting on the service, with real clients over loopback: only
// a presenter may leave an address and end the meeting, and the end reaches
// everybody in the room with the address.

#include "InProcessServer.h"

#include "service/SessionStatus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;

namespace {

class SessionStatusTest : public InProcessServerTest
{
protected:
    void SetUp() override
    {
        service::addSessionStatusCalls(server);
        InProcessServerTest::SetUp();
    }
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
