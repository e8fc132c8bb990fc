// The attendee list over the wire: this client's list on its own connection
// to the local service, a presenter as a second client. The presenter mutes
// the paired telephone of this client's participant, and this client mutes
// its leg through the server; a demotion and a removal follow.

#include "QtPrinters.h"
#include "RtmpTestPeer.h"
#include "ServiceProcess.h"
#include "features/participants/AttendeeList.h"
#include "features/participants/RemoteSlotStore.h"
#include "features/participants/UserSlot.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using participants::AttendeeList;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
using testing_support::waitFor;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// The model's calls go out on the program's own RTMP connection.
class Calls : public QObject, public session::ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
public:
    // Keeps a reference, so the connection has to outlive this object; the test declares it first
    // for that reason.
    explicit Calls(rtmp::Connection &connection) : m_connection(connection) {}
    // Hands the request on unchanged. The handlers and arguments are moved, so they must not be
    // touched here afterwards.
    void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
              amf::Elements args) override
    {
        m_connection.call(method, context, std::move(onResult), std::move(onFault), std::move(args));
    }

private:
    rtmp::Connection &m_connection;
};

// Blocks until the reply is finished or 5 s have passed. Without an HTTP answer the status
// attribute is empty and reads as 0, so a timeout or a refused connection returns false like any
// status other than 200.
bool post(quint16 port, const QString &path)
{
    QNetworkAccessManager network;
    // The path is filled in last, so a "%23" inside it is not taken for a place marker by a later
    // arg().
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_s.arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain"_ba);
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
    waitFor([&reply] { return reply->isFinished(); }, 5000);
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

// Two clients share one meeting on a real service process: Bea through the program's own classes
// and Ann through a bare test peer. Nearly every step is asynchronous, so each is followed by a
// wait for its visible effect before the next begins.
TEST(AttendeeWire, APresenterMutesAPairedTelephoneAndTheOwnClientMutesItsLeg)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    // The model is a process-wide instance, so state left by an earlier test is dropped before
    // this test's scheduler is put in and the instance is fetched.
    session::PL_ModelLocator::releaseAll();
    device::QtScheduler scheduler;
    session::PL_ModelLocator::configure({&scheduler, {}, {}, {}, {}});
    session::PL_ModelLocator &model = *session::PL_ModelLocator::getInstance();

    rtmp::Connection connection(scheduler);
    rtmp::ClientMethods client;
    QObject context;
    // The server tells the client its id through this call. The id goes into the model and the
    // current user, and the wait after connecting uses the change from 0 as the sign that the
    // client is known.
    client.on(u"ncClientUniqueID"_s, &context, [&](const std::vector<amf::Value> &args) {
        model.setUniqueUserId(args.at(0).toNumber());
        model.currentUser()->setUniqueID(args.at(0).toNumber());
        return amf::Value();
    });
    // The handler is in place before connecting, so the server's id call cannot arrive unheard.
    connection.setClient(&context, &client);
    connection.connectTo(QUrl(u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(service.rtmpPort())),
                         {u"Bea"_s, u"bea@example.org"_s, 5.0, 3.0, true, u"127.0.0.1"_s, u"android_tablet"_s});
    ASSERT_TRUE(waitFor([&] { return model.currentUser()->uniqueID() != 0; }, 10'000));
    const double bea = model.currentUser()->uniqueID();
    Calls calls(connection);
    model.setPlNetConnection(&calls);
    model.currentUser()->setHasSelectedPhone(true);
    model.currentUser()->setDeviceType(u"android_tablet"_s);

    // Merge is hooked up before the store connects; the other way round, the first change set
    // could pass without reaching the list.
    AttendeeList list([&connection](AttendeeList &self) {
        auto *store = new participants::RemoteSlotStore(connection, u"PLPeopleList.peoplelist_mc.users"_s, &self);
        QObject::connect(store, &participants::RemoteSlotStore::sync, &self, &AttendeeList::merge);
        store->connect();
        return store;
    });
    list.onConnect();
    ASSERT_TRUE(waitFor([&] { return list.firstChangeOccurred(); }, 10'000));

    RtmpTestPeer ann(true);
    ASSERT_TRUE(ann.connectTcp(service.rtmpPort()));
    ASSERT_TRUE(ann.connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(u"Ann"_s, 1)));
    ASSERT_TRUE(waitFor([&] { return list.rows()->rowCount() == 2; }, 10'000));

    // Bea's telephone dials in with her PIN and pairs.
    ASSERT_TRUE(post(service.httpPort(), u"/_phone/dial/1"_s + amf::numberToString(bea) + u"%23"_s));
    ASSERT_TRUE(waitFor([&] { return model.currentUser()->isPaired(); }, 10'000));
    session::User *row = list.rows()->find(bea);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isFreeSwitchMuted());
    EXPECT_TRUE(row->hasSelectedPhone()) << "a tablet starts on the telephone";

    // The presenter mutes her: her own client mutes the leg through the server
    // (telephone requests keep 2 s from the client's start and from each other).
    ASSERT_TRUE(waitFor([&] { return scheduler.now() > 2100; }, 5000));
    // Starts from the current record and changes one field, because the request replaces the whole
    // slot and a shorter record would lose the other fields.
    amf::Value record = list.store()->slot(participants::UserSlot::slotName(bea));
    record.set(u"isPresenterMuted"_s, true);
    // Ann joins the shared object before she asks for a change to it.
    ann.sendSharedObject(u"PLPeopleList.peoplelist_mc.users"_s, {RtmpTestPeer::event(Event::Use)});
    ann.sendSharedObject(u"PLPeopleList.peoplelist_mc.users"_s,
                         {RtmpTestPeer::event(Event::RequestChange, participants::UserSlot::slotName(bea), record)});
    // First her flag comes back to Bea's row. The bridge's flag follows in a second step, after
    // Bea's own client has reacted and asked for the mute.
    ASSERT_TRUE(waitFor([&] { return row->isPresenterMuted(); }, 10'000));
    EXPECT_TRUE(waitFor([&] { return row->isFreeSwitchMuted(); }, 10'000)) << service.log().toStdString();

    // Demotion and removal of the presenter's own row by the service's change sets.
    const double annId = [&] {
        for (session::User *u : list.rows()->usersList())
            if (u->uniqueID() != bea)
                return u->uniqueID();
        return 0.0;
    }();
    ann.call(u"PLPeopleList.peoplelist_mc.makeViewer"_s, {amf::Value(annId)});
    // Looks the row up anew on each poll and tests it for null, so no pointer is held across
    // change sets. Priority 20 is the viewer's.
    EXPECT_TRUE(
        waitFor([&] { return list.rows()->find(annId) && list.rows()->find(annId)->priority() == 20; }, 10'000));
    ann.call(u"PLPeopleList.peoplelist_mc.disconnectClient"_s, {amf::Value(bea)});
    // Waits for something that must not happen, so a passing run spends the full second here. The
    // demotion has been seen by now; otherwise Ann might still have the right to remove Bea.
    EXPECT_FALSE(waitFor([&] { return !list.rows()->find(bea); }, 1000)) << "a demoted presenter removes nobody";

    connection.close();
    // The call object and the scheduler are locals of this test, so the shared model drops the
    // first, and the empty configuration replaces the second.
    model.setPlNetConnection(nullptr);
    session::PL_ModelLocator::releaseAll();
    session::PL_ModelLocator::configure({});
}

} // namespace

#include "AttendeeWireTest.moc"
