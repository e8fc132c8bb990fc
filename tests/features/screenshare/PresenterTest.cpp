/*
 * Drives the presenter's side of screen sharing with fakes in place of the server, the page and
 * the capture programs. A fixture wires the model to them, and tests then play the outside
 * parties: the meeting through send(), the applet or driver through callback(), and the user
 * through the dialogs in the pop-up layer. What a display does in return is read back from
 * recorded host commands, page calls, server calls and publish events. Delays run on the fixture's
 * scheduler, so a test moves time by advancing it. Several classes under test keep static state,
 * which is why the order of set-up and clean-up matters.
 */
#include "../../session/SessionFixture.h"
#include "FakeHostBridge.h"
#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "features/screenshare/CaptureMessages.h"
#include "features/screenshare/JavaPermissionArrow.h"
#include "features/screenshare/PresenterDisplayJava.h"
#include "features/screenshare/PresenterDisplayVelmoraWebcamDriver.h"
#include "features/screenshare/ScreenSharePublishEvent.h"
#include "features/screenshare/ScreenSharingManager.h"
#include "features/screenshare/ScreenSharingPreferencesModal.h"
#include "features/screenshare/WebcamScreenSharingControls.h"
#include "platform/device/LocalStore.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraDevices.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace screenshare;
using session::MeetingEvent;
using State = PresenterStates::State;

namespace {

// Q_INTERFACES lets qobject_cast find the SharedSlots side of this object. Because Q_OBJECT stands
// in a .cpp file, the generated .moc file has to be included at the end of it.
class FakeSlots : public QObject, public session::SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    // A slot that no test has written reads as a default-constructed value, so a test sets up just
    // the slots it depends on.
    amf::Value getProperty(QStringView name) const override { return values.value(name.toString()); }
    QHash<QString, amf::Value> values;
};

// The stage, as the model knows it: a panel that lays itself out again when asked.
class FakeStage : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller needs no
    // knowledge of this class. The counter lets a test tell one layout request from two.
    Q_INVOKABLE void checkLayout() { ++layouts; }
    int layouts = 0;
};

