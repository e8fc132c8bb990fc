/*
 * Shows the whole meeting screen in a real Qt Quick window and checks which parts are visible,
 * where they lie and what a tap on them sets off. A test builds the shell, feeds it slots, model
 * flags and events through the fixture, and hands it to the QML skin as its host. Two clocks are
 * at work: delays inside the shell pass when the test advances `scheduler`, while loading, layout
 * and animation take real time and are polled with `waitFor`. The shell must be built before the
 * harness, so that the skin goes first at the end of the scope. Screenshots record what the
 * assertions don't measure.
 */
#include "MeetingFixture.h"
#include "QuickHarness.h"
#include "controls/Fonts.h"
#include "controls/SessionControlButton.h"
#include "controls/ToolTipManager.h"
#include "features/chat/PL_TextChat.h"
#include "features/slides/SlidesPart.h"
#include "meeting/ConnectedApplication.h"
#include "meeting/EasterEggModal.h"
#include "meeting/ShellParts.h"
#include "meeting/controlbar/PL_SessionControl.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is left out of the program unless something refers to its plugin
// class; without these lines the skin's imports could fail when it loads.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_MeetingPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SlidesPlugin)

using namespace Qt::StringLiterals;
using meeting::ConnectedApplication;
using session::MeetingEvent;
using testing_support::QuickHarness;

namespace {

// Two landscape sizes and one portrait, where the width is tightest for the bar and the dialogs.
const QSize kSizes[] = {{1280, 800}, {1024, 768}, {800, 1280}};

// Gives the last part of a screenshot's name, so 1280 by 800 becomes "1280x800" and the pictures
// of different sizes don't overwrite each other.
QString sizeName(QSize size) { return QString::number(size.width()) + u'x' + QString::number(size.height()); }

// Serves a converted deck of the real converter on loopback, as the service does.
class DeckServer
{
public:
    DeckServer()
    {
        // Read once and kept, so each request gets the same bytes whatever number of sizes a test
        // runs through.
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.swf"));
        if (file.open(QIODevice::ReadOnly))
            m_deck = file.readAll();
        // The handler captures `this` and runs from the event loop of the thread that owns the
        // server, so a request is answered only while the test lets events run, as it does inside
        // a wait.
        m_server.route(u"/review.swf"_s, [this] {
            return QHttpServerResponse(QByteArrayLiteral("application/x-shockwave-flash"), m_deck);
        });
        // Port 0 lets the system choose a free port, which keeps test programs running side by
        // side from clashing. `listen` returns the port it got, and `url()` is built from that.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url() const { return u"http://127.0.0.1:%1/review.swf"_s.arg(m_port); }
    static constexpr int kPages = 6;

private:
    QHttpServer m_server;
    QByteArray m_deck;
    quint16 m_port = 0;
};

// Holds the steps the tests share: building a shell in a given role, showing it, sharing slides,
// and asking about items by object name. googletest makes a new object for each test, so `deck` is
// new per test too, but a loop that calls `SetUp` again keeps the same server and port.
class MeetingSkinsTest : public testing_support::MeetingTest
{
protected:
    // Runs once before the first test of the suite. Text is measured with these fonts, so the
    // checks of what fits in the window depend on them.
    static void SetUpTestSuite() { controls::loadFonts(); }

