// Joining a meeting end to end: the local service and real clients, driven
// by touch and typing as a person would, with a screenshot of every screen.

#include "Meeting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;

bool inMeeting(ClientProcess &client) { return client.waitForVisible(u"groupAppContainer"_s, kJoinMs); }

QString endText(ClientProcess &client)
{
    return client.waitForVisible(u"endedScreen"_s, kJoinMs) ? client.property(u"endMessage"_s, u"text"_s).toString()
                                                            : QString();
}

TEST(Join, FromALinkToTheMeetingWithNothingPressed)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    auto client = meeting.join(u"demo"_s, u"Ada"_s);
    ASSERT_TRUE(client->started()) << client->log().toStdString();
    ASSERT_TRUE(client->waitForVisible(u"downloadBandwidthProgress"_s, kJoinMs)) << client->log().toStdString();
    client->screenshot(u"join-bandwidth-test"_s);
    ASSERT_TRUE(inMeeting(*client)) << client->log().toStdString();
    client->screenshot(u"join-connected"_s);
}

TEST(Join, TypedKeyWithAWrongPasswordThenTheRightOne)
{
    Meeting meeting({u"--meeting"_s, u"board:Board review:secret"_s});
    ASSERT_TRUE(meeting.started());
    auto client = meeting.client({}, u"Bea"_s);
    ASSERT_TRUE(client->started()) << client->log().toStdString();
    ASSERT_TRUE(client->waitForVisible(u"txtEventKey"_s));
    client->screenshot(u"join-find-meeting"_s);
    ASSERT_TRUE(client->type(u"txtEventKey"_s, u"board"_s));
    ASSERT_TRUE(client->tap(u"btnGo"_s));

    ASSERT_TRUE(client->waitForVisible(u"password"_s, kJoinMs)) << client->log().toStdString();
    EXPECT_EQ(client->property(u"meetingTitle"_s, u"text"_s).toString(), u"Board review");
    ASSERT_TRUE(client->type(u"username"_s, u"Bea"_s));
    ASSERT_TRUE(client->type(u"email"_s, u"bea@velmora.example"_s));
    ASSERT_TRUE(client->type(u"password"_s, u"wrong"_s));
    client->screenshot(u"join-sign-in"_s);
    ASSERT_TRUE(client->tap(u"btnJoinTheMeeting"_s));
    ASSERT_TRUE(client->waitForVisible(u"lblErrorInvalidLogin"_s, kJoinMs));
    client->screenshot(u"join-refused"_s);

    // What was typed is kept; the password is typed again over the wrong one.
    ASSERT_TRUE(client->tap(u"btnErrorInvalidLoginOK"_s));
    ASSERT_TRUE(client->waitForVisible(u"password"_s));
    EXPECT_EQ(client->property(u"username"_s, u"text"_s).toString(), u"Bea");
    ASSERT_TRUE(client->type(u"password"_s, u"secret"_s, true));
    EXPECT_EQ(client->property(u"password"_s, u"text"_s).toString(), u"secret");
    ASSERT_TRUE(client->tap(u"btnJoinTheMeeting"_s));
    EXPECT_TRUE(inMeeting(*client)) << client->log().toStdString();
}

TEST(Join, AnUnknownMeetingShowsWhyAndLetsTheKeyBeTypedAgain)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto client = meeting.client({}, u"Cleo"_s);
    ASSERT_TRUE(client->waitForVisible(u"txtEventKey"_s));
    ASSERT_TRUE(client->type(u"txtEventKey"_s, u"no-such-meeting"_s));
    ASSERT_TRUE(client->tap(u"btnGo"_s));
    ASSERT_TRUE(client->waitForVisible(u"lblErrorMessage"_s, kJoinMs));
    EXPECT_FALSE(client->property(u"lblErrorMessage"_s, u"text"_s).toString().isEmpty());
    client->screenshot(u"join-no-meeting"_s);
    ASSERT_TRUE(client->tap(u"btnErrorOK"_s));
    EXPECT_TRUE(client->waitForVisible(u"txtEventKey"_s));
}

TEST(Join, ALockedMeetingShowsTheLockedScreen)
{
    Meeting meeting({u"--meeting-state"_s, u"demo:locked"_s});
    ASSERT_TRUE(meeting.started());
    auto client = meeting.join(u"demo"_s, u"Dara"_s);
    ASSERT_TRUE(client->waitForVisible(u"lockedScreen"_s, kJoinMs)) << client->log().toStdString();
    client->screenshot(u"join-locked"_s);
}

TEST(Join, AServiceThatDiesShowsTheErrorScreenAndTryAgainJoinsWhenItIsBack)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto client = meeting.join(u"demo"_s, u"Emil"_s);
    ASSERT_TRUE(inMeeting(*client)) << client->log().toStdString();
    const QStringList samePorts{u"--http-port"_s,
                                QString::number(meeting.service().httpPort()),
                                u"--https-port"_s,
                                QString::number(meeting.service().httpsPort()),
                                u"--rtmp-port"_s,
                                QString::number(meeting.service().rtmpPort())};
    meeting.service().stop();
    // The meeting screen stays while the client tries once more; that try fails.
    ASSERT_TRUE(client->waitForVisible(u"errorScreen"_s, kJoinMs)) << client->log().toStdString();
    client->screenshot(u"join-error"_s);
    ASSERT_TRUE(meeting.service().start(samePorts)) << meeting.service().error().toStdString();
    ASSERT_TRUE(client->tap(u"btnRetry"_s));
    EXPECT_TRUE(inMeeting(*client)) << client->log().toStdString();
}

TEST(Join, EachWayTheMeetingEndsForAParticipant)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());

    auto removed = meeting.join(u"demo"_s, u"Farah"_s);
    auto idle = meeting.join(u"demo"_s, u"Gus"_s);
    ASSERT_TRUE(inMeeting(*removed) && inMeeting(*idle));
    ASSERT_TRUE(meeting.service().control(u"remove?meeting=demo&participant=Farah"_s));
    EXPECT_EQ(endText(*removed), u"You have been disconnected by the meeting hosts.");
    removed->screenshot(u"join-removed"_s);
    ASSERT_TRUE(meeting.service().control(u"idle?meeting=demo&participant=Gus"_s));
    EXPECT_TRUE(endText(*idle).contains(u"alone and idle"_s));

    // The same name and address signing in again puts the older client out.
    const QStringList twin{Meeting::launchString(u"demo"_s, u"Hana"_s, 777)};
    auto first = meeting.client(twin, u"Hana"_s);
    ASSERT_TRUE(inMeeting(*first));
    auto second = meeting.client(twin, u"Hana2"_s);
    EXPECT_TRUE(endText(*first).contains(u"already be someone logged in"_s));
    ASSERT_TRUE(inMeeting(*second));

    ASSERT_TRUE(meeting.service().control(u"end?meeting=demo"_s));
    EXPECT_FALSE(endText(*second).isEmpty());
    second->screenshot(u"join-ended"_s);
}

} // namespace