// A meeting with a presenter, a server that records calls, a host that plays the
// capture applet, and the pop-up layer where dialogs and message boxes open.
class PresenterTest : public testing_support::SessionTest
{
protected:
    // The models are released before configure() so that the model() calls below work on one built
    // with this test's scheduler, host hook and page. The slots and the server are handed over by
    // address and stay owned by the fixture. The presenter role is set here, before any display
    // exists.
    void SetUp() override
    {
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, std::nullopt, hostHook, browser, {}, page});
        model().setPlMainSharedObject(&slots);
        model().setPlNetConnection(&server);
        model().setIsPresenter(true);
        model().rootVariableVO()->setScreenName(u"Ada"_s);
        slots.values[MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED.toString()] = 4;
        controls::PopUpLayer::setMain(&layer);
        // The system name, the share version and the file type are static and would carry over
        // from an earlier test. A Windows name makes the options dialog offer window sharing, so
        // opening it also asks for the window list.
        ScreenSharingPreferencesModal::setOsName(u"Windows 10"_s);
        PresenterDisplayJava::screenShareVersion = 2;
        PresenterDisplayJava::screenShareFileType.clear();
    }
    void TearDown() override
    {
        // The pop-up layer is a member of this fixture, so the static pointer to it is cleared
        // before the member is destroyed. The system name goes back to empty for whichever test
        // runs next.
        controls::PopUpLayer::setMain(nullptr);
        ScreenSharingPreferencesModal::setOsName({});
        SessionTest::TearDown();
    }
    void send(QStringView type, amf::Value data = amf::Value::null())
    {
        model().messageTarget()->dispatchEvent(MeetingEvent(type, false, false, std::move(data)));
    }
    // Plays the capture program calling into the application. Names beginning with "Plugin_",
    // "Applet" or "JavaSystemTest_" are used for the applet's reports, those beginning with
    // "VMCDPlugin_" for the driver's.
    void callback(const QString &name, const amf::Value &argument = {}) { page->invoke(name, argument); }
    // Names come in the order the commands were sent, so back() is the latest one and comparing
    // the whole vector also proves that nothing else was sent.
    std::vector<QString> commands() const
    {
        std::vector<QString> names;
        for (const auto &c : hostHook->commands)
            names.push_back(c.name);
        return names;
    }
    // Searches from the newest command backwards, so a repeated command yields its latest
    // argument. A command that was not sent and one sent without arguments both give a default
    // value; check commands() where that difference matters.
    amf::Value lastArg(const QString &command) const
    {
        for (auto it = hostHook->commands.rbegin(); it != hostHook->commands.rend(); ++it)
            if (it->name == command)
                return it->args.empty() ? amf::Value() : it->args.front();
        return {};
    }
    // Adds one entry for each matching call, even for a call without arguments, so size() is the
    // number of calls made and the index follows their order.
    std::vector<amf::Value> serverCalls(const QString &method) const
    {
        std::vector<amf::Value> args;
        for (const auto &c : server.calls)
            if (c.method == method)
                args.push_back(c.args.empty() ? amf::Value() : c.args.front());
        return args;
    }
    // With the default row it looks at the dialog opened last, which is the last row. It returns
    // null both for an empty layer and for a dialog of another type, so a non-null result also
    // proves which dialog is on top.
    template <class T>
    T *popUp(int row = -1) const
    {
        if (layer.rowCount() == 0)
            return nullptr;
        const int r = row < 0 ? layer.rowCount() - 1 : row;
        return qobject_cast<T *>(layer.data(layer.index(r), controls::PopUpLayer::HostRole).value<QObject *>());
    }
    // Shares through the applet up to the point where the applet publishes.
    void shareUntilPublishing(PresenterDisplayJava &display, const QString &fileType = u"flv"_s)
    {
        // The order matters: the system test result comes first, then the click, then the answer
        // that the plug-in is there, which opens the options dialog. In "true|||flv" the first
        // part is the presence and the second the file type.
        callback(u"JavaSystemTest_Status"_s, u"pass"_s);
        send(MeetingEvent::ON_BUTTON_SCREENSHARE);
        callback(u"Plugin_resultHasPlugin"_s, QString(u"true|||"_s + fileType));
        auto *options = popUp<ScreenSharingPreferencesModal>();
        // A failed ASSERT leaves this helper but not the test that called it, so the calling test
        // still runs on and may report further failures that follow from this one.
        ASSERT_TRUE(options);
        options->chooseMonitor(1);
        // With "flv" the display waits in INITIALIZING for the applet's status report. With "mp4"
        // choosing a monitor leaves it in NOT_SHARING.
        ASSERT_EQ(display.state(), fileType == u"mp4" ? State::NOT_SHARING : State::INITIALIZING);
    }

    // Records who each "onScreenSharePublishStarted" and "onScreenSharePublishStopped" names as its publisher.
    void listenForPublications()
    {
        for (QStringView type :
             {MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STARTED, MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STOPPED})
            model().messageTarget()->listen(type, &layer, [this](const session::BusEvent &e) {
                // An event of these types that is not a ScreenSharePublishEvent is recorded with a
                // null publisher, so it shows up as a mismatch in the comparison instead of being
                // dropped.
                const auto *event = dynamic_cast<const ScreenSharePublishEvent *>(&e);
                published.emplace_back(e.type(), event ? event->publisher() : nullptr);
            });
    }

    // The model and the listeners refer to these members by address, so they belong to the fixture
    // and not to the test bodies.
    FakeSlots slots;
    std::vector<std::pair<QString, QObject *>> published;
    testing_support::FakeServerCalls server;
    std::shared_ptr<testing_support::FakeHostBridge> page = std::make_shared<testing_support::FakeHostBridge>();
    controls::PopUpLayer layer;
};