    // The role is in the model before the shell is built, and the presenter event comes after,
    // when there are parts to hear it. The caller owns the result and must keep it alive longer
    // than the harness that shows it.
    std::unique_ptr<ConnectedApplication> startShell(bool presenter)
    {
        model().setIsPresenter(presenter);
        // The parts the running client makes: the bar, the strip, the attendee list, the slides.
        auto shell = std::make_unique<ConnectedApplication>(scheduler, meeting::featureParts({}));
        if (presenter)
            raise(MeetingEvent::MAKE_PRESENTER_SCREEN); // the bar takes its role
        setSlot(u"meeting_title"_s, amf::Value(u"Quarterly planning with the regional teams"_s));
        setSlot(u"meeting_host"_s, amf::Value(u"Ada Lindqvist"_s));
        setSlot(u"meeting_date"_s, amf::Value(u"Tuesday, 29 December"_s));
        setSlot(u"meeting_time"_s, amf::Value(u"10:00"_s));
        return shell;
    }
    // The skin gets a bare pointer to the shell and does not own it. At 1280x800 the pointer is
    // parked at (853, 400): two thirds across, half way down.
    QQuickItem *show(QuickHarness &harness, ConnectedApplication &shell)
    {
        QQuickItem *skin = harness.show(ConnectedApplication::skin(), {{u"host"_s, QVariant::fromValue(&shell)}});
        // The pointer rests on the stage, not on a bar button whose tip would cover the picture.
        QTest::mouseMove(&harness.view(), QPoint(harness.view().width() * 2 / 3, harness.view().height() / 2));
        return skin;
    }
    // Shares the deck at `page`, as a presenter opening it in the library does.
    void shareSlides(int page = 1)
    {
        // Sharing is switched on first, then the document is named, then the page. Nothing is
        // loaded when this returns; a test has to wait with `slideShown`.
        setSlot(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(true));
        setSlot(
            MeetingEvent::FLEX_PAPER_URL.toString(),
            amf::Value::object({{u"Name"_s, u"Quarterly review.pdf"_s}, {u"Url"_s, deck.url()}, {u"Status"_s, 50}}));
        setSlot(MeetingEvent::FLEX_PAPER_PAGE.toString(), amf::Value(page));
    }
    // Waits until the slide panel shows the picture of `page`.
    bool slideShown(QuickHarness &harness, int page)
    {
        // Loading takes real time but the page delay runs on `scheduler`, so the condition itself
        // moves that clock on at each poll. Other timers on `scheduler` move with it, by an amount
        // that depends on the number of polls, so don't call this in the middle of an exact timing
        // check.
        return QuickHarness::waitFor(
            [&] {
                // The shared page applies a moment after the document is ready.
                scheduler.advance(slides::FlexPaperManager::kPageDelayMs);
                // Looked up again at each poll, because the panel may be created while waiting;
                // until then a null result just counts as not shown.
                QQuickItem *view = harness.find(u"slideView"_s);
                return view && view->isVisible() && view->property("shownPage").toInt() == page;
            },
            15000);
    }
    // Taps the control named `name` inside the item named `within`: names repeat across panels.
    static bool tapWithin(QuickHarness &harness, const QString &within, const QString &name)
    {
        // `findChild` follows QObject ownership, not the visual tree, so the control must be a
        // QObject descendant of the outer item. A missing or hidden item gives false without a
        // tap; otherwise the tap lands on the item's centre in window coordinates.
        QQuickItem *outer = harness.find(within);
        QQuickItem *item = outer ? outer->findChild<QQuickItem *>(name) : nullptr;
        return item && item->isVisible() &&
            harness.tapAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    }
    static bool visibleItem(QuickHarness &harness, const QString &name)
    {
        // `isVisible` also takes hidden ancestors into account, but not size, so an item that is
        // laid out to nothing is ruled out here. An item that has slid out of the window still
        // counts as visible, which is why tests pair this with `inside` or a position. A name that
        // isn't found gives false, just like a hidden item.
        QQuickItem *item = harness.find(name);
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }
    // Whether the item lies wholly inside the window.
    static bool inside(QuickHarness &harness, const QString &name)
    {
        QQuickItem *item = harness.find(name);
        if (!item)
            return false;
        // Measures place only: a hidden item can pass.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The box is shrunk by one pixel on each side to forgive borders and rounding. In a window
        // 1280 wide, an item reaching to 1281 passes and one reaching to 1282 fails.
        return QRectF(QPointF(0, 0), harness.view().size()).contains(box.adjusted(1, 1, -1, -1));
    }

    DeckServer deck;
};

TEST_F(MeetingSkinsTest, WaitingScreenUntilTheWorkingAreaShows)
{
    for (QSize size : kSizes) {
        // googletest brackets the whole test, not each size, so the loop sets the fixture up and
        // tears it down itself for every pass.
        SetUp();
        {
            // The shell outlives its skin.
            auto shell = startShell(false);
            QuickHarness harness(size);
            // The markup and the wording are judged in the screenshot alone; the assertion below
            // looks only at the label's place.
            setSlot(u"meeting_welcome_message"_s, amf::Value(u"Welcome! <b>Not bold</b>, we start at ten."_s));
            show(harness, *shell);
            ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"lblTitle"_s); }));
            EXPECT_TRUE(inside(harness, u"lblMeetingWelcomeMessage"_s));
            EXPECT_FALSE(visibleItem(harness, u"mainAppContainer"_s));
            harness.screenshot(u"meeting-waiting-"_s + sizeName(size));

            raise(MeetingEvent::ATTENDANCE_LIST_INIT);
            EXPECT_TRUE(QuickHarness::waitFor([&] { return !visibleItem(harness, u"attendeeWaitingScreen"_s); }));
            // There is no wait here on purpose: once the waiting screen has gone, the working area
            // must already be there, with no empty screen in between.
            EXPECT_TRUE(visibleItem(harness, u"mainAppContainer"_s));
        }
        // The inner block has closed, so first the harness and then the shell are gone before the
        // fixture is torn down. The shell was built on the fixture's `scheduler` and must not
        // outlive this step.
        TearDown();
    }
}

