// Joining a meeting end to end: the local service and real clients, driven
// by touch and typing as a person would, with a screenshot of every screen.

#include "Meeting.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;

// The meeting screen itself is up, not only the place that holds it: it
// comes from the meeting library, which the client loads by itself.
bool inMeeting(ClientProcess &client)
{
    return client.waitForVisible(u"groupAppContainer"_s, kJoinMs) &&
        client.waitForVisible(u"connectedApplication"_s, kJoinMs);
}

// A top-level screen is looked at in each of the shapes the client must fit:
// build/screenshots/NAME-WIDTHxHEIGHT.png.
bool resized(ClientProcess &client, int width, int height)
{
    // The window system answers a resize in its own time.
    return client.resize(width, height) && client.waitForProperty(u"velmora"_s, u"width"_s, width) &&
        client.waitForProperty(u"velmora"_s, u"height"_s, height);
}

void screenshots(ClientProcess &client, const QString &name)
{
    for (const auto &[width, height] : {std::pair{1024, 768}, std::pair{800, 1280}, std::pair{1280, 800}}) {
        ASSERT_TRUE(resized(client, width, height));
        // The join card is pictured once it has finished turning to its panel.
        if (client.isVisible(u"loginCard"_s)) {
            ASSERT_TRUE(client.waitForProperty(u"loginCard"_s, u"turning"_s, false));
        }
        ASSERT_TRUE(client.screenshot(u"%1-%2x%3"_s.arg(name).arg(width).arg(height)));
    }
}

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
    screenshots(*client, u"join-bandwidth-test"_s);
    ASSERT_TRUE(inMeeting(*client)) << client->log().toStdString();
    screenshots(*client, u"join-connected"_s);
}

TEST(Join, TypedKeyWithAWrongPasswordThenTheRightOne)
{
    Meeting meeting({u"--meeting"_s, u"board:Board review:secret"_s});
    ASSERT_TRUE(meeting.started());
    auto client = meeting.client({}, u"Bea"_s);
    ASSERT_TRUE(client->started()) << client->log().toStdString();
    ASSERT_TRUE(client->waitForVisible(u"txtEventKey"_s));
    screenshots(*client, u"join-find-meeting"_s);
    ASSERT_TRUE(client->type(u"txtEventKey"_s, u"board"_s));
    ASSERT_TRUE(client->tap(u"btnGo"_s));

    ASSERT_TRUE(client->waitForVisible(u"password"_s, kJoinMs)) << client->log().toStdString();
    EXPECT_EQ(client->property(u"meetingTitle"_s, u"text"_s).toString(), u"Board review");
    ASSERT_TRUE(client->type(u"username"_s, u"Bea"_s));
    ASSERT_TRUE(client->type(u"email"_s, u"bea@velmora.example"_s));
    ASSERT_TRUE(client->type(u"password"_s, u"wrong"_s));
    screenshots(*client, u"join-sign-in"_s);
    ASSERT_TRUE(client->tap(u"btnJoinTheMeeting"_s));
    ASSERT_TRUE(client->waitForVisible(u"lblErrorInvalidLogin"_s, kJoinMs)) << client->log().toStdString();
    screenshots(*client, u"join-refused"_s);

    // What was typed is kept; the password is typed again over the wrong one.
    ASSERT_TRUE(client->tap(u"btnErrorInvalidLoginOK"_s));
    ASSERT_TRUE(client->waitForVisible(u"password"_s));
    EXPECT_EQ(client->property(u"username"_s, u"text"_s).toString(), u"Bea");
    ASSERT_TRUE(client->type(u"password"_s, u"secret"_s, true));
    EXPECT_EQ(client->property(u"password"_s, u"text"_s).toString(), u"secret");
    ASSERT_TRUE(client->tap(u"btnJoinTheMeeting"_s));
    EXPECT_TRUE(inMeeting(*client)) << client->log().toStdString();
}

