// A meeting's course as clients see it: finding and signing in to the four
// kinds of meeting over SOAP, the connect that follows, the speed test and
// the statistics on the line, and every way the meeting ends for a client.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/web/SoapClient.h"
#include "platform/web/Tls.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
using testing_support::waitFor;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// Registered below as the presenter of demo. The last test signs in with it in upper case and is
// still taken as the presenter, so the service must match it regardless of case.
const QString kPresenterEmail = u"hana@example.org"_s;

// Every test gets a new fixture and with it a new service process, so a test may end the demo
// meeting without touching the next one. The SOAP client is ready before a test body runs, because
// a failed ASSERT in SetUp skips the body.
class MeetingCourseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Session ids follow the order: demo 1, board 2, later 3, shut 4.
        ASSERT_TRUE(service.start({u"--ping-interval"_s,
                                   u"300"_s,
                                   u"--meeting"_s,
                                   u"demo:Velmora demo meeting"_s,
                                   u"--meeting"_s,
                                   u"board:Board meeting:s3cret"_s,
                                   u"--meeting"_s,
                                   u"later:Planning"_s,
                                   u"--meeting"_s,
                                   u"shut:Closed doors"_s,
                                   u"--meeting-state"_s,
                                   u"later:inactive"_s,
                                   u"--meeting-state"_s,
                                   u"shut:locked"_s,
                                   u"--presenter"_s,
                                   u"demo:"_s + kPresenterEmail}))
            << service.error().toStdString();
        // This has to come before the description is loaded: the load goes over HTTPS to the
        // service, which presents its own certificate.
        ASSERT_TRUE(web::setExtraTrustedCertificate(service.certificatePath()));
        // Loading finishes later, on the event loop, so the wait that follows is what allows the
        // tests to call operations at once.
        soap.loadDescription(QUrl(u"https://127.0.0.1:%1/ws/api/Mobile.asmx?wsdl"_s.arg(service.httpsPort())));
        ASSERT_TRUE(waitFor([this] { return soap.isReady(); }, 10'000));
    }
    // The extra certificate is set through a free function and not on a member, so it would
    // outlive this fixture unless it is cleared.
    void TearDown() override { web::setExtraTrustedCertificate({}); }

    // Makes the asynchronous SOAP call look synchronous: it waits until one of the two callbacks
    // sets `done`, then returns the attributes of the reply. After a fault or a timeout the test
    // is marked as failed and the map comes back empty, so a caller reading with [] sees empty
    // strings and one reading with at() throws.
    std::map<QString, QString> invoke(const QString &operation, const QStringList &arguments)
    {
        std::map<QString, QString> attributes;
        bool done = false;
        QObject context;
        soap.call(
            operation,
            arguments,
            &context,
            [&](const web::SoapResult &result) {
                for (auto it = result.attributes.begin(); it != result.attributes.end(); ++it)
                    attributes[it.key()] = it.value();
                done = true;
            },
            [&](const QString &fault) {
                // A fault fails the test but also sets `done`, so the wait ends at once and does
                // not run its full ten seconds.
                ADD_FAILURE() << fault.toStdString();
                done = true;
            });
        EXPECT_TRUE(waitFor([&] { return done; }, 10'000));
        return attributes;
    }

    // The arguments are positional and the fourth is left empty. A refused sign-in is an ordinary
    // reply with IsLoggedIn "False" and a Reason, not a fault, so it does not fail the test here.
    std::map<QString, QString> signIn(const QString &key, const QString &name, const QString &email,
                                      const QString &password = {})
    {
        return invoke(u"ValidateLogin"_s, {key, name, email, {}, password});
    }

    // Connects the way the client does with what a sign-in reply gave it.
    std::optional<rtmp::Command> connectAs(RtmpTestPeer &peer, const std::map<QString, QString> &login,
                                           int userType = 3)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(peer.connectTcp(service.rtmpPort()));
        // With vf "1", eventKey "demo" and presentationSessionID "1" this gives
        // "VelmoraV1/demo/1". A field missing from the reply makes at() throw, which fails the
        // test.
        const QString app = u"VelmoraV"_s + login.at(u"vf"_s) + u'/' + login.at(u"eventKey"_s) + u'/' +
            login.at(u"presentationSessionID"_s);
        // The order of these values is the protocol: the server tells them apart by position. The
        // user type is only the client's own claim; the sign-in decides who is a presenter.
        return peer.connectApp(app,
                               {login.at(u"screenName"_s),
                                login.at(u"em"_s),
                                login.at(u"pl_al"_s).toDouble(),
                                double(userType),
                                true,
                                login.at(u"websrv"_s),
                                u"android_tablet"_s});
    }

    // Members are built in this order and destroyed in reverse. `soap` takes a reference to
    // `scheduler` in its initializer, so it has to stay below it.
    ServiceProcess service;
    device::QtScheduler scheduler;
    web::SoapClient soap{scheduler};
};

// One row of the sign-in table: what the client sends, then what FindMeeting, ValidateLogin and
// the connect are expected to answer.
struct Kind
{
    // Only printed in failure messages. It may contain spaces, since the test names are built from
    // the row's index.
    const char *name;
    QString key;
    QString password;
    bool active;
    bool requiresPassword;
    // Separate from `active` and from the connect result: a wrong password fails here on an active
    // meeting, while a locked meeting signs in and is refused only at the connect.
    bool signedIn;
    QString app; // where to connect when the sign-in gives no address
    // Empty when the row ends after the sign-in and no connect is checked.
    QString connectCode;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const Kind &k, std::ostream *os) { *os << k.name; }

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class MeetingKinds : public MeetingCourseTest, public ::testing::WithParamInterface<Kind>
{};

// Walks one row through the client's three steps: find the meeting, sign in, connect. Each step is
// checked even where the one before it refused, as long as the row says what to expect.
TEST_P(MeetingKinds, AreFoundSignedInToAndConnectedToAsTheirStateSays)
{
    const Kind &kind = GetParam();
    auto found = invoke(u"FindMeeting"_s, {kind.key});
    EXPECT_EQ(found[u"IsActive"_s], kind.active ? u"True"_s : u"False"_s);
    // An inactive meeting says why, in words a person can act on.
    EXPECT_EQ(found[u"Reason"_s].size() > 20, !kind.active) << found[u"Reason"_s].toStdString();
    // An inactive or unknown meeting is not asked about its password, as nobody can sign in to it.
    if (kind.active) {
        EXPECT_EQ(found[u"requiresPassword"_s], kind.requiresPassword ? u"True"_s : u"False"_s);
    }

    auto login = signIn(kind.key, u"Ann"_s, u"ann@example.org"_s, kind.password);
    EXPECT_EQ(login[u"IsLoggedIn"_s], kind.signedIn ? u"True"_s : u"False"_s);
    // A reason is given exactly when the sign-in is refused.
    EXPECT_EQ(login[u"Reason"_s].isEmpty(), kind.signedIn);
    if (kind.signedIn) {
        EXPECT_EQ(login[u"isPresenter"_s], u"False"_s);
    }
    // Checked after the sign-in, so that a password written to the log by either SOAP operation
    // would be found.
    EXPECT_FALSE(service.log().contains(u"s3cret"_s));

    RtmpTestPeer peer;
    std::optional<rtmp::Command> reply;
    // A signed-in client connects with what the reply gave it. A refused one has no address, so
    // the row may supply one to show that the connect is refused as well, without relying on the
    // sign-in.
    if (kind.signedIn) {
        reply = connectAs(peer, login);
    } else if (!kind.app.isEmpty()) {
        ASSERT_TRUE(peer.connectTcp(service.rtmpPort()));
        reply = peer.connectApp(kind.app, RtmpTestPeer::identity(u"Ann"_s));
    }
    // The wrong password and unknown rows stop here with `reply` still unset.
    if (kind.connectCode.isEmpty())
        return;
    ASSERT_TRUE(reply);
    // Accepted and rejected connects both carry their information object as the first argument, so
    // one check of the code serves both.
    const amf::Value info = reply->arguments.at(0);
    EXPECT_EQ(info[u"code"].toString(), kind.connectCode);
    if (kind.key == u"shut") { // the client shows its locked screen on this
        EXPECT_TRUE(info[u"application"][u"message"].toString().contains(u"locked"_s));
    }
}

// The locked row is the one to note: the meeting is found active and the sign-in succeeds, yet the
// connect is rejected. The inactive row is refused at every step.
INSTANTIATE_TEST_SUITE_P(
    Table, MeetingKinds,
    ::testing::Values(
        Kind{"open", u"demo"_s, {}, true, false, true, {}, u"NetConnection.Connect.Success"_s},
        Kind{"password", u"board"_s, u"s3cret"_s, true, true, true, {}, u"NetConnection.Connect.Success"_s},
        Kind{"wrong password", u"board"_s, u"secret"_s, true, true, false, {}, {}},
        Kind{"inactive",
             u"later"_s,
             {},
             false,
             false,
             false,
             u"VelmoraV1/later/3"_s,
             u"NetConnection.Connect.Rejected"_s},
        Kind{"locked", u"shut"_s, {}, true, false, true, {}, u"NetConnection.Connect.Rejected"_s},
        Kind{"unknown", u"nope"_s, {}, false, false, false, {}, {}}));

// Uses the program's own rtmp::Connection in place of the test peer, so both ends of the speed
// test are the real ones. The steps share one connection and build on each other: the counts in
// `probes` and the traffic in the statistics add up over the whole test.
TEST_F(MeetingCourseTest, SpeedTestAndStatisticsOverTheProgramsOwnConnection)
{
    rtmp::Connection connection(scheduler);
    rtmp::ClientMethods client;
    QObject context;
    // Filled over both runs and never cleared, hence 10 after the first and 20 after the second.
    std::vector<qsizetype> probes; // payload size of each onBWCheck
    std::vector<std::vector<amf::Value>> results;
    std::vector<double> acks;
    std::vector<double> ids;
    client.on(u"onBWCheck"_s, &context, [&](const std::vector<amf::Value> &arguments) {
        probes.push_back(arguments.empty() ? 0 : arguments.front().toString().size());
        return amf::Value(0.0);
    });
    client.on(u"onBWDone"_s, &context, [&](const std::vector<amf::Value> &arguments) {
        results.push_back(arguments);
        return amf::Value();
    });
    client.on(u"ack"_s, &context, [&](const std::vector<amf::Value> &arguments) {
        // A missing argument is recorded as -1, which can equal no block size, so it shows up in
        // the comparison instead of crashing the handler.
        acks.push_back(arguments.empty() ? -1 : arguments.front().toNumber());
        return amf::Value();
    });
    client.on(u"ncClientUniqueID"_s, &context, [&](const std::vector<amf::Value> &arguments) {
        ids.push_back(arguments.empty() ? -1 : arguments.front().toNumber());
        return amf::Value();
    });
    // The handlers are in place before the connect, since the server starts calling the client by
    // itself once it is connected.
    connection.setClient(&context, &client);
    const auto login = signIn(u"demo"_s, u"Ann"_s, u"ann@example.org"_s);
    connection.connectTo(QUrl(u"rtmp://%1/VelmoraV1/demo/1"_s.arg(login.at(u"srv"_s))),
                         {u"Ann"_s,
                          u"ann@example.org"_s,
                          login.at(u"pl_al"_s).toDouble(),
                          3.0,
                          true,
                          login.at(u"websrv"_s),
                          u"android_tablet"_s});

    // The server leads the download half by itself: ten probes, the first one empty.
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }, 10'000));
    // The unique id must have come, exactly once, by the time the speed test reports its result.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_GT(ids.front(), 0);
    ASSERT_EQ(probes.size(), 10u);
    EXPECT_EQ(probes.front(), 0);
    EXPECT_EQ(probes.back(), 8 * 1024);
    ASSERT_EQ(results.front().size(), 4u);
    const double kbps = results.front()[0].toNumber();
    EXPECT_GT(kbps, 1000) << "loopback is faster than that";
    // Ten probes less the empty first one leave nine of 8 KB each, so 72.
    EXPECT_EQ(results.front()[1].toNumber(), 9 * 8); // kilobytes sent
    EXPECT_GE(results.front()[3].toNumber(), 0);     // latency, ms
    EXPECT_LT(results.front()[3].toNumber(), 1000);

    // A client that got nothing usable asks for another run.
    connection.call(u"checkBandwidth"_s, nullptr, {}, {});
    // The call itself has no callbacks; the second run is seen by its own onBWDone.
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }, 10'000));
    EXPECT_EQ(probes.size(), 20u);

    // The upload half: every block is acknowledged with its size.
    const QByteArray block(16 * 1024, '\x2a');
    for (int i = 0; i < 3; ++i)
        connection.call(u"recData"_s, &context, [](const amf::Value &) {}, {}, {amf::Value::bytes(block)});
    ASSERT_TRUE(waitFor([&] { return acks.size() == 3; }, 10'000));
    // Compares count, order and size: 16 * 1024 is 16384 for each of the three blocks.
    EXPECT_EQ(acks, (std::vector<double>{16384, 16384, 16384}));

    amf::Value stats;
    connection.call(u"getStats"_s, &context, [&](const amf::Value &result) { stats = result; }, {});
    // Undefined stands for "no answer yet". An error reply has no callback here, so it would show
    // as a timeout.
    ASSERT_TRUE(waitFor([&] { return !stats.isUndefined(); }, 10'000));
    for (const char16_t *field : {u"ping_rtt", u"msg_dropped", u"bw_out", u"bw_in"})
        EXPECT_TRUE(stats[QString::fromUtf16(field)].isNumber()) << QString::fromUtf16(field).toStdString();
    // Twenty probes went out and three blocks came in: both directions carried something.
    EXPECT_GT(stats[u"bw_out"].toNumber(), 0);
    EXPECT_GT(stats[u"bw_in"].toNumber(), 0);
    EXPECT_GE(stats[u"ping_rtt"].toNumber(), 0);
    EXPECT_LT(stats[u"ping_rtt"].toNumber(), 1000);
    EXPECT_EQ(stats[u"msg_dropped"].toNumber(), 0);

    // The server's clock, and the recording status of a service that records nothing.
    amf::Value clock;
    amf::Value recording;
    connection.call(u"client_getServerTime"_s,
                    &context,
                    [&](const amf::Value &result) { clock = result; },
                    {},
                    {amf::Value::date(1), amf::Value::date(1)});
    connection.call(
        u"client_getRecordingStatus"_s, &context, [&](const amf::Value &result) { recording = result; }, {});
    ASSERT_TRUE(waitFor([&] { return !clock.isUndefined() && !recording.isUndefined(); }, 10'000));
    EXPECT_TRUE(clock[u"serverTime"].isDate());
    // A minute of tolerance: the check is that the value is the present time in milliseconds, not
    // that the clocks agree closely.
    EXPECT_NEAR(clock[u"serverTime"].dateValue(), double(QDateTime::currentMSecsSinceEpoch()), 60'000);
    EXPECT_TRUE(clock[u"serverTimeZoneOffset"].isNumber());
    ASSERT_EQ(recording.size(), 3);
    EXPECT_EQ(recording.at(1), amf::Value(true)); // the demo meeting has the service's demo recording
    EXPECT_EQ(recording.at(2), amf::Value(false));

    // The log viewer's send: a text is kept in the service's log under the sender's name; anything else is refused.
    std::vector<std::pair<bool, amf::Value>> stored;
    // The flag in each pair records which callback ran, result or error. The checks below rely on
    // the answers coming in the order of the calls, the text first.
    for (const amf::Value &log : {amf::Value(u"first line\nsecond line\n"_s), amf::Value(42.0)})
        connection.call(
            u"client_storeLog"_s,
            &context,
            [&](const amf::Value &result) { stored.emplace_back(true, result); },
            [&](const amf::Value &info) { stored.emplace_back(false, info); },
            {log});
    ASSERT_TRUE(waitFor([&] { return stored.size() == 2; }, 10'000));
    EXPECT_EQ(stored[0], std::make_pair(true, amf::Value(true)));
    EXPECT_FALSE(stored[1].first);
    ASSERT_TRUE(waitFor([&] { return service.log().contains(u"| second line"_s); }, 10'000))
        << service.log().toStdString();
    // The closing newline does not count as a further line: "first line\nsecond line\n" is two
    // lines.
    EXPECT_TRUE(service.log().contains(u"application log of Ann <ann@example.org> with 2 lines"_s));
}

struct Ending
{
    const char *name;
    QString control; // what is posted to the control endpoint
    QString call;    // what the client hears before it is hung up
    // True when the whole meeting is over; false when only Ann is sent away and the meeting goes
    // on for Bea and newcomers.
    bool meetingEnds;
};

void PrintTo(const Ending &e, std::ostream *os) { *os << e.name; }

class Endings : public MeetingCourseTest, public ::testing::WithParamInterface<Ending>
{};

// Ann is the one the control request is aimed at, Bea is the bystander and Cal arrives afterwards.
// Together they show how far each ending reaches.
TEST_P(Endings, ReachTheConnectedClientAndHangUp)
{
    const Ending &ending = GetParam();
    RtmpTestPeer ann, bea;
    ASSERT_TRUE(ann.join(service.rtmpPort(), u"Ann"_s));
    ASSERT_TRUE(bea.join(service.rtmpPort(), u"Bea"_s));
    ann.sendSharedObject(u"pelorin_presentation"_s, {RtmpTestPeer::event(Event::Use)});
    ASSERT_TRUE(ann.awaitSharedObject(u"pelorin_presentation"_s));

    ASSERT_TRUE(service.control(ending.control));
    const auto call = ann.awaitCall(ending.call);
    ASSERT_TRUE(call);
    // Transaction id 0 means that the server expects no answer to the call.
    EXPECT_EQ(call->transactionId, 0);
    if (ending.meetingEnds) {
        ASSERT_EQ(call->arguments.size(), 1u); // the end address
        EXPECT_TRUE(call->arguments[0].isString());
        // The status said it first, so a client that loses the line knows the meeting is over.
        bool completed = false;
        // The end call has already been heard, so a status change found among the messages
        // received is one that did not need a later message to arrive.
        for (const auto &m : ann.inbox()) {
            const auto so = rtmp::decodeSharedObject(m);
            // A message that is not a shared object message decodes to nothing and is passed over
            // with an empty list.
            for (const auto &e : so ? so->events : std::vector<rtmp::SharedObjectEvent>{}) {
                for (const auto &[key, value] : e.changes)
                    completed = completed || (key == u"session_status_id" && value.toNumber() == 3);
            }
        }
        EXPECT_TRUE(completed);
    }
    EXPECT_TRUE(ann.waitClosed());

    // Only the meeting's end reaches the others and keeps people out.
    EXPECT_EQ(bea.awaitCall(ending.call, ending.meetingEnds ? 5'000 : 300).has_value(), ending.meetingEnds);
    EXPECT_EQ(invoke(u"FindMeeting"_s, {u"demo"_s})[u"IsActive"_s], ending.meetingEnds ? u"False"_s : u"True"_s);
    RtmpTestPeer cal;
    ASSERT_TRUE(cal.connectTcp(service.rtmpPort()));
    // Cal connects without a SOAP sign-in, so the refusal after an end comes from the media server
    // itself.
    const auto again = cal.connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(u"Cal"_s));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, ending.meetingEnds ? u"_error"_s : u"_result"_s);
}

// The control text is the request's path and query: "remove" and "idle" name a participant, "end"
// only the meeting.
INSTANTIATE_TEST_SUITE_P(
    Table, Endings,
    ::testing::Values(Ending{"end", u"end?meeting=demo"_s, u"ncEndPresentation"_s, true},
                      Ending{"remove", u"remove?meeting=demo&participant=Ann"_s, u"ncDisconnectUser"_s, false},
                      Ending{"idle", u"idle?meeting=demo&participant=Ann"_s, u"ncIdleClose"_s, false}));

// Each refused request lacks one thing: a known meeting, any meeting, a known participant, any
// participant, and the event to raise. Ann must not notice any of them.
TEST_F(MeetingCourseTest, ControlNamesAKnownMeetingAndParticipant)
{
    RtmpTestPeer ann;
    ASSERT_TRUE(ann.join(service.rtmpPort(), u"Ann"_s));
    EXPECT_FALSE(service.control(u"end?meeting=nope"_s));
    EXPECT_FALSE(service.control(u"end"_s));
    EXPECT_FALSE(service.control(u"remove?meeting=demo&participant=Zed"_s));
    EXPECT_FALSE(service.control(u"idle?meeting=demo"_s));
    EXPECT_FALSE(service.control(u"raise?meeting=demo&participant=Ann"_s));
    // Waiting for something that must not come costs the full time, so the limit is short.
    EXPECT_FALSE(ann.awaitCall(u"ncDisconnectUser"_s, 200));
    EXPECT_FALSE(ann.isClosed());

    // An event raised on one participant's client comes through its generic dispatcher.
    ASSERT_TRUE(service.control(u"raise?meeting=demo&participant=Ann&event=onBroadcastSettings"_s));
    const auto raised = ann.awaitCall(u"serverFunctionDispatcher"_s);
    ASSERT_TRUE(raised.has_value());
    ASSERT_FALSE(raised->arguments.empty());
    // The dispatcher is one client method for every raised event, with the event's name as its
    // first argument.
    EXPECT_EQ(raised->arguments[0].toString(), u"onBroadcastSettings");
    EXPECT_FALSE(ann.isClosed());
}

TEST_F(MeetingCourseTest, SecondSignInWithTheSameNameAndAddressClosesTheOlderOne)
{
    RtmpTestPeer older, other, newer;
    ASSERT_TRUE(older.join(service.rtmpPort(), u"Ann"_s));
    // Annabel begins with "Ann", so she would be closed too if names were compared by prefix.
    ASSERT_TRUE(other.join(service.rtmpPort(), u"Annabel"_s));
    ASSERT_TRUE(newer.join(service.rtmpPort(), u"Ann"_s));
    EXPECT_TRUE(older.awaitCall(u"ncDuplicateClose"_s));
    EXPECT_TRUE(older.waitClosed());
    EXPECT_FALSE(newer.awaitCall(u"ncDuplicateClose"_s, 300));
    EXPECT_FALSE(newer.isClosed());
    EXPECT_FALSE(other.isClosed());
}

TEST_F(MeetingCourseTest, OnlyASignedInPresenterEndsTheMeeting)
{
    // An attendee, and one who only says it is a presenter, are refused.
    RtmpTestPeer attendee, pretender, presenter;
    ASSERT_TRUE(connectAs(attendee, signIn(u"demo"_s, u"Ann"_s, u"ann@example.org"_s)));
    ASSERT_TRUE(pretender.join(service.rtmpPort(), u"Pat"_s));
    for (RtmpTestPeer *peer : {&attendee, &pretender}) {
        // call() gives the transaction id by which awaitResult finds the matching answer.
        const auto refused = peer->awaitResult(peer->call(u"client_SetSessionStatus"_s, {3}));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->name, u"_error"_s);
    }
    EXPECT_FALSE(attendee.awaitCall(u"ncEndPresentation"_s, 300));

    // The upper-case address has to be recognised as the registered one.
    auto login = signIn(u"demo"_s, u"Hana"_s, kPresenterEmail.toUpper());
    EXPECT_EQ(login[u"isPresenter"_s], u"True"_s);
    ASSERT_TRUE(connectAs(presenter, login, 1));
    // Nothing but the end can be set.
    const auto other = presenter.awaitResult(presenter.call(u"client_SetSessionStatus"_s, {2}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->name, u"_error"_s);

    // Sent as a notification, so there is no result to wait for; success shows in the calls that
    // reach everyone.
    presenter.notify(u"client_SetSessionStatus"_s, {3});
    // The presenter who ended the meeting is hung up like the others.
    for (RtmpTestPeer *peer : {&attendee, &pretender, &presenter}) {
        EXPECT_TRUE(peer->awaitCall(u"ncEndPresentation"_s));
        EXPECT_TRUE(peer->waitClosed());
    }
}

} // namespace