TEST_F(MeetingSkinsTest, FourStageStatesForBothRoles)
{
    struct Look
    {
        const char *name;
        bool video;
        bool content;
        meeting::RightPanel::State state;
    };
    // Each row pairs what is shared with the state the right panel must reach. With two roles and
    // three sizes this makes 24 passes, each with its own shell and picture.
    const Look looks[] = {{"nothing", false, false, meeting::RightPanel::State::NothingShared},
                          {"video", true, false, meeting::RightPanel::State::VideoOnly},
                          {"content", false, true, meeting::RightPanel::State::ContentOnly},
                          {"both", true, true, meeting::RightPanel::State::BothVideoAndContent}};
    for (bool presenter : {true, false}) {
        for (QSize size : kSizes) {
            for (const Look &look : looks) {
                SetUp();
                {
                    auto shell = startShell(presenter);
                    QuickHarness harness(size);
                    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
                    // Video and slides are set before the live state is announced, and all of it
                    // before the skin exists, so the skin has to draw a state it did not see
                    // arrive.
                    model().setIsBroadcastingVideo(look.video);
                    if (look.content)
                        shareSlides(2);
                    raise(MeetingEvent::VID_CONF_LIVE_STATE);
                    // Checked without waiting, so the panel must have worked out its state by the
                    // time the events return. A failure here lies in the shell, not in the skin.
                    ASSERT_EQ(shell->rightPanel()->state(), look.state);
                    show(harness, *shell);
                    scheduler.runFrame();
                    // The left panel comes in only after this delay on `scheduler`. Without the
                    // step the wait for x to reach 0 below would have nothing to start the slide.
                    scheduler.advance(ConnectedApplication::kLeftPanelDelayMs);
                    ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"rightPanel"_s); }));
                    EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"leftPanel"_s)->x() == 0; }));
                    EXPECT_EQ(visibleItem(harness, u"nothingSharedScreen"_s), !look.video && !look.content);
                    EXPECT_EQ(visibleItem(harness, u"contentShare"_s), look.content);
                    if (look.content) {
                        EXPECT_TRUE(slideShown(harness, 2));
                        EXPECT_TRUE(inside(harness, u"txtCurrSlide"_s));
                        // Attendees see the same page as the presenter but have no button to turn
                        // it.
                        EXPECT_EQ(visibleItem(harness, u"btnNext"_s), presenter);
                    }
                    if (!look.video && !look.content) {
                        EXPECT_TRUE(inside(harness, u"lnkAudioSetup"_s));
                        EXPECT_TRUE(inside(harness, u"lnkDialIn"_s));
                    }
                    // The strip slides to its place before the picture is taken.
                    const qreal stripY = shell->rightPanel()->subNavShown() ? 0 : -100;
                    // A hidden strip rests at -100, above its place at 0. The exact comparison
                    // works because it is polled until the slide has ended on its target.
                    EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"subNavigation"_s)->y() == stripY; }));
                    // Role, look and size all go into the name, as in
                    // "meeting-stage-presenter-both-1280x800", so no pass replaces the picture of
                    // another.
                    harness.screenshot(u"meeting-stage-"_s + (presenter ? u"presenter-"_s : u"attendee-"_s) +
                                       QString::fromLatin1(look.name) + u'-' + sizeName(size));
                }
                TearDown();
            }
        }
    }
}

TEST_F(MeetingSkinsTest, TitleEditedByTouchAndAudioLinksTapped)
{
    auto shell = startShell(true);
    QuickHarness harness;
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    scheduler.runFrame();
    show(harness, *shell);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"lnkAudioSetup"_s); }));
    // Recording starts before the taps, since events raised earlier would not be counted.
    const auto asked = record(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
    ASSERT_TRUE(harness.tap(u"lnkAudioSetup"_s));
    ASSERT_TRUE(harness.tap(u"lnkDialIn"_s));
    // Both links raise the same event, so two taps must give two entries; one entry would mean
    // that one of the links does nothing.
    EXPECT_TRUE(QuickHarness::waitFor([&] { return asked->size() == 2; }));

    // A title of 10,000 characters stays on one line inside the stage.
    setSlot(u"meeting_title"_s, amf::Value(QString(10000, u'W')));
    // The slot takes all 10,000 characters and the field cuts them to 1000. Waiting for that
    // length makes sure the checks below see the new title and not the one from `startShell`.
    ASSERT_TRUE(QuickHarness::waitFor([&] {
        return harness.find(u"lblTitle"_s)->property("text").toString().size() == 1000; // the field's own limit
    }));
    EXPECT_TRUE(inside(harness, u"lblTitle"_s));
    // A title that wrapped or grew would push the links beneath it off the stage, so their place
    // is checked again.
    EXPECT_TRUE(inside(harness, u"lnkAudioSetup"_s));
    harness.screenshot(u"meeting-long-title"_s);
}