TEST(Join, ALinkToAMeetingWithAPasswordAsksForThePasswordAlone)
{
    Meeting meeting({u"--meeting"_s, u"board:Board review:secret"_s});
    ASSERT_TRUE(meeting.started());
    auto client = meeting.join(u"board"_s, u"Bea"_s);
    ASSERT_TRUE(client->started()) << client->log().toStdString();
    ASSERT_TRUE(client->waitForVisible(u"password"_s, kJoinMs)) << client->log().toStdString();
    // The link named the participant: only the password is left to type.
    EXPECT_EQ(client->property(u"username"_s, u"text"_s).toString(), u"Bea");
    EXPECT_TRUE(client->property(u"email"_s, u"text"_s).toString().endsWith(u"@velmora.example"_s));
    ASSERT_TRUE(client->type(u"password"_s, u"secret"_s));
    ASSERT_TRUE(client->tap(u"btnJoinTheMeeting"_s));
    EXPECT_TRUE(inMeeting(*client)) << client->log().toStdString();
}

TEST(Join, StartedAgainWithoutALinkTheClientRejoinsItsLastMeetingUntilItLeft)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto first = meeting.join(u"demo"_s, u"Ida"_s);
    ASSERT_TRUE(inMeeting(*first)) << first->log().toStdString();
    const QString home = first->dataHome();
    first->quit();

    // Closed without leaving, the client goes back to the meeting by itself.
    auto again = meeting.client({}, u"Ida-again"_s, home);
    ASSERT_TRUE(inMeeting(*again)) << again->log().toStdString();

    // Having left, it asks for a meeting again.
    ASSERT_TRUE(Meeting::closeAudioSetUp(*again)) << again->log().toStdString();
    ASSERT_TRUE(again->tap(u"btnExit"_s));
    EXPECT_EQ(endText(*again), u"You have left the meeting.");
    again->quit();
    auto afterLeaving = meeting.client({}, u"Ida-later"_s, home);
    EXPECT_TRUE(afterLeaving->waitForVisible(u"txtEventKey"_s, kJoinMs)) << afterLeaving->log().toStdString();
}

TEST(Join, AnUnknownMeetingShowsWhyAndLetsTheKeyBeTypedAgain)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto client = meeting.client({}, u"Cleo"_s);
    ASSERT_TRUE(client->waitForVisible(u"txtEventKey"_s));
    ASSERT_TRUE(client->type(u"txtEventKey"_s, u"no-such-meeting"_s));
    ASSERT_TRUE(client->tap(u"btnGo"_s));
    ASSERT_TRUE(client->waitForVisible(u"lblErrorMessage"_s, kJoinMs)) << client->log().toStdString();
    EXPECT_FALSE(client->property(u"lblErrorMessage"_s, u"text"_s).toString().isEmpty());
    screenshots(*client, u"join-no-meeting"_s);
    ASSERT_TRUE(client->tap(u"btnErrorOK"_s));
    EXPECT_TRUE(client->waitForVisible(u"txtEventKey"_s));
}

// A service that answers badly, or a host whose certificate the client does
// not trust, ends on the panel that says why; what was typed is still there.
TEST(Join, AServiceThatAnswersBadlyShowsWhyAndKeepsTheKey)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    const struct
    {
        QString misbehaviour;
        bool trustsTheHost;
        QString says;
    } cases[] = {
        {u"refuse"_s, true, u"could not look the meeting up"_s},
        {u"rubbish"_s, true, u"could not look the meeting up"_s},
        {u"normal"_s, false, u"certificate"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.misbehaviour.toStdString());
        ASSERT_TRUE(meeting.service().control(c.misbehaviour));
        QStringList arguments = meeting.deploymentArguments();
        if (!c.trustsTheHost)
            arguments = arguments.first(4); // the domain and the label, without the service's certificate
        ClientProcess client(arguments, u"Ivo"_s);
        ASSERT_TRUE(client.waitForVisible(u"txtEventKey"_s));
        ASSERT_TRUE(client.type(u"txtEventKey"_s, u"demo"_s));
        ASSERT_TRUE(client.tap(u"btnGo"_s));
        ASSERT_TRUE(client.waitForVisible(u"lblErrorMessage"_s, kJoinMs)) << client.log().toStdString();
        EXPECT_TRUE(client.property(u"lblErrorMessage"_s, u"text"_s).toString().contains(c.says, Qt::CaseInsensitive))
            << client.property(u"lblErrorMessage"_s, u"text"_s).toString().toStdString();
        if (c.misbehaviour == u"rubbish")
            screenshots(client, u"join-service-failed"_s);
        if (!c.trustsTheHost)
            continue; // its OK loads the description again, which fails the same way
        ASSERT_TRUE(client.tap(u"btnErrorOK"_s));
        ASSERT_TRUE(client.waitForVisible(u"txtEventKey"_s));
        EXPECT_EQ(client.property(u"txtEventKey"_s, u"text"_s).toString(), u"demo");
    }
}

