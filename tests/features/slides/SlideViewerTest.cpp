/*
 * Drives a FlexPaperManager against an in-memory shared object and loopback servers, and checks
 * the page it shows, the slots it writes and the events it sends. Slots set directly on mainObject
 * are there without an announcement; those set through change() also reach the bus as the server's
 * echo would. Two clocks run: the scheduler is moved by hand with advance() or runFrame(), while
 * downloads need the real event loop and are awaited with waitUntil. The panel's own writes bring
 * no echo here, so a test sends one itself when the reaction to it matters.
 */
#include "SlidesFixture.h"
#include "features/recording/RecordingCommandsDispatcher.h"
#include "features/slides/FlexPaperManager.h"
#include "features/slides/SlideView.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;
using slides::FlexPaperManager;
using ViewState = FlexPaperManager::ViewState;

namespace {

TEST(SlideGeometry, PagesFitInsideTheViewCentred)
{
    struct Case
    {
        QSizeF content;
        QRectF box;
        QRectF fitted;
    };
    // The smaller of the two ratios sets the scale and the spare room is halved. In the third case
    // the ratios are 800/300 and 600/400, so the scale is 1.5, the width 450 and the left edge 10
    // + (800 - 450) / 2 = 185. A content or box without width gives an empty rectangle, not a
    // division by zero.
    const std::vector<Case> cases{
        {{400, 300}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {{400, 300}, {0, 0, 800, 800}, {0, 100, 800, 600}},
        {{300, 400}, {10, 10, 800, 600}, {185, 10, 450, 600}},
        {{0, 300}, {0, 0, 800, 600}, {}},
        {{400, 300}, {0, 0, 0, 600}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slides::fitInside(c.content, c.box), c.fitted) << c.box.width() << "x" << c.box.height();
}

TEST(SlideGeometry, PlaybackCopiesLieInTheSessionsFolder)
{
    EXPECT_EQ(slides::playbackDocumentAddress(u"https://h/slides/deck"_s, u"57"_s), u"https://h/slides/57/deck"_s);
    // An address already in the session's folder comes back as it is, so applying the function
    // twice does no harm.
    EXPECT_EQ(slides::playbackDocumentAddress(u"https://h/slides/57/deck"_s, u"57"_s), u"https://h/slides/57/deck"_s);
    EXPECT_EQ(slides::playbackDocumentAddress(u"deck"_s, u"57"_s), u"57/deck"_s);
    // The number elsewhere in the address is not the session's folder.
    EXPECT_EQ(slides::playbackDocumentAddress(u"http://h:34579/deck"_s, u"57"_s), u"http://h:34579/57/deck"_s);
    // The folder has to match as a whole: 570 merely begins with 57, so the session's folder is
    // still added after it.
    EXPECT_EQ(slides::playbackDocumentAddress(u"https://h/570/deck"_s, u"57"_s), u"https://h/570/57/deck"_s);
}

// The panel is built in SetUp but init() is left to each test, so that a test can first set the
// slots, the role or the playback flags that init() is to find.
class SlideViewer : public testing_support::SlidesTest
{
protected:
    void SetUp() override
    {
        SlidesTest::SetUp();
        QFile deck(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.swf"));
        ASSERT_TRUE(deck.open(QIODevice::ReadOnly));
        server.files[u"review.swf"_s] = deck.readAll();
        // This one is served with a success status, so its load fails on the contents; missing.swf
        // in the tests below fails on a 404 instead.
        server.files[u"broken.swf"_s] = "FWS\x0a garbage"_ba;
        panel = std::make_unique<FlexPaperManager>(scheduler, slides::LibrarySettings{});
        // Pages are drawn at the view's width, so waitLoaded() has an image to wait for and a test
        // can check for 320 pixels.
        panel->loader()->setViewWidth(320);
    }
    void TearDown() override
    {
        // The panel goes first, while the shared object and the connection it works with are still
        // set on the model.
        panel.reset();
        SlidesTest::TearDown();
    }
    amf::Value shared(const QString &file) { return record(file, 50, server.url(file)); }
    // Loading ends in two steps: the document's pages become known, then the current page is
    // drawn. Waiting for the first alone could leave pageImage() still null.
    bool waitLoaded()
    {
        return testing_support::waitUntil([&] { return panel->hasInitPages(); }, 15000) &&
            testing_support::waitUntil([&] { return !panel->loader()->pageImage().isNull(); }, 15000);
    }
    int page() const { return panel->loader()->getCurrPage(); }
    // Replays session 57; what the panel tells the playback bar about its loads.
    const std::vector<QString> &replayOfSession57()
    {
        model().rootVariableVO()->setIsRecordingPlayback(true);
        model().rootVariableVO()->setPresentationSessionId(u"57"_s);
        for (QStringView type : {session::MeetingEvent::FLEX_PAPER_RECORDING_START_LOAD,
                                 session::MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD})
            model().messageTarget()->listen(
                type, &busContext, [this](const session::BusEvent &e) { loadEvents.push_back(e.type()); });
        return loadEvents;
    }

    testing_support::FileServer server;
    std::unique_ptr<FlexPaperManager> panel;
    QObject busContext;
    std::vector<QString> loadEvents;
};

TEST_F(SlideViewer, ALateJoinerLoadsTheSharedDocumentAndShowsTheSharedPageASecondAfter)
{
    // Set without events, as a late joiner finds them: init() has to read the slots by itself.
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    mainObject.setProperty(u"swfFile"_s, shared(u"review.swf"_s));
    mainObject.setProperty(u"frameNum"_s, 3);
    QSignalSpy states(panel.get(), &FlexPaperManager::stateChanged);
    panel->init();
    EXPECT_EQ(panel->state(), ViewState::SelectDocuments); // the sharing switch ends there, loading or not
    EXPECT_EQ(panel->documentURL(), server.url(u"review.swf"_s));
    EXPECT_FALSE(panel->canControlSlides());

    change(u"frameNum"_s, 4); // while loading: not applied yet
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(panel->state(), ViewState::SelectDocuments);
    // The slot already says 4, yet the document opens on its first page; the shared page follows
    // after the delay.
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(panel->txtCurrSlide(), u"Slide 1 / 6"_s);
    EXPECT_EQ(panel->loader()->pageImage().width(), 320); // drawn at the view's size

    // The two steps pin the delay to exactly 1000 ms. The page shown then is 4, not the 3 that
    // init() found, so a change made during the load wins.
    scheduler.advance(999);
    EXPECT_EQ(page(), 1);
    scheduler.advance(1);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(panel->txtCurrSlide(), u"Slide 4 / 6"_s);

    // For a deck of six pages these are below the range, above it, empty, a text and a fraction.
    // Each leaves page 4 in place; nothing is clamped, converted or rounded.
    for (const amf::Value &ignored :
         {amf::Value(0), amf::Value(7), amf::Value::null(), amf::Value(u"2"_s), amf::Value(2.5)}) {
        change(u"frameNum"_s, ignored);
        EXPECT_EQ(page(), 4) << ignored.debugString().toStdString();
    }
    change(u"frameNum"_s, 6);
    EXPECT_EQ(page(), 6);
    // The deck came in a single request, and turning its pages fetched nothing more.
    EXPECT_EQ(server.requests, 1);
}

TEST_F(SlideViewer, APresenterTurnsPagesForEverybodyAndClosesTheSlides)
{
    model().setIsPresenter(true);
    panel->init();
    EXPECT_TRUE(panel->canControlSlides());
    EXPECT_EQ(panel->txtCurrSlide(), u"Slide 0 / 0"_s);
    panel->previous();
    panel->next(); // no document: nothing moves, nothing is written
    // Undefined means the slot was never written, which differs from the null that close() leaves
    // further down.
    EXPECT_TRUE(slot(u"frameNum").isUndefined());

    change(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, shared(u"review.swf"_s));
    // Here the sharing switch comes before the document, so the loading view is what remains; the
    // late joiner above ends in SelectDocuments instead.
    EXPECT_EQ(panel->state(), ViewState::LoadingDocuments);
    change(u"frameNum"_s, 1);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(panel->state(), ViewState::SelectDocuments);
    panel->previous(); // on page 1
    EXPECT_EQ(slot(u"frameNum"), amf::Value(1));
    panel->next();
    EXPECT_EQ(page(), 2); // at once, before the echo
    // next() moves the page locally and writes the slot in the same call, so the presenter does
    // not wait for the server.
    EXPECT_EQ(slot(u"frameNum"), amf::Value(2));
    EXPECT_EQ(panel->txtCurrSlide(), u"Slide 2 / 6"_s);
    // lastPage() moves the loader without touching the slot. So the slot still holds 2 while page
    // 6 is shown, and a write by next() would be noticed.
    panel->loader()->lastPage();
    panel->next(); // on the last page
    EXPECT_EQ(slot(u"frameNum"), amf::Value(2));

    panel->close();
    EXPECT_EQ(panel->txtCurrSlide(), u"Nothing loaded"_s);
    EXPECT_FALSE(panel->hasInitPages());
    EXPECT_EQ(slot(u"FlexPaperSharingOn"), amf::Value(false));
    EXPECT_TRUE(slot(u"swfFile").isNull());
    EXPECT_TRUE(slot(u"FlexPaperScroll").isNull());
    EXPECT_TRUE(slot(u"frameNum").isNull());
    EXPECT_TRUE(panel->loader()->isLoaded()); // until the echo of "swfFile"
    // close() has only written the slots; the document itself is dropped when the null comes back
    // on the bus.
    change(u"swfFile"_s, amf::Value::null());
    EXPECT_FALSE(panel->loader()->isLoaded());
    EXPECT_EQ(panel->txtCurrSlide(), u"Nothing loaded"_s);

    model().setIsPresenter(false);
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::MeetingEvent::MAKE_VIEWER_SCREEN));
    EXPECT_FALSE(panel->canControlSlides());
}

TEST_F(SlideViewer, ADocumentThatFailsIsToldAndKeepsSharedPagesAway)
{
    panel->init();
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, shared(u"broken.swf"_s));
    // The boxes stay open through this test, so the count rises by one for each failure: the
    // broken file, the missing one, then the refused address.
    ASSERT_TRUE(testing_support::waitUntil([&] { return boxCount() == 1; }, 15000));
    EXPECT_EQ(lastBox(), std::pair(u"There was an error loading the document."_s, u"Error Loading"_s));
    EXPECT_EQ(panel->state(), ViewState::SelectDocuments);
    EXPECT_FALSE(panel->hasInitPages());

    change(u"swfFile"_s, shared(u"missing.swf"_s));
    ASSERT_TRUE(testing_support::waitUntil([&] { return boxCount() == 2; }, 15000));
    // The address is anybody's word: only http and https are fetched.
    change(u"swfFile"_s,
           record(u"local.pdf"_s,
                  50,
                  u"file://"_s + QStringLiteral(VELMORA_SOURCE_DIR) + u"/tests/data/slides/review.swf"_s));
    scheduler.advance(1); // the refusal comes on the next turn
    EXPECT_EQ(boxCount(), 3);
    EXPECT_FALSE(panel->loader()->isLoaded());

    // A text in place of a record loads nothing.
    const int before = server.requests;
    change(u"swfFile"_s, server.url(u"review.swf"_s));
    // The server answers on this thread's event loop, so a stray request could be counted only if
    // the loop runs for a while.
    QTest::qWait(50);
    EXPECT_EQ(server.requests, before);
}

TEST_F(SlideViewer, TheRecorderShowsNoBoxForADocumentThatFails)
{
    model().rootVariableVO()->setIsRecordingApp(true);
    panel->init();
    // No box will tell when the load has failed, so the loader's own signal is awaited; the spy
    // has to exist before the document is announced.
    QSignalSpy failed(panel->loader(), &slides::PDF2SWFLoader::onDocumentLoadedError);
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, shared(u"broken.swf"_s));
    ASSERT_TRUE(testing_support::waitUntil([&] { return failed.count() == 1; }, 15000));
    EXPECT_EQ(boxCount(), 0);
    EXPECT_EQ(panel->state(), ViewState::SelectDocuments);
}