// The bar's connection light, at every size: a tap moves the participant to
// the telephone and asks for the dial-in information.
TEST_F(MeetingSkinsTest, TheConnectionLightAsksForTheTelephone)
{
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        // The fixture is not set up again between these two sizes; only the shell and the harness
        // are new for each.
        auto shell = startShell(false);
        QuickHarness harness(size);
        raise(MeetingEvent::ATTENDANCE_LIST_INIT);
        scheduler.runFrame();
        show(harness, *shell);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"fsIndicator"_s); }));
        EXPECT_TRUE(inside(harness, u"fsIndicator"_s));
        // A 32 pixel box in a full touch target.
        const QQuickItem *target = harness.find(u"fsIndicator"_s);
        // The item that takes the tap and the light that is drawn are separate: the light must
        // measure exactly 32 by 32, while the shorter side of the target must be at least 44.
        const QQuickItem *light = harness.find(u"freeSwitchConnectionLight"_s);
        ASSERT_TRUE(light);
        EXPECT_EQ(QSizeF(light->width(), light->height()), QSizeF(32, 32));
        EXPECT_GE(std::min(target->width(), target->height()), 44);
        // Called anew for each size, so the expected count is 1 in both passes.
        const auto asked = record(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
        ASSERT_TRUE(harness.tap(u"fsIndicator"_s));
        EXPECT_TRUE(QuickHarness::waitFor([&] { return asked->size() == 1; }));
        harness.screenshot(u"meeting-bar-light-"_s + sizeName(size));
    }
}

// An attendee has no record button: the bar says that the meeting is being
// recorded, from the status asked for at the start and from the live slot,
// and a tap on it brings up its tip.
TEST_F(MeetingSkinsTest, AttendeesSeeThatTheMeetingIsRecorded)
{
    for (const bool presenter : {false, true}) {
        SCOPED_TRACE(presenter ? "presenter" : "attendee");
        auto shell = startShell(presenter);
        QuickHarness harness(QSize(800, 1280));
        raise(MeetingEvent::ATTENDANCE_LIST_INIT);
        // The bar takes its role a few frames into the start.
        for (int frame = 0; frame < 4; ++frame)
            scheduler.runFrame();
        show(harness, *shell);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"btnExit"_s); }));
        EXPECT_FALSE(visibleItem(harness, u"recordingIndicator"_s)) << "not recorded yet";

        model().setIsRecording(true);
        // The flag goes into the model first and the event then tells the bar to look; the other
        // way round the bar would find the old value.
        raise(MeetingEvent::INIT_RECORDING_WIZARD);
        // For an attendee this returns as soon as the indicator shows. For a presenter the
        // condition must stay false, so the whole second is spent making sure that nothing turns
        // up late.
        EXPECT_EQ(QuickHarness::waitFor([&] { return visibleItem(harness, u"recordingIndicator"_s); }, 1000),
                  !presenter);
        if (presenter) {
            EXPECT_FALSE(visibleItem(harness, u"recordingIndicator"_s)) << "the record button shows it";
            continue;
        }
        // Laid out in its place in the bar before a finger goes to it.
        const QQuickItem *indicator = harness.find(u"recordingIndicator"_s);
        // An item can be visible before the bar has placed it. A tap worked out at that moment
        // would aim at x 0 and miss the indicator's final place.
        ASSERT_TRUE(QuickHarness::waitFor([&] { return indicator->x() > 0; }));
        EXPECT_TRUE(inside(harness, u"recordingIndicator"_s));
        controls::ToolTipManager tips(scheduler);
        // The tip appears through the static main manager, so one is put in place just for the
        // tap.
        controls::ToolTipManager::setMain(&tips);
        ASSERT_TRUE(harness.tap(u"recordingIndicator"_s));
        // Tips open in the window's overlay, beside the meeting screen; this
        // one hangs centred under the indicator.
        const double middle = indicator->mapToScene(QPointF(indicator->width() / 2, 0)).x();
        EXPECT_TRUE(QuickHarness::waitFor([&] {
            const QQuickItem *tip = QuickHarness::findIn(harness.view().contentItem(), u"customTooltip"_s);
            // Both centres are compared in window coordinates, since the tip and the indicator
            // have different parents. Less than a pixel of difference is allowed, as half of an
            // odd width is a fraction.
            return tip && tip->isVisible() && std::abs(tip->mapToScene(QPointF(tip->width() / 2, 0)).x() - middle) < 1;
        }));
        harness.screenshot(u"meeting-bar-recorded"_s);

        // `tips` is local to this pass, so the static pointer is cleared before it goes out of
        // scope.
        controls::ToolTipManager::setMain(nullptr);

        // Recording began through the model and an event; it ends through the slot alone, so both
        // routes to the indicator are covered.
        setSlot(u"isRecording"_s, amf::Value(false));
        EXPECT_TRUE(QuickHarness::waitFor([&] { return !visibleItem(harness, u"recordingIndicator"_s); }));
    }
}

