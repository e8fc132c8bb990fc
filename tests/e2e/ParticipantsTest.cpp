// The attendee list end to end: a presenter and an attendee, each a real
// client driven by touch, and a participant on a desktop, the test's own
// connection, that reads the attendee list on the wire where the clients'
// screens do not show it (a tablet's telephone leg, a role).

#include "Meeting.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/SharedObject.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSize>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;
using testing_support::waitFor;

namespace {

constexpr int kJoinMs = 30000;
constexpr int kWireMs = 10000;
const QString kList = u"PLPeopleList.peoplelist_mc.users"_s;

bool inMeeting(ClientProcess &client) { return client.waitForVisible(u"groupAppContainer"_s, kJoinMs); }

// The row of a client's attendee list that shows `name`, as a driver path; empty when none does.
QString rowOf(ClientProcess &client, const QString &name)
{
    for (int i = 0;; ++i) {
        const QString row = u"attendeeRow_%1"_s.arg(i);
        const QJsonValue shown = client.property(row + u"/labelDisplay"_s, u"text"_s);
        if (shown.isUndefined())
            return {};
        if (shown.toString() == name)
            return row;
    }
}

bool waitForRow(ClientProcess &client, const QString &name, bool present = true)
{
    return waitFor([&] { return rowOf(client, name).isEmpty() != present; }, kWireMs);
}

// Taps one of the options that a tap on a row reveals to a presenter.
bool tapOption(ClientProcess &client, const QString &name, const QString &option)
{
    const QString row = rowOf(client, name);
    if (row.isEmpty() || (!client.isVisible(row + u"/options"_s) && !client.tap(row)))
        return false;
    return client.waitForVisible(row + u"/options"_s, 5000) && client.tap(row + u'/' + option);
}

// The telephone requests of one client keep two seconds from each other.
void letTheTelephoneRest()
{
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() > 2100; }, 3000);
}

// The participant on a desktop: its own connection, and the attendee list as the server keeps it.
class Desk
{
public:
    Desk(quint16 port, bool presenter) : m_connection(m_scheduler), m_list(m_connection, kList)
    {
        m_connection.connectTo(
            QUrl(u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(port)),
            {u"Dev"_s, u"dev@velmora.example"_s, 9001.0, presenter ? 1.0 : 3.0, true, u"127.0.0.1"_s, u"desktop"_s});
    }

    bool join()
    {
        return testing_support::waitFor([&] { return m_connection.connected(); }, kWireMs) && m_list.connect() &&
            testing_support::waitFor([&] { return m_list.isConnected(); }, kWireMs);
    }

    // The record of the participant named `name`; undefined while there is none.
    amf::Value record(const QString &name) const
    {
        for (const auto &[slot, value] : m_list.data().members()) {
            if (value[u"name"].toString() == name)
                return value;
        }
        return {};
    }

    bool waitFor(const QString &name, QStringView field, const amf::Value &value) const
    {
        return testing_support::waitFor([&] { return record(name)[field] == value; }, kWireMs);
    }

    void call(const QString &method, double id) { m_connection.call(method, nullptr, {}, {}, {amf::Value(id)}); }

    // Makes a call and waits for the service's answer: whether it refused it.
    bool refuses(const QString &method, double id)
    {
        QObject context;
        std::optional<bool> refused;
        m_connection.call(
            method,
            &context,
            [&](const amf::Value &) { refused = false; },
            [&](const amf::Value &) { refused = true; },
            {amf::Value(id)});
        testing_support::waitFor([&] { return refused.has_value(); }, kWireMs);
        return refused.value_or(false);
    }

private:
    device::QtScheduler m_scheduler;
    rtmp::Connection m_connection;
    rtmp::SharedObject m_list;
};

// The meeting's attendee PIN as the client's dial-in panel shows it.
QString pinShownBy(ClientProcess &client)
{
    QString pin;
    for (const QJsonValue tile : client.property(u"audioPinCodeContainer"_s, u"tiles"_s).toArray())
        pin += tile.toString();
    return pin;
}

