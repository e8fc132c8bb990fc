// The slides of a real meeting on the local service: this client, as the
// presenter, uploads a PDF through the library, watches it convert, opens it
// and turns its pages with the viewer panel; another participant follows, and
// one who joins later finds the document and the page.

#include "../../service/RtmpTestPeer.h"
#include "../../session/SessionFixture.h"
#include "ServiceProcess.h"
#include "Wait.h"
#include "controls/PopUpLayer.h"
#include "features/slides/DocumentLoader.h"
#include "features/slides/FlexPaperManager.h"
#include "session/PL_NetConnection.h"
#include "session/SharedObjectManager.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::waitUntil;
namespace Event = rtmp::SharedObjectEventType;

namespace {

const QString kMain = u"pelorin_presentation"_s;

struct Picker : slides::FilePicker
{
    void pick(const QString &, const QStringList &, QObject *, std::function<void(const QString &)> chosen) override
    {
        chosen(path);
    }
    QString path;
};

// Another participant, seen from the wire: its copy of the main shared object.
struct Follower
{
    bool join(quint16 port)
    {
        if (!peer.join(port, u"Bea"_s))
            return false;
        peer.sendSharedObject(kMain, {RtmpTestPeer::event(Event::Use)});
        return true;
    }
    bool waitFor(const QString &key, const std::function<bool(const amf::Value &)> &done)
    {
        QDeadlineTimer deadline(20'000);
        do {
            if (auto so = peer.awaitSharedObject(kMain, nullptr, 50)) {
                for (const auto &event : so->events) {
                    for (const auto &[k, v] : event.changes)
                        slots[k] = v;
                }
            }
            if (slots.contains(key) && done(slots[key]))
                return true;
        } while (!deadline.hasExpired());
        return false;
    }
    RtmpTestPeer peer;
    std::map<QString, amf::Value> slots;
};

class SlidesMeeting : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        ASSERT_TRUE(service.start()) << service.error().toStdString();
        session::PL_RootVariableVO &p = *model().rootVariableVO();
        p.setSrv(u"127.0.0.1:%1"_s.arg(service.rtmpPort()));
        p.setVersionFramework(u"1"_s);
        p.setEventKey(u"demo"_s);
        p.setPresentationSessionId(u"1"_s);
        p.setEm(u"ann@example.org"_s);
        p.setPl_al(7);
        session::User &user = *model().currentUser();
        user.setName(u"Ann"_s);
        user.setUserType(1);
        user.setDeviceType(u"android_tablet"_s);
        model().setIsPresenter(true);

        connection = std::make_unique<session::PL_NetConnection>(scheduler);
        model().setPlNetConnection(connection.get());
        connection->connectToServer();
        ASSERT_TRUE(waitUntil([&] { return connection->connected(); }, 10'000));
        model().setMainSharedObjectManager(new session::SharedObjectManager());
        ASSERT_TRUE(waitUntil([&] { return model().plMainSharedObjectSynced(); }, 10'000));
    }
    void TearDown() override
    {
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
        connection.reset();
    }
    amf::Value slot(QStringView name) const
    {
        return qobject_cast<session::SharedSlots *>(model().plMainSharedObject())->getProperty(name);
    }

    testing_support::ServiceProcess service;
    controls::PopUpLayer layer;
    std::unique_ptr<session::PL_NetConnection> connection;
};

TEST_F(SlidesMeeting, UploadOpenTurnAndEverybodyFollows)
{
    slides::FlexPaperManager panel(scheduler, {});
    panel.init();
    panel.loader()->setViewWidth(640);
    Follower bea;
    ASSERT_TRUE(bea.join(service.rtmpPort()));

    QTemporaryDir dir;
    Picker picker;
    picker.path = dir.filePath(u"Quarterly review.pdf"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"), picker.path));
    slides::LibrarySettings settings{QUrl(u"http://127.0.0.1:%1"_s.arg(service.httpPort())), &picker};
    slides::DocumentLoader library(scheduler, settings);
    library.init();
    library.uploadComponent()->browseAndUpload();

    // The list follows the conversion until the document can be opened.
    ASSERT_TRUE(waitUntil([&] { return library.rowCount() == 1 && !library.row(0).cannotOpen; }, 30'000));
    EXPECT_EQ(library.row(0).label, u"Quarterly review.pdf"_s);
    EXPECT_EQ(layer.rowCount(), 0); // no message box on the way
    scheduler.advance(2000);        // the refresh after the upload is answered like any other list

    library.setSelectedIndex(0);
    library.open();
    ASSERT_TRUE(waitUntil([&] { return panel.hasInitPages(); }, 20'000));
    EXPECT_EQ(panel.loader()->getTotalPages(), 6);
    scheduler.advance(1000);
    EXPECT_EQ(panel.loader()->getCurrPage(), 1);

    panel.next();
    panel.next();
    EXPECT_EQ(panel.txtCurrSlide(), u"Slide 3 / 6"_s);
    ASSERT_TRUE(waitUntil([&] { return slot(u"frameNum") == amf::Value(3); }));
    ASSERT_TRUE(bea.waitFor(u"frameNum"_s, [](const amf::Value &v) { return v.toNumber() == 3; }));
    EXPECT_EQ(bea.slots[u"swfFile"_s][u"Name"], amf::Value(u"Quarterly review.pdf"_s));
    EXPECT_EQ(bea.slots[u"FlexPaperSharingOn"_s], amf::Value(true));

    Follower late;
    ASSERT_TRUE(late.join(service.rtmpPort()));
    ASSERT_TRUE(late.waitFor(u"frameNum"_s, [](const amf::Value &v) { return v.toNumber() == 3; }));
    EXPECT_EQ(late.slots[u"swfFile"_s][u"Url"], slot(u"swfFile")[u"Url"]);

    // Close: the slides go off for everybody, and the document is unloaded here once the server agrees.
    panel.close();
    ASSERT_TRUE(bea.waitFor(u"FlexPaperSharingOn"_s, [](const amf::Value &v) { return v == amf::Value(false); }));
    ASSERT_TRUE(waitUntil([&] { return !panel.loader()->isLoaded(); }));
}

} // namespace