// The recorder instance shows no attendee list, and the chat takes its room;
// a replayed meeting without chat lines shows neither, nor the left panel.
TEST_F(MeetingSkinsTest, AHiddenAttendeeListTakesNoRoom)
{
    {
        SCOPED_TRACE("recorder instance");
        // The launch parameters are given before the shell is built, and the second block launches
        // again with its own. That is why each block makes its own shell and harness.
        launch({{u"isRecordingApp"_s, u"true"_s}});
        setSlot(u"chat_status"_s, amf::Value(true));
        auto shell = startShell(false);
        QuickHarness harness;
        raise(MeetingEvent::ATTENDANCE_LIST_INIT);
        scheduler.runFrame();
        show(harness, *shell);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"chatScreen"_s); }));
        EXPECT_FALSE(visibleItem(harness, u"userListScreen"_s));
        EXPECT_FALSE(visibleItem(harness, u"controlBar"_s));
        // Allows two pixels for borders: in a panel 700 high the chat must be at least 698, which
        // leaves no room for an empty attendee list.
        EXPECT_GE(harness.find(u"chatScreen"_s)->height(), harness.find(u"leftPanel"_s)->height() - 2);
    }
    {
        SCOPED_TRACE("playback");
        launch({{u"pb"_s, u"1"_s}});
        auto shell = startShell(false);
        QuickHarness harness;
        scheduler.runFrame();
        show(harness, *shell);
        // No `ATTENDANCE_LIST_INIT` is raised in this block, so a replay has to reach the working
        // area by itself.
        ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"rightPanel"_s); }));
        // The items below are expected to be absent, which would be true too early; these frames
        // give them the chance to appear first.
        for (int i = 0; i < 6; ++i)
            scheduler.runFrame();
        EXPECT_FALSE(visibleItem(harness, u"userListScreen"_s));
        EXPECT_FALSE(visibleItem(harness, u"chatScreen"_s));
        EXPECT_TRUE(QuickHarness::waitFor([&] { return !visibleItem(harness, u"leftPanel"_s); }));
    }
}

TEST_F(MeetingSkinsTest, WithTheFeaturesThatExist)
{
    for (bool presenter : {true, false}) {
        for (QSize size : kSizes) {
            SetUp();
            {
                model().setIsPresenter(presenter);
                auto shell = std::make_unique<ConnectedApplication>(scheduler, meeting::featureParts({}));
                if (presenter)
                    raise(MeetingEvent::MAKE_PRESENTER_SCREEN); // the bar takes its role
                setSlot(u"meeting_title"_s, amf::Value(u"Quarterly planning"_s));
                raise(MeetingEvent::ATTENDANCE_LIST_INIT);
                // A presenter's role is announced a second time after the attendance list is
                // ready, so the checks below also cover a bar that hears it twice.
                if (presenter)
                    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
                QuickHarness harness(size);
                show(harness, *shell);
                scheduler.advance(ConnectedApplication::kLeftPanelDelayMs);
                ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"sessionControls"_s); }));
                // The fullest bar is the presenter's and the narrowest window is 800 wide; the
                // controls must fit in that pass as well.
                EXPECT_TRUE(inside(harness, u"sessionControls"_s));
                EXPECT_TRUE(visibleItem(harness, u"leftPanel"_s));
                EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"leftPanel"_s)->x() == 0; }));
                const qreal stripY = shell->rightPanel()->subNavShown() ? 0 : -100;
                EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"subNavigation"_s)->y() == stripY; }));
                harness.screenshot(u"meeting-bar-"_s + (presenter ? u"presenter-"_s : u"attendee-"_s) + sizeName(size));
            }
            TearDown();
        }
    }
}