class Participants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
        presenter = meeting.join(u"demo"_s, u"Pia"_s, {u"--param"_s, u"p=1"_s});
        ASSERT_TRUE(inMeeting(*presenter)) << presenter->log().toStdString();
        // She listens by telephone and leaves the dial-in information for later.
        ASSERT_TRUE(presenter->waitForVisible(u"talkPreviewer"_s, kWireMs));
        ASSERT_TRUE(presenter->tap(u"talkPreviewer/btnClose"_s));
        ASSERT_TRUE(presenter->waitForVisible(u"talkPreviewer"_s, kWireMs, false));
    }

    // The attendee, on a tablet like every client of this program.
    void joinAttendee(const QString &name)
    {
        attendee = meeting.join(u"demo"_s, name);
        ASSERT_TRUE(inMeeting(*attendee)) << attendee->log().toStdString();
        ASSERT_TRUE(waitForRow(*presenter, name + u" (Mobile)"_s)) << presenter->log().toStdString();
        ASSERT_TRUE(attendee->waitForVisible(u"talkPreviewer"_s, kWireMs)) << attendee->log().toStdString();
    }

    Meeting meeting;
    std::unique_ptr<ClientProcess> presenter, attendee;
};

TEST_F(Participants, MoodsPromotionDemotionAndRemoval)
{
    ASSERT_NO_FATAL_FAILURE(joinAttendee(u"Zoe"_s));
    Desk desk(meeting.service().rtmpPort(), true);
    ASSERT_TRUE(desk.join());
    ASSERT_TRUE(waitForRow(*presenter, u"Dev"_s));

    ASSERT_TRUE(attendee->tap(u"talkPreviewer/btnClose"_s));
    // The attendee raises a hand: the presenter's list puts her first, with the hand.
    ASSERT_NE(rowOf(*presenter, u"Zoe (Mobile)"_s), u"attendeeRow_0");
    ASSERT_TRUE(attendee->tap(u"compMoodSetting"_s));
    ASSERT_TRUE(attendee->waitForVisible(u"raiseHandSubnav"_s));
    ASSERT_TRUE(attendee->tap(u"btnQuestion"_s));
    ASSERT_TRUE(waitFor([&] { return rowOf(*presenter, u"Zoe (Mobile)"_s) == u"attendeeRow_0"; }, kWireMs));
    EXPECT_TRUE(presenter->waitForVisible(u"attendeeRow_0/icon"_s));
    EXPECT_TRUE(desk.waitFor(u"Zoe"_s, u"status", 1));
    presenter->screenshot(u"participants-hand-raised"_s);

    // The presenter lowers it again.
    ASSERT_TRUE(tapOption(*presenter, u"Zoe (Mobile)"_s, u"btnResetMood"_s));
    EXPECT_TRUE(desk.waitFor(u"Zoe"_s, u"status", 0));
    EXPECT_TRUE(waitFor([&] { return rowOf(*presenter, u"Zoe (Mobile)"_s) != u"attendeeRow_0"; }, kWireMs));

    // A tablet cannot be made a presenter; the desktop participant is demoted and promoted again.
    ASSERT_TRUE(tapOption(*presenter, u"Zoe (Mobile)"_s, u"btnPromote"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"customAlert"_s));
    EXPECT_EQ(presenter->property(u"customAlert/message"_s, u"text"_s).toString(),
              u"We're sorry, at this time a mobile attendee cannot be promote to presenter.");
    ASSERT_TRUE(presenter->tap(u"okButton"_s));
    ASSERT_TRUE(tapOption(*presenter, u"Dev"_s, u"btnPromote"_s));
    EXPECT_TRUE(desk.waitFor(u"Dev"_s, u"priority", 20));
    ASSERT_TRUE(tapOption(*presenter, u"Dev"_s, u"btnPromote"_s));
    EXPECT_TRUE(desk.waitFor(u"Dev"_s, u"priority", 2));

    // An attendee is not offered the presenter's options.
    const QString devRow = rowOf(*attendee, u"Dev"_s);
    ASSERT_TRUE(attendee->waitForVisible(devRow));
    ASSERT_TRUE(attendee->tap(devRow));
    EXPECT_FALSE(attendee->waitForVisible(devRow + u"/options"_s, 1000));

    // The presenter removes the attendee: her meeting ends, and her row goes.
    ASSERT_TRUE(tapOption(*presenter, u"Zoe (Mobile)"_s, u"btnDisconnect"_s));
    ASSERT_TRUE(attendee->waitForVisible(u"endedScreen"_s, kJoinMs)) << attendee->log().toStdString();
    EXPECT_EQ(attendee->property(u"endMessage"_s, u"text"_s).toString(),
              u"You have been disconnected by the meeting hosts.");
    EXPECT_TRUE(waitForRow(*presenter, u"Zoe (Mobile)"_s, false));

    // The desktop presenter demotes this client's presenter while her meeting options are open: her bar
    // loses the presenter's controls, and the dialog goes with them.
    ASSERT_TRUE(presenter->isVisible(u"btnEndMeeting"_s));
    ASSERT_TRUE(presenter->tap(u"btnShowMeetingAudioStates"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"meetingOptions"_s));
    desk.call(u"PLPeopleList.peoplelist_mc.makeViewer"_s, desk.record(u"Pia"_s)[u"uniqueID"].toNumber());
    EXPECT_TRUE(presenter->waitForVisible(u"btnEndMeeting"_s, kWireMs, false));
    EXPECT_TRUE(presenter->waitForVisible(u"meetingOptions"_s, kWireMs, false));
    EXPECT_TRUE(presenter->waitForVisible(u"btnFlexPaper"_s, kWireMs, false)) << "the share tools stay in view";
    EXPECT_TRUE(desk.waitFor(u"Pia"_s, u"priority", 20));
    ASSERT_TRUE(presenter->waitForVisible(u"compMoodSetting"_s));
    presenter->screenshot(u"participants-demoted"_s);

    // The line drops: she comes back as the attendee she was made, though her link says presenter.
    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    ASSERT_TRUE(waitFor([&] { return presenter->log().count("user_init completed") >= 2; }, kWireMs * 3));
    EXPECT_TRUE(presenter->log().contains("reconnect userType:3")) << presenter->log().right(4000).toStdString();
    ASSERT_TRUE(presenter->waitForVisible(u"compMoodSetting"_s));
    EXPECT_FALSE(presenter->isVisible(u"btnEndMeeting"_s));
}