TEST_F(SlideViewer, PlaybackHoldsTheRecordingWhileADocumentLoadsAndShowsNoBox)
{
    const std::vector<QString> &events = replayOfSession57();
    panel->init();
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, shared(u"review.swf"_s));
    // Playback looks in the session's folder. The file server matches names of one path segment,
    // so 57/review.swf is a 404 and this load fails.
    EXPECT_EQ(panel->documentURL(), server.url(u"57/review.swf"_s));
    ASSERT_TRUE(testing_support::waitUntil([&] { return events.size() == 2; }, 15000));
    // The completing event follows a failed load too; without it the recording would stay held at
    // this document.
    EXPECT_EQ(events,
              (std::vector<QString>{u"FLEX_PAPER_RECORDING_START_LOAD"_s, u"FLEX_PAPER_RECORDING_COMPLETE_LOAD"_s}));
    EXPECT_EQ(boxCount(), 0); // the address is not served here, and playback shows no box

    model().setIsPresenter(true);
    // A second init() with the presenter flag set, so that close() is held back by the playback
    // and not by a viewer's role.
    panel->init();
    panel->close();
    EXPECT_EQ(slot(u"FlexPaperSharingOn"), amf::Value(true)); // nothing written in playback
}

// Sends one answer of `size` bytes slowly, a piece every 40 ms, as a distant host would.
class TricklingServer : public QTcpServer
{
public:
    // The size includes the four bytes sent along with the headers, so it must be at least 4.
    explicit TricklingServer(qint64 size) : m_size(size)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(m_size) + "\r\n\r\nFWS\x0a");
            // As a child of the socket, the timer is deleted with it and cannot write to a
            // connection that is gone.
            auto *timer = new QTimer(socket);
            // Each tick sends up to 64 KiB. For a size of 1 MiB, 1048572 bytes are left after the
            // first four: fifteen full pieces and one of 65532, about 640 ms in all. The counter
            // lives in the lambda, which is why that is mutable.
            connect(timer, &QTimer::timeout, socket, [socket, timer, left = m_size - 4]() mutable {
                const qint64 piece = std::min<qint64>(left, 64 << 10);
                socket->write(QByteArray(piece, 'x'));
                left -= piece;
                if (left == 0)
                    timer->stop();
            });
            timer->start(40);
        });
    }
    QString url() const { return u"http://127.0.0.1:%1/slow.swf"_s.arg(serverPort()); }