TEST_F(MeetingSkinsTest, ContentAreaShowsThePanelOfWhatIsShared)
{
    // A panel skin of the test's own: each panel shows its host's name.
    QTemporaryDir dir;
    // `dir` is declared before the shell and the harness, so the file outlasts everything that may
    // read it and is removed at the end of the test.
    QFile file(dir.filePath(u"PanelSkin.qml"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The object name is bound to the host, so one skin file serves both panels: a host named
    // "slides" gives an item named "slidesPanel".
    file.write("import QtQuick\nRectangle { required property QtObject host; objectName: host.objectName + 'Panel'; "
               "color: 'teal' }\n");
    // Closing writes out what is still buffered; the QML engine would otherwise read an incomplete
    // file.
    file.close();
    const QUrl panelSkin = QUrl::fromLocalFile(file.fileName());

    model().setIsPresenter(false);
    ConnectedApplication::Parts parts;
    // Returns a factory that is called later by the shell, long after this call. It therefore
    // holds the URL by value, and `name` may stay a plain pointer only because string literals
    // live as long as the program.
    const auto panel = [panelSkin](const char *name) {
        return [panelSkin, name](QObject *) {
            auto object = std::make_unique<QObject>();
            object->setObjectName(QString::fromLatin1(name));
            // Ownership of the host object passes to the shell with the part, so the QObject
            // argument is left unused.
            return ConnectedApplication::Part{std::move(object), panelSkin};
        };
    };
    parts.screenShare = panel("screen");
    parts.slides = panel("slides");
    // No folder provides the web video here: the area names it instead.
    auto shell = std::make_unique<ConnectedApplication>(scheduler, std::move(parts));
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    QuickHarness harness;
    show(harness, *shell);

    struct Case
    {
        const char *slot;
        const char *shown;
    };
    // The first two slots have a part above and show its panel. The third has none, so the area's
    // own `contentKind` item is expected.
    const Case cases[] = {{"FlexPaperSharingOn", "slidesPanel"},
                          {"PLScreenShare_on", "screenPanel"},
                          {"YouTubeSharingOn", "contentKind"}};
    for (const Case &c : cases) {
        // The address comparison is true for one entry only, so each pass leaves a single slot on.
        // In the second pass slides go off first, then the screen share goes on.
        for (const Case &other : cases)
            setSlot(QString::fromLatin1(other.slot), amf::Value(&other == &c));
        ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, QString::fromLatin1(c.shown)); }))
            << c.slot;
        for (const char *name : {"slidesPanel", "screenPanel", "contentKind"}) {
            if (qstrcmp(name, c.shown) != 0) {
                EXPECT_FALSE(visibleItem(harness, QString::fromLatin1(name))) << c.slot << " " << name;
            }
        }
    }

    // Full screen takes the shared screen over the whole meeting screen, and back.
    setSlot(u"PLScreenShare_on"_s, amf::Value(true));
    // Walks up the visual parents, since full screen is a matter of which container the panel
    // stands in. The panel is looked up again at each poll, so this holds whether it is moved or
    // made anew.
    const auto standsIn = [&](const QString &container) {
        QQuickItem *item = harness.find(u"screenPanel"_s);
        for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
            if (p->objectName() == container)
                return true;
        return false;
    };
    const auto screenArea = [&] {
        QQuickItem *item = harness.find(u"screenPanel"_s);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    // The loop left the web video on, so the shared screen has to take the area from it.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"screenPanel"_s); }));
    EXPECT_TRUE(standsIn(u"contentShare"_s));
    // As with recording, the flag is set before the event that makes the shell act on it.
    model().setIsFullScreen(true);
    raise(MeetingEvent::TAB_FULLSCREEN_LOCAL, amf::Value(true));
    EXPECT_TRUE(QuickHarness::waitFor([&] { return standsIn(u"maximizedStateContainer"_s); }));
    EXPECT_TRUE(visibleItem(harness, u"screenPanel"_s));
    // Resizing while maximised shows that the panel follows the window and did not just take its
    // size at the switch.
    harness.view().resize(1024, 768);
    EXPECT_TRUE(QuickHarness::waitFor([&] { return screenArea() == QRectF(0, 0, 1024, 768); }));
    model().setIsFullScreen(false);
    raise(MeetingEvent::TAB_FULLSCREEN_LOCAL, amf::Value(false));
    EXPECT_TRUE(QuickHarness::waitFor([&] { return standsIn(u"contentShare"_s); }));
}