// The applet's messages are plain text cut at fixed separators, so a field's meaning comes from
// its place alone. The driver's messages are JSON. Both kinds of reader are checked here on their
// own, without a display.
TEST(CaptureMessagesTest, TextFormsAreReadByPosition)
{
    const CaptureStatusReport full = CaptureStatusReport::parse(u"NetConnection.Connect.Success;up;3;mp4"_s);
    EXPECT_EQ(full.code, u"NetConnection.Connect.Success");
    EXPECT_EQ(full.version, 3);
    EXPECT_EQ(full.fileType, u"mp4");
    // Missing fields read as absent: the version as NaN, the file type as null.
    const CaptureStatusReport shortReport = CaptureStatusReport::parse(u"Plugin.RequiresRestart;again"_s);
    EXPECT_TRUE(std::isnan(shortReport.version));
    EXPECT_TRUE(shortReport.fileType.isNull());

    EXPECT_TRUE(HasPluginAnswer::parse(u"true|||mp4"_s).present);
    EXPECT_FALSE(HasPluginAnswer::parse(u"false|||flv"_s).present);
    EXPECT_EQ(HasPluginAnswer::parse(u"false|||flv"_s).fileType, u"flv");
    EXPECT_EQ(CaptureScreenSize::parse(u"1920;1080"_s).height, 1080);
    // The mode is the number the field starts with: "2abc" gives 2 and the letters after it are
    // ignored.
    EXPECT_EQ(CaptureOptions::parse(u"2abc|d|Mail"_s).mode, 2);
    EXPECT_EQ(CaptureOptions::parse(u"2abc|d|Mail"_s).windowName, u"Mail");

    // "|d|" is the separator, so the text splits into "b", "", "a" and "Z". The empty name is
    // dropped and the rest is sorted by character code, which puts the capital Z before a and b.
    EXPECT_EQ(appletWindowList(u"b|d||d|a|d|Z"_s),
              (std::vector<CaptureWindow>{{u"Z"_s, u"Z"_s}, {u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}}));
    // These two lengths sit on either side of the limit. A title of 73 characters stays whole,
    // while one of 74 is cut to 70 characters plus three dots, which makes 73 again.
    const QString name73(73, u'x');
    const QString name74(74, u'y');
    const auto driver = driverWindowList(
        u"{\"Windows\":[{\"WindowHandle\":\"7\",\"WindowName\":\"%1\"},"
        u"{\"WindowHandle\":\"\",\"WindowName\":\"gone\"},"
        u"{\"WindowHandle\":\"9\",\"WindowName\":\"%2\"},"
        u"{\"WindowHandle\":\"10\",\"WindowName\":\"Say \\\"hi\\\" in C:\\\\Docs\"}]}"_s.arg(name73, name74));
    // Four windows go in and three come out, because the one with an empty handle could not be
    // addressed and is left out. The value stays the driver's handle; only the label is shortened.
    ASSERT_EQ(driver.size(), 3u);
    EXPECT_EQ(driver[0].label, name73);
    EXPECT_EQ(driver[1].label, QString(70, u'y') + u"..."_s);
    EXPECT_EQ(driver[1].value, u"9");
    // The list is JSON as it stands: its escapes decode, a quoted word in a title included.
    EXPECT_EQ(driver[2].label, u"Say \"hi\" in C:\\Docs");
    EXPECT_EQ(driverMonitorCount(u"{\"Monitors\":[{},{}]}"_s), 2);
    // Valid JSON without a monitor list and text that is not JSON both give no value at all, which
    // a caller can tell from a count of zero.
    EXPECT_FALSE(driverMonitorCount(u"{\"Other\":1}"_s).has_value());
    EXPECT_FALSE(driverMonitorCount(u"not json"_s).has_value());

    EXPECT_EQ(startArgument(true, 3), u"Record|||3");
    // An unknown number is sent as the text "NaN" and does not stop the argument from being built.
    EXPECT_EQ(startArgument(false, std::nan("")), u"Live|||NaN");
}

TEST(ShareOptionsRulesTest, RateFollowsUploadAndWindowsFollowTheSystem)
{
    struct Case
    {
        double upload;
        int fps;
        double kilobytes;
        bool slow;
    };
    // The expected kilobytes equal upload / 16, held at 256: 1000 / 16 = 62.5, while 5000 / 16 =
    // 312.5 becomes 256. The frame rates agree with whole multiples of 256 in the upload, kept
    // between 1 and 4: 600 gives 2, 1000 gives 3, 1024 gives 4 and an upload of 0 still gives 1.
    // The slow mark is on at 300 and off at 600.
    for (const Case &c : {Case{0, 1, 0, true},
                          Case{300, 1, 18.75, true},
                          Case{600, 2, 37.5, false},
                          Case{1000, 3, 62.5, false},
                          Case{1024, 4, 64, false},
                          Case{5000, 4, 256, false}}) {
        const auto rate = ScreenSharingPreferencesModal::captureRate(c.upload);
        EXPECT_EQ(rate.framesPerSecond, c.fps) << c.upload;
        EXPECT_DOUBLE_EQ(rate.kilobytesPerSecond, c.kilobytes) << c.upload;
        EXPECT_EQ(rate.slow, c.slow) << c.upload;
    }
    EXPECT_TRUE(ScreenSharingPreferencesModal::offersWindowSharing(u"Windows 7"_s));
    // On the Mac the line runs between 10.5 and 10.6. "Mac OS 11" has no second number, so the
    // major number must decide first; comparing second numbers alone would refuse it.
    EXPECT_FALSE(ScreenSharingPreferencesModal::offersWindowSharing(u"Mac OS 10.5.8"_s));
    EXPECT_TRUE(ScreenSharingPreferencesModal::offersWindowSharing(u"Mac OS 10.6.0"_s));
    EXPECT_TRUE(ScreenSharingPreferencesModal::offersWindowSharing(u"Mac OS 11"_s));
    EXPECT_FALSE(ScreenSharingPreferencesModal::offersWindowSharing(u"Debian GNU/Linux 12"_s));
}

TEST_F(PresenterTest, WithoutAnswersTheAppletDisplayStaysWithoutPlugin)
{
    PresenterDisplayJava display;
    EXPECT_EQ(display.state(), State::NO_COMPONENT);
    // Building the display sends one command. The click below is noted in the model but sends
    // nothing more, opens no dialog and reaches no server, because the applet has not yet said
    // that it is there.
    EXPECT_EQ(commands(), std::vector<QString>{u"makePresenter"_s});
    send(MeetingEvent::ON_BUTTON_SCREENSHARE);
    EXPECT_TRUE(model().clickedToStartSharingScreenEver());
    EXPECT_EQ(commands().size(), 1u);
    EXPECT_EQ(layer.rowCount(), 0);
    EXPECT_TRUE(server.calls.empty());
}