TEST(Join, ALockedMeetingShowsTheLockedScreen)
{
    Meeting meeting({u"--meeting-state"_s, u"demo:locked"_s});
    ASSERT_TRUE(meeting.started());
    auto client = meeting.join(u"demo"_s, u"Dara"_s);
    ASSERT_TRUE(client->waitForVisible(u"lockedScreen"_s, kJoinMs)) << client->log().toStdString();
    screenshots(*client, u"join-locked"_s);
    // The rejection closes the line as well: that starts no knocking every two seconds.
    testing_support::waitUntil([] { return false; }, 4500);
    EXPECT_EQ(client->log().count("reconnect url:"), 0) << client->log().right(4000).toStdString();
    EXPECT_TRUE(client->isVisible(u"lockedScreen"_s));
}

TEST(Join, TheRecorderInstanceSkipsTheSpeedTestAndFollowsTheMeetingToItsEnd)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto recorder = meeting.join(u"demo"_s, u"Rec"_s, {u"--param"_s, u"isRecordingApp=true"_s});
    ASSERT_TRUE(recorder->waitForVisible(u"mainAppContainer"_s, kJoinMs)) << recorder->log().toStdString();
    EXPECT_FALSE(recorder->isVisible(u"btnExit"_s)) << "no control bar in the recording";
    // The server measures the recorder's connection all the same; the result
    // makes no second set of managers, which would leave the main shared object deaf.
    testing_support::waitUntil([] { return false; }, 4000);
    EXPECT_EQ(recorder->log().count("onConnectSuccess"), 1);
    ASSERT_TRUE(meeting.service().control(u"end?meeting=demo"_s));
    EXPECT_TRUE(recorder->waitForVisible(u"endedScreen"_s, kJoinMs));
    testing_support::waitUntil([] { return false; }, 3000);
    EXPECT_TRUE(recorder->isVisible(u"endedScreen"_s)) << recorder->log().right(4000).toStdString();
}

TEST(Join, AServiceThatDiesShowsTheErrorScreenAndTryAgainJoinsWhenItIsBack)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    auto client = meeting.join(u"demo"_s, u"Emil"_s);
    ASSERT_TRUE(inMeeting(*client)) << client->log().toStdString();
    // The audio set-up that greets a joiner is still open when the service goes.
    ASSERT_TRUE(client->waitForVisible(u"talkPreviewer"_s, kJoinMs));
    const QStringList samePorts{u"--http-port"_s,
                                QString::number(meeting.service().httpPort()),
                                u"--https-port"_s,
                                QString::number(meeting.service().httpsPort()),
                                u"--rtmp-port"_s,
                                QString::number(meeting.service().rtmpPort())};
    meeting.service().stop();
    // The meeting screen stays while the client tries once more; that try fails.
    ASSERT_TRUE(client->waitForVisible(u"errorScreen"_s, kJoinMs)) << client->log().toStdString();
    EXPECT_FALSE(client->isVisible(u"popUpSlot"_s)) << "a dialog of the meeting hides the error screen";
    screenshots(*client, u"join-error"_s);
    ASSERT_TRUE(meeting.service().start(samePorts)) << meeting.service().error().toStdString();
    // A message that one of the meeting's calls failed with the connection may
    // still come over the error screen; it is put away first, as a person would,
    // and then the client tries again.
    for (int tries = 0; tries < 3 && !client->isVisible(u"connectedApplication"_s); ++tries) {
        for (const char16_t *close : {u"customAlert/okButton", u"welcomeScreen/btnClose", u"talkPreviewer/btnClose"}) {
            if (client->isVisible(QString::fromUtf16(close))) {
                ASSERT_TRUE(client->tap(QString::fromUtf16(close)));
            }
        }
        if (client->isVisible(u"btnRetry"_s)) {
            ASSERT_TRUE(client->tap(u"btnRetry"_s));
        }
        client->waitForVisible(u"connectedApplication"_s, 5000);
    }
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
    screenshots(*removed, u"join-removed"_s);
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
    screenshots(*second, u"join-ended"_s);
}

} // namespace