TEST_F(MeetingSkinsTest, IdleMeetingScreenDrawsNoFrames)
{
    auto shell = startShell(true);
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    shareSlides();
    QuickHarness harness;
    show(harness, *shell);
    ASSERT_TRUE(slideShown(harness, 1));
    // Moves past both timed changes, the left panel coming in and the first hide, so that neither
    // can start a movement during the count.
    scheduler.advance(ConnectedApplication::kLeftPanelDelayMs + meeting::RightPanel::kFirstHideMs);
    int frames = 0;
    // The signal may come from the render thread. With the view as context the lambda runs in the
    // view's own thread, so `frames` is touched by one thread only.
    QObject::connect(&harness.view(), &QQuickWindow::frameSwapped, &harness.view(), [&frames] { ++frames; });
    // Whatever moved at the start settles (pictures load, the strip slides);
    // then a whole second passes without a frame.
    bool quiet = false;
    for (int second = 0; second < 10 && !quiet; ++second) {
        frames = 0;
        // The condition is never true, so this simply runs the event loop for a second. With 40, 3
        // and 0 frames in the first three seconds, the loop ends after the third; ten restless
        // seconds fail the test. `scheduler` stands still, so frames counted here come from the
        // skin.
        QuickHarness::waitFor([] { return false; }, 1000);
        quiet = frames == 0;
    }
    EXPECT_TRUE(quiet);
}

TEST_F(MeetingSkinsTest, HiddenDialogsAtEverySize)
{
    for (QSize size : kSizes) {
        SetUp();
        {
            auto shell = startShell(true);
            QuickHarness harness(size);
            raise(MeetingEvent::ATTENDANCE_LIST_INIT);
            show(harness, *shell);
            // The key goes straight to the shell, so the shortcut is tested without depending on
            // which item has the focus.
            shell->keyReleased(Qt::Key_E, int(Qt::ControlModifier | Qt::ShiftModifier));
            ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"easterEggModal"_s); }));
            EXPECT_TRUE(inside(harness, u"easterEggModal"_s));
            harness.screenshot(u"meeting-easter-egg-"_s + sizeName(size));
            // Limited to this dialog, because other panels may have a button of the same name.
            ASSERT_TRUE(tapWithin(harness, u"easterEggModal"_s, u"btnClose"_s));
            EXPECT_TRUE(QuickHarness::waitFor([&] { return shell->easterEggDisplay() == nullptr; }));

            // The log is created before the line is written, so that the viewer has something to
            // show in the picture.
            session::LogManager::createLog();
            session::LogManager::infoLog(u"a line for the viewer"_s, u"SkinsTest"_s);
            shell->keyReleased(Qt::Key_D, int(Qt::ControlModifier | Qt::ShiftModifier));
            ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"logDisplay"_s); }));
            EXPECT_TRUE(inside(harness, u"btnSendLog"_s));
            harness.screenshot(u"meeting-log-"_s + sizeName(size));
        }
        TearDown();
    }
}

TEST_F(MeetingSkinsTest, SlidesDialogsOverTheMeetingAtEverySize)
{
    for (QSize size : kSizes) {
        SetUp();
        {
            auto shell = startShell(true);
            // Dialogs open in the static main layer, which must be this pass's shell for them to
            // appear over its screen.
            controls::PopUpLayer::setMain(shell->popUpLayer());
            QuickHarness harness(size);
            raise(MeetingEvent::ATTENDANCE_LIST_INIT);
            shareSlides(3);
            // Hides the fixture's `record`, which collects events; within this block the name
            // builds one entry of the document list.
            const auto record = [](const QString &name, int status, int percent, const QString &message) {
                return amf::Value::object({{u"Name"_s, name},
                                           {u"Url"_s, u""_s},
                                           {u"Status"_s, status},
                                           {u"PercentConverted"_s, percent},
                                           {u"Message"_s, message}});
            };
            // The entries differ on purpose: two are at 100 percent, one is at 45 with a name long
            // enough to strain its row, and one carries a message for the alert opened below.
            setSlot(u"content_array"_s,
                    amf::Value::array({record(u"Quarterly review.pdf"_s, 50, 100, {}),
                                       record(u"Roadmap for the next three years, all regions.pptx"_s, 20, 45, {}),
                                       record(u"Broken.pdf"_s, 26, 0, u"The file is not a PDF document."_s),
                                       record(u"Team notes.ppt"_s, 50, 100, {})}));
            show(harness, *shell);
            ASSERT_TRUE(slideShown(harness, 3));
            scheduler.advance(ConnectedApplication::kLeftPanelDelayMs);
            EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"leftPanel"_s)->x() == 0; }));

            // The library, from the panel's Load, over the slides.
            ASSERT_TRUE(harness.tap(u"btnLoadDocument"_s));
            ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"documentRow3"_s); }));
            EXPECT_TRUE(inside(harness, u"documentLoaderModal"_s));
            for (const QString &control : {u"btnUpload"_s, u"btnOpenSelectedFile"_s, u"btnCancel"_s})
                EXPECT_TRUE(inside(harness, control)) << control.toStdString();
            ASSERT_TRUE(harness.tap(u"documentRow1"_s));
            harness.screenshot(u"meeting-slides-library-"_s + sizeName(size));

            // The server's own words on a conversion that failed.
            ASSERT_TRUE(harness.tap(u"btnMoreInfo"_s));
            ASSERT_TRUE(QuickHarness::waitFor([&] { return visibleItem(harness, u"customAlert"_s); }));
            // The alert opens while the library is still up, so it has to fit the window by itself
            // at each size.
            EXPECT_TRUE(inside(harness, u"customAlert"_s));
            harness.screenshot(u"meeting-slides-file-error-"_s + sizeName(size));
        }
        // The layer came from a shell that has now gone, so the static pointer is not left set for
        // later tests.
        controls::PopUpLayer::setMain(nullptr);
        TearDown();
    }
}