// Follows one share through its stages. INITIALIZING sends a preliminary record, the applet's
// success report sends the real one and puts the screen on air, and a stop is told to the server
// at once while the view waits for the applet.
TEST_F(PresenterTest, AnAppletShareFromStartToStop)
{
    PresenterDisplayJava display;
    listenForPublications();
    shareUntilPublishing(display);
    EXPECT_EQ(lastArg(u"getHasPlugin"_s), amf::Value(u"getHasPlugin"_s));
    // The choice of what to share goes out as a page call, recorded apart from the host commands
    // that the other checks read. Its first two arguments are monitor 1 and an empty application
    // name.
    ASSERT_EQ(page->pageCalls.size(), 1u);
    EXPECT_EQ(page->pageCalls[0].name, u"setCaptureSettings");
    EXPECT_EQ(page->pageCalls[0].args, (amf::Elements{1.0, u""_s, 4.0}));
    EXPECT_EQ(lastArg(u"startScreenShare"_s), amf::Value(u"Live|||4"_s));
    EXPECT_TRUE(model().isStartingScreenSharing());
    // The preliminary record goes out on entering INITIALIZING; the applet's own report sends no second one.
    callback(u"Plugin_onStarting"_s);
    ASSERT_EQ(serverCalls(u"client_PLScreenShare_Start"_s).size(), 1u);
    EXPECT_FALSE(serverCalls(u"client_PLScreenShare_Start"_s)[0][u"isPresenterStart"].toBool());

    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;3;flv"_s);
    EXPECT_EQ(display.state(), State::SHARING);
    EXPECT_TRUE(model().isScreenSharing());
    const auto starts = serverCalls(u"client_PLScreenShare_Start"_s);
    // The second record differs from the preliminary one in isPresenterStart, which is now true.
    // Its version, 3, comes from the third field of the status report and replaces the 2 that
    // SetUp put in place.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1][u"isPresenterStart"].toBool());
    EXPECT_EQ(starts[1][u"recordingPlaybackVersion"], amf::Value(3.0));
    EXPECT_EQ(starts[1][u"userName"], amf::Value(u"Ada"_s));

    // The spy is connected after the share has started, so the three sounds counted below are
    // those of the resume, the pause and the stop.
    QSignalSpy sounds(&display, &PresenterDisplayJava::playSound);
    callback(u"AppletUnpaused"_s);
    EXPECT_EQ(display.stateDescription(), u"Screen sharing has started.");
    callback(u"AppletPaused"_s);
    EXPECT_TRUE(display.stateDescription().startsWith(u"Screen sharing is paused.\nClick on the selected application "
                                                      u"to resume sharing."));

    // The stop takes effect in the model and on the server before the applet has answered. The
    // later "Unpublish" report changes the view but must not tell the server a second time, hence
    // the count of 1 both before and after it.
    display.pressStop();
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), 1u);
    EXPECT_FALSE(model().isScreenSharing());
    EXPECT_EQ(display.stateDescription(), u"Screen sharing is stopped.");
    EXPECT_EQ(sounds.size(), 3);
    EXPECT_EQ(sounds.last().at(0).toUrl(), PresenterDisplayJava::noticeSound(PresenterDisplayJava::Notice::Stopped));
    EXPECT_EQ(commands().back(), u"stopScreenShare");
    // The view changes when the applet says it stopped publishing.
    EXPECT_EQ(display.state(), State::SHARING);
    callback(u"Plugin_onStatus"_s, u"NetStream.Unpublish.Success;done;3;flv"_s);
    EXPECT_EQ(display.state(), State::NOT_SHARING);
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), 1u);
    const std::vector<std::pair<QString, QObject *>> expected{{u"onScreenSharePublishStarted"_s, &display},
                                                              {u"onScreenSharePublishStopped"_s, &display}};
    // One pair in this order means that the preliminary start announced nothing and that the
    // applet's closing report did not announce the end again.
    EXPECT_EQ(published, expected);
}

TEST_F(PresenterTest, TheAppletStopsSharingWhenTheMeetingScreenGoesWithAShareOn)
{
    {
        PresenterDisplayJava stopped;
        stopped.startScreenSharing();
        stopped.stopScreenSharing();
        // Cleared while the display is still alive, so whatever the list holds after the block was
        // sent by its destructor.
        hostHook->commands.clear();
    }
    EXPECT_TRUE(commands().empty()) << "a share already stopped is not stopped again";

    auto display = std::make_unique<PresenterDisplayJava>();
    shareUntilPublishing(*display);
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;2;flv"_s);
    ASSERT_TRUE(model().isScreenSharing());
    // The line drops: a fresh model takes over, and the old one goes before the old screen does.
    session::PL_ModelLocator::resetModelAfterDisconnect();
    session::PL_ModelLocator::releasePreviousModel();
    hostHook->commands.clear();
    display.reset();
    EXPECT_EQ(commands(), std::vector<QString>{u"stopScreenShare"_s});
}