private:
    qint64 m_size;
};

TEST_F(SlideViewer, TheLoadingViewShowsHowMuchOfTheDocumentHasCome)
{
    // What it holds does not matter here: only how it comes.
    TricklingServer slow(1 << 20);
    std::vector<int> shown;
    QObject::connect(panel.get(), &FlexPaperManager::loadProgressChanged, [&] {
        // Reports outside the loading view are left out, since a reset there would break the
        // rising order checked below.
        if (panel->state() == ViewState::LoadingDocuments)
            shown.push_back(panel->loadProgress());
    });
    panel->init();
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, record(u"slow.pdf"_s, 50, slow.url()));
    // The bytes are no real document, so the error box appears once they have all come and marks
    // the end of the download.
    ASSERT_TRUE(testing_support::waitUntil([&] { return boxCount() == 1; }, 15000));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // At least two values strictly between 0 and 100 show that progress is reported on the way,
    // not just at the start and the end.
    EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](int p) { return p > 0 && p < 100; }), 2)
        << shown.size() << " reports, the last " << shown.back();
    EXPECT_EQ(shown.back(), 100);
}

TEST_F(SlideViewer, PlaybackGoesOnWhenTheDocumentItWaitsForIsClosed)
{
    // A seek lands where the document is closed while it still loads from a host that never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const std::vector<QString> &events = replayOfSession57();
    panel->init();
    mainObject.setProperty(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, record(u"deck.pdf"_s, 50, u"http://127.0.0.1:%1/deck.swf"_s.arg(silent.serverPort())));
    // The hold is announced within change() itself, before the event loop has run.
    EXPECT_EQ(events, std::vector<QString>{u"FLEX_PAPER_RECORDING_START_LOAD"_s});
    change(u"swfFile"_s, amf::Value::null());
    EXPECT_EQ(events,
              (std::vector<QString>{u"FLEX_PAPER_RECORDING_START_LOAD"_s, u"FLEX_PAPER_RECORDING_COMPLETE_LOAD"_s}));
    // A close with nothing loading has nothing to resume.
    change(u"swfFile"_s, amf::Value::null());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SlideViewer, ASeekInAReplayGoesStraightToTheReplayedPage)
{
    // The same deck under a second name: both have six pages, and the request count tells whether
    // the other one was really fetched.
    server.files[u"other.swf"_s] = server.files[u"review.swf"_s];
    const std::vector<QString> &events = replayOfSession57();
    model().rootVariableVO()->setPresentationSessionId(QString()); // the documents served as they are named
    const auto command = [](double time, const QString &name, const amf::Value &argument) {
        return std::make_shared<recording::RecordingCommand>(time, name, argument, QString());
    };
    // A seek lands on the last values at or before its time: 25 gives page 4, 12 gives 2, 35 gives
    // 3, and 6 comes before any page command, so page 1. At 45 the other document is open on page
    // 5. The pages are texts here, which the live test above ignores as slot values.
    const recording::RecordingScript script{command(5, u"FlexPaperSharingOn"_s, true),
                                            command(5, u"swfFile"_s, shared(u"review.swf"_s)),
                                            command(10, u"frameNum"_s, u"2"_s),
                                            command(20, u"frameNum"_s, u"4"_s),
                                            command(30, u"frameNum"_s, u"3"_s),
                                            command(40, u"swfFile"_s, shared(u"other.swf"_s)),
                                            command(40, u"frameNum"_s, u"5"_s)};
    recording::RecordingCommandsDispatcher replay(script, scheduler, nullptr);
    panel->init();
    std::vector<int> pages;
    // Collects each page the loader reports, so a brief stop on page 1 would show up as an extra
    // entry.
    QObject::connect(panel->loader(), &slides::PDF2SWFLoader::pageChanged, [&] { pages.push_back(page()); });
    const auto seek = [&](double seconds) {
        // The frame is run by hand so that work the seek leaves to the scheduler is done before
        // the checks.
        replay.onSeek(seconds);
        scheduler.runFrame();
    };

    // The document opens at the replayed page: neither loaded twice nor shown on its first page first.
    seek(25);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(pages, std::vector<int>{4});
    EXPECT_EQ(panel->txtCurrSlide(), u"Slide 4 / 6"_s);
    EXPECT_EQ(server.requests, 1);

    // Seeks within the same document only move its page, at once; before any page was turned, the first.
    for (const auto &[target, expected] : std::vector<std::pair<double, int>>{{12, 2}, {35, 3}, {6, 1}}) {
        seek(target);
        EXPECT_TRUE(panel->hasInitPages()) << target;
        EXPECT_EQ(page(), expected) << target;
    }
    EXPECT_EQ(server.requests, 1);

    // A seek into another document opens that one at its own replayed page.
    pages.clear();
    seek(45);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(pages, std::vector<int>{5});
    EXPECT_EQ(server.requests, 2);
    // Past the delay used for a late joiner, no postponed page turn may move the replayed page.
    scheduler.advance(FlexPaperManager::kPageDelayMs);
    EXPECT_EQ(page(), 5);
    // Two loads with a start and a completion each make 4; the three seeks inside the first
    // document add none.
    EXPECT_EQ(events.size(), 4u) << "one hold and one resume for each document loaded";
}

} // namespace