TEST_F(Participants, APairedTelephoneIsMutedAndUnmutedInEachAudioMode)
{
    ASSERT_NO_FATAL_FAILURE(joinAttendee(u"Ann"_s));
    Desk desk(meeting.service().rtmpPort(), false);
    ASSERT_TRUE(desk.join());
    ASSERT_TRUE(desk.waitFor(u"Ann"_s, u"name", u"Ann"_s));
    // The presenter's calls are refused to an attendee.
    const double pia = desk.record(u"Pia"_s)[u"uniqueID"].toNumber();
    EXPECT_TRUE(desk.refuses(u"PLPeopleList.peoplelist_mc.makeViewer"_s, pia));
    EXPECT_TRUE(desk.refuses(u"PLPeopleList.peoplelist_mc.disconnectClient"_s, pia));
    EXPECT_EQ(desk.record(u"Pia"_s)[u"priority"].toNumber(), 2);

    // Without a microphone the attendee starts on the telephone, with the dial-in dialog open;
    // it closes when her telephone dials in with the PIN it shows and pairs.
    ASSERT_TRUE(attendee->waitForVisible(u"audioPinCodeContainer"_s));
    attendee->screenshot(u"participants-dial-in"_s);
    const QString pin = pinShownBy(*attendee);
    const double ann = desk.record(u"Ann"_s)[u"uniqueID"].toNumber();
    EXPECT_EQ(pin, u"1"_s + amf::numberToString(ann) + u'#');
    ASSERT_TRUE(meeting.service().phone(u"dial"_s, pin));
    EXPECT_TRUE(attendee->waitForVisible(u"talkPreviewer"_s, kWireMs, false));
    ASSERT_TRUE(waitFor([&] { return !desk.record(u"Ann"_s)[u"freeSwitchMemberID"].isMissing(); }, kWireMs));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", false));

    // Everyone unmuted: the presenter mutes her, and unmutes her; her own client moves the leg.
    letTheTelephoneRest();
    const QString row = rowOf(*presenter, u"Ann (Mobile)"_s);
    ASSERT_TRUE(presenter->tap(row + u"/btnMute"_s));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", true));
    letTheTelephoneRest();
    ASSERT_TRUE(presenter->tap(rowOf(*presenter, u"Ann (Mobile)"_s) + u"/btnMute"_s));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", false));

    // Questions and answers: every attendee is muted, and she unmutes herself.
    const auto chooseMode = [&](int index) {
        ASSERT_TRUE(presenter->tap(u"btnShowMeetingAudioStates"_s));
        ASSERT_TRUE(presenter->waitForVisible(u"meetingOptions"_s));
        ASSERT_TRUE(presenter->tap(u"modeButton%1"_s.arg(index)));
        presenter->screenshot(u"participants-meeting-options-%1"_s.arg(index));
        ASSERT_TRUE(presenter->tap(u"meetingOptions/btnClose"_s));
    };
    letTheTelephoneRest();
    chooseMode(1);
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isQAMuted", true));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", true));
    letTheTelephoneRest();
    ASSERT_TRUE(attendee->tap(rowOf(*attendee, u"Ann (Mobile)"_s) + u"/btnMute"_s));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isQAMuted", false));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", false));

    // Listen only: muted, and neither she nor the presenter can unmute her telephone.
    letTheTelephoneRest();
    chooseMode(2);
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", true));
    letTheTelephoneRest();
    EXPECT_FALSE(attendee->tap(rowOf(*attendee, u"Ann (Mobile)"_s) + u"/btnMute"_s) &&
                 desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", false));

    // Everyone unmuted again: her client unmutes her telephone.
    chooseMode(0);
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", false));

    // 25 unmuted callers more: she can still be muted, but nobody can unmute her.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(meeting.service().phone(u"call"_s, u"demo"_s));
    ASSERT_TRUE(waitForRow(*attendee, u"Phone Caller"_s));
    letTheTelephoneRest();
    ASSERT_TRUE(presenter->tap(rowOf(*presenter, u"Ann (Mobile)"_s) + u"/btnMute"_s));
    EXPECT_TRUE(desk.waitFor(u"Ann"_s, u"isFreeSwitchMuted", true));
    letTheTelephoneRest();
    ASSERT_TRUE(presenter->tap(rowOf(*presenter, u"Ann (Mobile)"_s) + u"/btnMute"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"customAlert"_s));
    EXPECT_EQ(presenter->property(u"customAlert/message"_s, u"text"_s).toString(),
              u"Cannot unmute because maximum number of unmuted attendees has been reached.");
    presenter->screenshot(u"participants-cannot-unmute"_s);
    ASSERT_TRUE(presenter->tap(u"okButton"_s));
    EXPECT_FALSE(attendee->tap(rowOf(*attendee, u"Ann (Mobile)"_s) + u"/btnMute"_s)) << "disabled at the limit";
    EXPECT_TRUE(desk.record(u"Ann"_s)[u"isFreeSwitchMuted"].toBool());

    // Her telephone hangs up: the dial-in dialog opens again.
    ASSERT_TRUE(meeting.service().phone(u"hangup"_s, pin));
    EXPECT_TRUE(attendee->waitForVisible(u"talkPreviewer"_s, kWireMs));
}