TEST_F(PresenterTest, ConnectionFailuresTellWhetherAShareWasRunning)
{
    PresenterDisplayJava display;
    shareUntilPublishing(display);
    // The applet has not reported success yet, so the failure is told as a share that could not
    // start. The report has two fields, which shows that the version and file type may be absent
    // from it.
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Failed;no"_s);
    auto *box = popUp<controls::CustomAlert>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), u"Couldn't Start Screen Sharing");
    EXPECT_TRUE(box->message().startsWith(u"Unable to Start Screen Sharing.  You may be behind a firewall"));
    EXPECT_EQ(display.state(), State::NOT_SHARING);
    EXPECT_FALSE(model().isStartingScreenSharing());

    display.startScreenSharing();
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;2;flv"_s);
    ASSERT_TRUE(model().isScreenSharing());
    // Counting from here keeps the check independent of any stop sent for the first failure; the
    // second failure must add exactly one.
    const size_t stops = serverCalls(u"client_PLScreenShare_Stop"_s).size();
    // Now a share is running, so a failure is told as an interruption. Even the "NoAlert" form of
    // the code brings up the message box in this case.
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Failed.NoAlert;lost;2;flv"_s);
    box = popUp<controls::CustomAlert>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), u"Screen Sharing Stopped");
    EXPECT_TRUE(box->message().startsWith(u"We're sorry, your screen sharing session was interrupted"));
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), stops + 1);
    EXPECT_EQ(display.stateDescription(), u"Screen sharing is stopped.");
    EXPECT_EQ(display.state(), State::NOT_SHARING);
}

TEST_F(PresenterTest, AStopCancelsARestartThatIsPending)
{
    PresenterDisplayJava display;
    shareUntilPublishing(display);
    callback(u"Plugin_onStatus"_s, u"Plugin.RequiresRestart;again;2;flv"_s);
    EXPECT_TRUE(display.requiresRestart());
    // The restart is not sent at once but waits out this delay on the scheduler.
    scheduler.advance(PresenterDisplayJava::kRestartDelayMs);
    EXPECT_EQ(commands().back(), u"startScreenShareAfterSelectedOptions");

    // Two reports in a row could leave two restarts waiting. The stop has to cancel both, so time
    // then moves on by twice the delay and the number of commands must not change.
    callback(u"Plugin_onStatus"_s, u"Plugin.RequiresRestart;again;2;flv"_s);
    callback(u"Plugin_onStatus"_s, u"Plugin.RequiresRestart;again;2;flv"_s);
    send(MeetingEvent::ON_BUTTON_SCREENSHARE_STOP);
    const size_t sent = hostHook->commands.size();
    scheduler.advance(2 * PresenterDisplayJava::kRestartDelayMs);
    EXPECT_EQ(hostHook->commands.size(), sent);
    EXPECT_FALSE(model().isStartingScreenSharing());
}

TEST_F(PresenterTest, PermissionKeyFramesAndOtherContent)
{
    PresenterDisplayJava display;
    callback(u"JavaSystemTest_Status"_s, u"notallowed"_s);
    send(MeetingEvent::ON_BUTTON_SCREENSHARE);
    // Each negative answer opens a permission dialog of its own, so two of them are stacked. The
    // button on the top one closes that dialog and leaves the other in the layer.
    callback(u"Plugin_resultHasPlugin"_s, u"false|||flv"_s);
    callback(u"Plugin_resultHasPlugin"_s, u"false|||flv"_s);
    EXPECT_EQ(display.state(), State::NO_COMPONENT);
    EXPECT_EQ(model().systemTestJavaStatus(), u"notallowed");
    ASSERT_EQ(layer.rowCount(), 2);
    // Only the dialog opened last is remembered; its button unloads the plug-in.
    popUp<JavaPermissionArrow>()->pressButton();
    EXPECT_EQ(commands().back(), u"unloadScreenSharingPlugin_swfClick");
    EXPECT_EQ(layer.rowCount(), 1);

    // The share click is remembered: the positive answer opens the options at once.
    callback(u"Plugin_resultHasPlugin"_s, u"true|||flv"_s);
    popUp<ScreenSharingPreferencesModal>()->chooseMonitor(0);
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;2;flv"_s);
    ASSERT_TRUE(model().isScreenSharing());
    // Two attendees arrive before the delay has run out, and together they cause one forced key
    // frame and not two.
    for (int rows : {5, 6})
        send(MeetingEvent::ATTENDEE_ADDED, rows);
    scheduler.advance(PresenterDisplayJava::kKeyFrameDelayMs);
    const std::vector<QString> sent = commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), u"forceKeyframe"_s), 1);

    // The slot is written before the event goes out, so the stored state and the news agree. Other
    // content taking the panel ends the share and tells the server once.
    slots.values[MeetingEvent::FLEX_PAPER_SHARING_ON.toString()] = true;
    send(MeetingEvent::FLEX_PAPER_SHARING_ON, true);
    EXPECT_FALSE(model().isScreenSharing());
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), 1u);
}

