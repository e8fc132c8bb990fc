// The program's own RTMP client classes against the service, directly and
// through the tunnel: three participants connect, share the meeting's main
// object and hear one another's writes and messages.

#include "ServiceProcess.h"

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/SharedObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

using Changes = std::vector<rtmp::SharedObject::Change>;

// Runs the program's own connection and shared-object classes against a real service, with the
// same test body over plain RTMP and over the HTTP tunnel. Callbacks append what they hear to each
// participant's vectors, and the test waits on those vectors. The order matters: a participant
// connects, sees the success status, opens the shared object and gets a first sync before its
// properties are read.
struct Participant
{
    Participant(device::Scheduler &scheduler, const QString &name) : name(name), connection(scheduler)
    {
        QObject::connect(&connection, &rtmp::Connection::status, &context, [this](const amf::Value &info) {
            statuses.push_back(info[u"code"].toString());
        });
        // A greeting without arguments is stored as an empty string, so it still ends the wait for
        // one.
        client.on(u"hello"_s, &context, [this](const std::vector<amf::Value> &arguments) {
            greetings.push_back(arguments.empty() ? QString() : arguments.front().toString());
            return amf::Value();
        });
    }

    // Attaches the client and the sync handler before connecting, so the first sync cannot go
    // unrecorded. The parameter is the shared object's name and hides the participant's own.
    void open(const QString &name)
    {
        main = std::make_unique<rtmp::SharedObject>(connection, name);
        main->setClient(&context, &client);
        QObject::connect(main.get(), &rtmp::SharedObject::sync, &context, [this](const Changes &changes) {
            syncs.push_back(changes);
        });
        EXPECT_TRUE(main->connect());
    }

    QString name;
    QObject context;
    rtmp::Connection connection;
    rtmp::ClientMethods client;
    // Null until open() has run.
    std::unique_ptr<rtmp::SharedObject> main;
    std::vector<QString> statuses;
    std::vector<Changes> syncs;
    std::vector<QString> greetings;
};

// The parameter is true for the tunnel and false for a direct connection.
class OwnClient : public ::testing::TestWithParam<bool>
{};

TEST_P(OwnClient, ParticipantsShareTheMainObject)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    const QUrl url(GetParam() ? u"rtmpt://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(service.httpPort())
                              : u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(service.rtmpPort()));

    // Declared before the participants, so it outlives the connections built on it.
    device::QtScheduler scheduler;
    // Held by pointer because the callbacks capture each participant's address, which must not
    // change as the vector grows.
    std::vector<std::unique_ptr<Participant>> people;
    for (const QString &name : {u"Ann"_s, u"Bea"_s, u"Cal"_s}) {
        people.push_back(std::make_unique<Participant>(scheduler, name));
        Participant &p = *people.back();
        p.connection.connectTo(
            url, {name, QString(name + u"@example.org"_s), 42.0, 3.0, true, u"127.0.0.1"_s, u"android_tablet"_s});
        // Waits for any status and then checks which came first, so a rejection shows up at once
        // and not as a timeout.
        ASSERT_TRUE(waitFor([&] { return !p.statuses.empty(); }, 10'000));
        ASSERT_EQ(p.statuses.front(), QString::fromUtf16(rtmp::StatusCode::ConnectSuccess));
        p.open(u"pelorin_presentation"_s);
        ASSERT_TRUE(waitFor([&] { return !p.syncs.empty(); }, 10'000));
        EXPECT_EQ(p.main->property(u"session_status_id"_s).toNumber(), 2);
    }
    Participant &ann = *people[0];
    Participant &bea = *people[1];
    Participant &cal = *people[2];

    // Everybody has heard of everybody else, so nothing but the write below comes next.
    for (Participant *p : {&ann, &bea, &cal}) {
        ASSERT_TRUE(waitFor([&] { return p->main->property(u"totalWebAttendeeCount"_s).toNumber() == 3; }, 10'000))
            << p->name.toStdString();
    }
    // Drops the syncs caused by joining, so the front entry below can only come from a later
    // change.
    ann.syncs.clear();
    bea.syncs.clear();
    cal.syncs.clear();
    // A slot nobody owns: the meeting's own ones are the server's or a presenter's.
    ann.main->setProperty(u"note"_s, u"Ann"_s);
    for (Participant *p : {&ann, &bea, &cal}) {
        ASSERT_TRUE(waitFor([&] { return !p->syncs.empty(); }, 10'000)) << p->name.toStdString();
        // The writer sees its own change confirmed as "success", while the others are told of it
        // as "change".
        const QString code = p == &ann ? u"success"_s : u"change"_s;
        // Compares the whole sync, so a second slot changing in the same one would fail the test
        // too.
        EXPECT_EQ(p->syncs.front(), (Changes{{u"note"_s, code}})) << p->name.toStdString();
        EXPECT_EQ(p->main->property(u"note"_s).toString(), u"Ann"_s);
    }

    // A sent message comes back to its sender as well, so Bea is among those who must hear it.
    bea.main->send(u"hello"_s, {u"from Bea"_s});
    for (Participant *p : {&ann, &bea, &cal}) {
        ASSERT_TRUE(waitFor([&] { return !p->greetings.empty(); }, 10'000)) << p->name.toStdString();
        EXPECT_EQ(p->greetings.front(), u"from Bea"_s);
    }
}

// Gives the two runs readable names: false becomes "Direct" and true "Tunnelled".
INSTANTIATE_TEST_SUITE_P(Transports, OwnClient, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Tunnelled" : "Direct"; });

} // namespace