// How the list and the dialogs look on the screens the client runs on.
TEST(ParticipantsLook, TheListAndTheAudioDialogsAtEachScreenSize)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started());
    // A presenter of a free account's meeting is welcomed first.
    auto presenter = meeting.join(u"demo"_s, u"Pia"_s, {u"--param"_s, u"p=1"_s, u"--param"_s, u"af=1"_s});
    auto attendee = meeting.join(u"demo"_s, u"Ann"_s);
    ASSERT_TRUE(inMeeting(*presenter) && inMeeting(*attendee));
    ASSERT_TRUE(presenter->waitForVisible(u"welcomeScreen"_s, kWireMs));
    ASSERT_TRUE(attendee->waitForVisible(u"talkPreviewer"_s, kWireMs));
    ASSERT_TRUE(waitForRow(*presenter, u"Ann (Mobile)"_s));
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        const QString suffix = u"-%1x%2"_s.arg(size.width()).arg(size.height());
        ASSERT_TRUE(presenter->resize(size.width(), size.height()));
        ASSERT_TRUE(attendee->resize(size.width(), size.height()));
        if (presenter->isVisible(u"welcomeScreen/btnContinue"_s)) {
            presenter->screenshot(u"look-welcome"_s + suffix);
            ASSERT_TRUE(presenter->tap(u"welcomeScreen/btnContinue"_s));
        }
        ASSERT_TRUE(presenter->waitForVisible(u"welcomeScreen/audioPinCodeContainer"_s));
        presenter->screenshot(u"look-welcome-join-the-call"_s + suffix);
        ASSERT_TRUE(presenter->tap(u"welcomeScreen/btnBack"_s));
        attendee->screenshot(u"look-audio-set-up-telephone"_s + suffix);
        ASSERT_TRUE(attendee->tap(u"tabDevice"_s));
        attendee->screenshot(u"look-audio-set-up-online"_s + suffix);
        ASSERT_TRUE(attendee->tap(u"tabPhone"_s));
    }
    ASSERT_TRUE(presenter->tap(u"welcomeScreen/btnContinue"_s));
    ASSERT_TRUE(presenter->tap(u"welcomeScreen/btnClose"_s));
    ASSERT_TRUE(attendee->tap(u"talkPreviewer/btnClose"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"welcomeScreen"_s, kWireMs, false));
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        const QString suffix = u"-%1x%2"_s.arg(size.width()).arg(size.height());
        ASSERT_TRUE(presenter->resize(size.width(), size.height()));
        ASSERT_TRUE(attendee->resize(size.width(), size.height()));
        const QString row = rowOf(*presenter, u"Ann (Mobile)"_s);
        // The bar's button shows the list where the layout has put it away.
        if (!presenter->waitForVisible(row, 2000)) {
            ASSERT_TRUE(presenter->tap(u"btnAttendees"_s));
        }
        ASSERT_TRUE(presenter->waitForVisible(row));
        if (!presenter->isVisible(row + u"/options"_s)) {
            ASSERT_TRUE(presenter->tap(row));
        }
        presenter->waitForVisible(row + u"/options"_s, 1000);
        presenter->screenshot(u"look-list-presenter"_s + suffix);
        attendee->screenshot(u"look-list-attendee"_s + suffix);
        ASSERT_TRUE(presenter->tap(u"btnShowMeetingAudioStates"_s));
        ASSERT_TRUE(presenter->waitForVisible(u"meetingOptions"_s));
        presenter->screenshot(u"look-meeting-options"_s + suffix);
        ASSERT_TRUE(presenter->tap(u"meetingOptions/btnClose"_s));
        ASSERT_TRUE(presenter->waitForVisible(u"meetingOptions"_s, kWireMs, false));
    }
}

} // namespace