TEST_F(PresenterTest, SilencedNoticesStillShowTheirText)
{
    QTemporaryDir dir;
    // A store in a temporary directory starts without the setting, which reads as notices not
    // silenced, and keeps the test away from the settings of the user who runs it.
    model().setPlLocalSharedObject(device::LocalStore::open(u"pl_local"_s, dir.path()));
    PresenterDisplayJava display;
    EXPECT_FALSE(display.voiceNoticesSilenced());
    QSignalSpy sounds(&display, &PresenterDisplayJava::playSound);
    display.toggleVoiceNotices();
    EXPECT_TRUE(display.voiceNoticesSilenced());
    // The stored value says whether the notices are on, so silencing them stores false.
    EXPECT_EQ(model().plLocalSharedObject()->value(
                  session::LocalSharedObjectManager::SCREEN_SHARING_VOICE_NOTIFICATIONS.toString()),
              amf::Value(false));
    callback(u"AppletUnpaused"_s);
    EXPECT_EQ(sounds.size(), 0);
    EXPECT_EQ(display.stateDescription(), u"Screen sharing has started.");
}

TEST_F(PresenterTest, ShareOptionsTalkToTheCaptureProgram)
{
    // Set before the dialog opens, because opening it sends the capture rate. An upload of 1000
    // gives 3 frames and 1000 / 16 = 62.5 kilobytes, the arguments checked below.
    model().setUploadBandwidth(1000);
    ScreenSharingPreferencesModal *options = ScreenSharingPreferencesModal::open();
    ASSERT_TRUE(options);
    EXPECT_EQ(
        commands(),
        (std::vector<QString>{u"setScreenSharingFPSandMaxBandwidth"_s, u"getAvailableWindows"_s, u"getNumMonitors"_s}));
    EXPECT_EQ(hostHook->commands[0].args, (amf::Elements{3, 62.5}));
    EXPECT_TRUE(options->loadingWindows());

    // There are three monitor buttons. The applet's count of 4 leaves just the first one shown,
    // while the driver's list of three entries shows them all.
    callback(u"Plugin_setNumberOfMonitors"_s, 4.0);
    EXPECT_EQ(options->monitorShown(), (QVariantList{true, false, false}));
    callback(u"VMCDPlugin_setNumberOfMonitors"_s, u"{\"Monitors\":[1,2,3]}"_s);
    EXPECT_EQ(options->monitorLabels().at(2), u"Share Monitor 3");
    EXPECT_EQ(options->monitorShown(), (QVariantList{true, true, true}));

    callback(u"Plugin_populateAppList"_s, u"Mail|d|Editor"_s);
    EXPECT_FALSE(options->loadingWindows());
    ASSERT_EQ(options->windows().size(), 2);
    amf::Value chosen;
    QObject listener;
    model().messageTarget()->listen(
        MeetingEvent::ON_SCREEN_SHARE_SETTINGS, &listener, [&](const session::BusEvent &e) { chosen = e.eventData(); });
    options->setQuality(ScreenSharingPreferencesModal::LowQuality);
    // The list is sorted, so "Mail|d|Editor" becomes Editor in row 0 and Mail in row 1. A double
    // click chooses that window, reports monitor 0 with it and closes the dialog.
    options->doubleClickRow(1);
    EXPECT_EQ(chosen[u"applicationName"], amf::Value(u"Mail"_s));
    EXPECT_EQ(chosen[u"monitor"], amf::Value(0.0));
    EXPECT_EQ(chosen[u"quality"], amf::Value(1.0));
    EXPECT_EQ(layer.rowCount(), 0);
}