TEST_F(MeetingSkinsTest, ADockedAttendeeListSlidesOutUnderTheBar)
{
    for (QSize size : kSizes) {
        SetUp();
        {
            auto shell = startShell(true);
            QuickHarness harness(size);
            raise(MeetingEvent::ATTENDANCE_LIST_INIT);
            shareSlides();
            setSlot(u"chat_status"_s, amf::Value(true));
            setSlot(u"attendance_private"_s, amf::Value(true));
            model().setIsAttendeeListPrivate(true);
            // Privacy is set in the slot, in the model and by the event before the skin is shown,
            // so the list is docked from the first picture on.
            raise(MeetingEvent::ATTENDANCE_PRIVATE, amf::Value(true));
            show(harness, *shell);
            ASSERT_TRUE(slideShown(harness, 1));
            scheduler.advance(ConnectedApplication::kLeftPanelDelayMs);
            // The same pointer is used through both taps, so the skin has to move this item and
            // not create it again each time.
            QQuickItem *docked = harness.find(u"dockedAttendeeList"_s);
            ASSERT_TRUE(docked);
            EXPECT_LT(docked->y(), 0); // tucked away until the bar opens it

            ASSERT_TRUE(harness.tap(u"btnAttendees"_s));
            ASSERT_TRUE(QuickHarness::waitFor([&] { return docked->y() == 0; }));
            EXPECT_TRUE(inside(harness, u"dockedAttendeeList"_s));
            EXPECT_TRUE(visibleItem(harness, u"attendeeList"_s));
            harness.screenshot(u"meeting-docked-attendee-list-"_s + sizeName(size));
            ASSERT_TRUE(harness.tap(u"btnAttendees"_s));
            // The button works as a toggle. For a list 400 high, y goes from above the window to 0
            // at the first tap and to -400 at the second, where its lower edge just touches the
            // top.
            EXPECT_TRUE(QuickHarness::waitFor([&] { return docked->y() == -docked->height(); }));
        }
        TearDown();
    }
}

// No skin is shown here, so there is nothing to poll: each step is settled either at once or by
// moving `scheduler`, which allows a check to the millisecond.
TEST_F(MeetingSkinsTest, TheChatsUnreadCountStartsAfreshAMomentAfterItIsDocked)
{
    auto shell = startShell(true);
    setSlot(u"chat_status"_s, amf::Value(true));
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    for (int frame = 0; frame < 3; ++frame)
        scheduler.runFrame(); // the bar builds its buttons a frame at a time
    auto *bar = qobject_cast<meeting::PL_SessionControl *>(shell->controlBar());
    ASSERT_TRUE(bar && bar->btnChat());
    ASSERT_FALSE(shell->layoutManager()->chatDocked());
    // Set by hand, since no chat messages arrive in this test; any number but 0 would show the
    // reset.
    bar->btnChat()->setNotificationCount(3);

    setSlot(u"chat_status"_s, amf::Value(false));
    EXPECT_TRUE(shell->layoutManager()->chatDocked());
    auto *chat = qobject_cast<chat::PL_TextChat *>(shell->chatScreen());
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->panelVisible()); // hidden at once
    // Stops one millisecond short of the delay, where the count must still be 3. The single
    // millisecond that follows must bring it to 0, which pins the reset to the delay itself and
    // not to the docking.
    scheduler.advance(meeting::AppLayoutManager::kFlightDelayMs - 1);
    EXPECT_EQ(bar->btnChat()->notificationCount(), 3);
    scheduler.advance(1);
    EXPECT_EQ(bar->btnChat()->notificationCount(), 0);
}

} // namespace