TEST_F(PresenterTest, TheDialogsAreMeetingDialogsThatTakeTheirBusyCursorAlong)
{
    PresenterDisplayJava display;
    callback(u"JavaSystemTest_Status"_s, u"pass"_s);
    send(MeetingEvent::ON_BUTTON_SCREENSHARE);
    callback(u"Plugin_resultHasPlugin"_s, u"false|||flv"_s);
    ASSERT_TRUE(popUp<JavaPermissionArrow>());
    EXPECT_EQ(popUp<JavaPermissionArrow>()->title(), u"Java permission is required");
    // A share asked for next closes the permission dialog and opens the options, waiting for windows.
    display.showScreenSharingOptions();
    auto *options = popUp<ScreenSharingPreferencesModal>();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->title(), u"What Would You Like To Share?");
    EXPECT_TRUE(options->loadingWindows());
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // A monitor chosen before the list came: the list can no longer come, so its cursor goes with the dialog.
    options->chooseMonitor(0);
    EXPECT_EQ(layer.rowCount(), 1); // the permission dialog, not remembered by this display
    // A dialog that has closed is destroyed through a deferred delete, which does not run by
    // itself inside a test body. Sending those events by hand destroys it, and its busy cursor has
    // to be gone after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // The meeting's end closes whatever dialog is open.
    display.showScreenSharingOptions();
    EXPECT_EQ(layer.rowCount(), 2);
    model().messageTarget()->dispatchEvent(session::EndOfMeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_EQ(layer.rowCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(PresenterTest, ADemotionEndsAShareStillStartingBeforeItGoesOnAir)
{
    PresenterDisplayJava display;
    listenForPublications();
    shareUntilPublishing(display);
    ASSERT_TRUE(model().isStartingScreenSharing());
    // The role changes before the event is sent, so the display already finds a viewer in the
    // model when it handles it.
    model().setIsPresenter(false);
    send(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(commands().back(), u"stopScreenShare");
    EXPECT_FALSE(model().isStartingScreenSharing());
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), 1u) << "the preliminary start is taken back";
    // The applet's success can arrive after the stop, because the two cross on the way. It must
    // not put the screen on air: the model stays not sharing and no publication is announced.
    callback(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;2;flv"_s);
    EXPECT_FALSE(model().isScreenSharing());
    EXPECT_TRUE(published.empty());
}

TEST_F(PresenterTest, ADemotionTakesTheSharingDialogsAwayBeforeTheyCanStartAShare)
{
    PresenterDisplayJava display;
    callback(u"JavaSystemTest_Status"_s, u"pass"_s);
    send(MeetingEvent::ON_BUTTON_SCREENSHARE);
    // The negative answer opens the permission dialog and the next call puts the options on top of
    // it. The demotion has to close both, not just the one opened last.
    callback(u"Plugin_resultHasPlugin"_s, u"false|||flv"_s);
    display.showScreenSharingOptions();
    ASSERT_EQ(layer.rowCount(), 2);

    model().setIsPresenter(false);
    send(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(layer.rowCount(), 0);
    EXPECT_TRUE(serverCalls(MeetingEvent::SCREEN_SHARE_START.toString()).empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// The device's cameras: a built-in one and, when installed, the capture driver's.
class Cameras : public media::CameraDevices
{
public:
    QStringList names() const override { return list; }
    // Opens no camera: the tests need names and positions but no picture. The list is public so
    // that a test can install or remove the driver between two calls.
    std::unique_ptr<media::Camera> open(int) const override { return nullptr; }
    QStringList list;
};

TEST_F(PresenterTest, TheDriverIsTheCameraWithTheProductWord)
{
    Cameras cameras;
    // The capture controls are a single shared instance, so a reset comes first to drop what an
    // earlier test left in them.
    WebcamScreenSharingControls::reset();
    WebcamScreenSharingControls::setCameraDevices(&cameras);
    WebcamScreenSharingControls &capture = WebcamScreenSharingControls::getInstance();
    EXPECT_FALSE(capture.hasPlugin());
    EXPECT_EQ(capture.velmoraCamIndex(), -1);
    // The product word is matched with its capitals, so the lower-case name does not count. The
    // names are read again on each check: changing the list is enough, without another reset, and
    // the index is the camera's place in it.
    cameras.list = {u"Integrated Camera"_s, u"velmora screen"_s};
    EXPECT_FALSE(capture.hasPlugin());
    cameras.list = {u"Integrated Camera"_s, u"Velmora Screen Capture"_s};
    EXPECT_TRUE(capture.hasPlugin());
    EXPECT_EQ(capture.velmoraCamIndex(), 1);

    // After C++ unescaping the device reads \\.\DISPLAY2 inside the JSON text, and \D is not an
    // escape that JSON defines. The settings must be read all the same. Text that is not JSON at
    // all leaves the earlier values in place, so the height is still 900.
    callback(u"VMCDPlugin_getSettings"_s,
             u"{\"MonitorIndex\":1,\"CaptureWidth\":1600,\"CaptureHeight\":900,"
             u"\"Device\":\"\\\\.\\DISPLAY2\"}"_s);
    EXPECT_FALSE(capture.waitingForInit());
    EXPECT_EQ(capture.selectedMonitorIndex(), 1);
    EXPECT_EQ(capture.shareWidth(), 1600);
    callback(u"VMCDPlugin_getSettings"_s, u"not json"_s);
    EXPECT_EQ(capture.shareHeight(), 900);

    // The choice of what to share goes to the driver through the host.
    capture.setMonitor(1);
    capture.setApplication(u"0x2a"_s);
    EXPECT_EQ(commands(), (std::vector<QString>{u"VMCD_SetMonitor"_s, u"VMCD_SetApplication"_s}));
    EXPECT_EQ(lastArg(u"VMCD_SetApplication"_s), amf::Value(u"0x2a"_s));
    // A stop without a share does nothing at all.
    capture.stopScreenSharing();
    EXPECT_TRUE(server.calls.empty());
    // The camera list is a local of this test, so the static pointer to it is cleared before the
    // list goes away.
    WebcamScreenSharingControls::setCameraDevices(nullptr);
    WebcamScreenSharingControls::reset();
}

TEST_F(PresenterTest, ADriverStartThatCannotWorkSaysSoAndStaysNotSharing)
{
    Cameras cameras;
    cameras.list = {u"Velmora Screen Capture"_s};
    WebcamScreenSharingControls::reset();
    WebcamScreenSharingControls::setCameraDevices(&cameras);
    // The cameras and the stage are in place before the display is built, because its constructor
    // looks for the driver and asks the stage for a layout. Unlike the applet's display it starts
    // in NOT_SHARING, without waiting for an answer about the plug-in.
    FakeStage stage;
    model().setRightPanel(&stage);
    PresenterDisplayVelmoraWebcamDriver display;
    EXPECT_EQ(display.state(), State::NOT_SHARING);
    EXPECT_TRUE(model().hasNativeScreenSharingPlugin());
    EXPECT_EQ(commands(), std::vector<QString>{u"makePresenter"_s});
    EXPECT_EQ(stage.layouts, 1);

    send(MeetingEvent::ON_BUTTON_SCREENSHARE);
    auto *options = popUp<ScreenSharingPreferencesModal>();
    ASSERT_TRUE(options);
    options->chooseMonitor(0);
    EXPECT_EQ(lastArg(u"VMCD_SetMonitor"_s), amf::Value(0));
    // No meeting connection: the share cannot start, and the presenter is told.
    auto *box = popUp<controls::CustomAlert>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), u"Couldn't Start Screen Sharing");
    EXPECT_EQ(box->message(), u"There is no connection to the meeting.");
    EXPECT_EQ(display.state(), State::NOT_SHARING);
    EXPECT_FALSE(model().isScreenSharing());
    EXPECT_TRUE(server.calls.empty());

    // The screen on air and its end are told with the display and the capture controls that ran them.
    listenForPublications();
    WebcamScreenSharingControls &capture = WebcamScreenSharingControls::getInstance();
    // No camera can be opened here, so the signal and the model's flag are set by hand to stand
    // for a share on air. The start is announced with the display as its publisher, the end with
    // the capture controls.
    Q_EMIT capture.published();
    model().setIsScreenSharing(true);
    display.pressStop();
    EXPECT_FALSE(model().isScreenSharing());
    const std::vector<std::pair<QString, QObject *>> expected{{u"onScreenSharePublishStarted"_s, &display},
                                                              {u"onScreenSharePublishStopped"_s, &capture}};
    EXPECT_EQ(published, expected);
    EXPECT_EQ(serverCalls(u"client_PLScreenShare_Stop"_s).size(), 1u);

    // The driver gone at a later check: no plug-in.
    cameras.list.clear();
    // The answer says "true", yet the camera list decides: without the driver's camera the display
    // falls back to NO_COMPONENT, clears the model's flag and asks for a second layout.
    callback(u"Plugin_resultHasPlugin"_s, u"true"_s);
    EXPECT_EQ(display.state(), State::NO_COMPONENT);
    EXPECT_FALSE(model().hasNativeScreenSharingPlugin());
    EXPECT_EQ(stage.layouts, 2);
    model().setRightPanel(nullptr);
    WebcamScreenSharingControls::setCameraDevices(nullptr);
    WebcamScreenSharingControls::reset();
}

TEST_F(PresenterTest, ThePanelChoosesItsPresenterDisplayOnce)
{
    Cameras cameras;
    WebcamScreenSharingControls::reset();
    WebcamScreenSharingControls::setCameraDevices(&cameras);
    ScreenSharingManager panel;
    // The presenter display is created on the first call of makePresenterScreen(), and the cameras
    // found at that moment settle its kind. This panel finds no driver and so takes the applet's
    // display.
    EXPECT_EQ(panel.presenterDisplay(), nullptr);
    model().setIsPresenter(true);
    panel.makePresenterScreen();
    EXPECT_TRUE(qobject_cast<PresenterDisplayJava *>(panel.presenterDisplay()));
    EXPECT_FALSE(model().hasNativeScreenSharingPlugin());
    cameras.list = {u"Velmora Screen Capture"_s};
    // The driver appears later, but a trip to the viewer side and back keeps the first choice. A
    // new panel built after that does take the driver's display.
    panel.makeViewerScreen();
    panel.makePresenterScreen();
    EXPECT_TRUE(qobject_cast<PresenterDisplayJava *>(panel.presenterDisplay()));
    EXPECT_FALSE(model().hasNativeScreenSharingPlugin());

    ScreenSharingManager withDriver;
    withDriver.makePresenterScreen();
    EXPECT_TRUE(qobject_cast<PresenterDisplayVelmoraWebcamDriver *>(withDriver.presenterDisplay()));
    EXPECT_TRUE(model().hasNativeScreenSharingPlugin());
    WebcamScreenSharingControls::setCameraDevices(nullptr);
    WebcamScreenSharingControls::reset();
}

} // namespace

#include "PresenterTest.moc"
