/*
 * Drives the meeting shell, its dialogs and its greeting screens the way a session would: slots
 * are written to the in-memory shared object, events go over the model's bus, and time passes only
 * when the manual scheduler is moved. The tests then read the resulting state from the objects or
 * the model. launch() starts over with a fresh model, so recorders and shells are made after it,
 * and a shell still alive is dropped before it.
 */
#include "MeetingFixture.h"
#include "controls/PopUpLayer.h"
#include "meeting/AppLayoutManager.h"

#include "features/recording/RecordingPlaybackLogic.h"

#include "meeting/AttendeeWaitingScreen.h"
#include "meeting/ConnectedApplication.h"
#include "meeting/EasterEggModal.h"
#include "meeting/LogDisplay.h"
#include "meeting/NothingSharedScreen.h"
#include "session/NetConnectionEventHandler.h"
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using meeting::ConnectedApplication;
using session::MeetingEvent;
using session::NetConnectionEventHandler;

namespace {

// Adds a shell whose control bar is a bare object, so the tests can see when a bar is asked for
// without building a real one.
class ShellTest : public testing_support::MeetingTest
{
protected:
    // Only the control bar has a maker here; a test that needs the playback bar puts its own parts
    // together.
    std::unique_ptr<ConnectedApplication> makeShell()
    {
        ConnectedApplication::Parts parts;
        parts.controlBar = [this](QObject *, const QString &state) {
            barStates.push_back(state);
            auto bar = std::make_unique<QObject>();
            return ConnectedApplication::Part{std::move(bar), {}};
        };
        return std::make_unique<ConnectedApplication>(scheduler, std::move(parts));
    }
    // Key commands act on the release of a key with Ctrl and Shift held.
    static void press(ConnectedApplication &shell, int key)
    {
        shell.keyReleased(key, int(Qt::ControlModifier | Qt::ShiftModifier));
    }

    // One entry for each control bar made, with the role it was made for, so its size counts the
    // bars.
    QStringList barStates;
};

// A live shell is built in two steps: the constructor makes the bar, and the first attendee list
// brings the stage and the questions to the server. A second list must change nothing.
TEST_F(ShellTest, LiveStartWaitsForTheAttendeeListOnce)
{
    // Recording starts before the shell exists, so a request sent too early, from its constructor,
    // would be counted as well.
    const auto time = record(NetConnectionEventHandler::CLIENT_SERVER_TIME);
    const auto recording = record(NetConnectionEventHandler::GET_RECORDING_STATUS);
    auto shell = makeShell();
    EXPECT_EQ(barStates, QStringList{u"viewer"_s}); // made while the screen initialises
    EXPECT_FALSE(shell->initComplete());
    EXPECT_EQ(shell->rightPanel(), nullptr);
    press(*shell, Qt::Key_E); // key commands wait for the start too
    EXPECT_EQ(shell->easterEggDisplay(), nullptr);

    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    EXPECT_TRUE(shell->initComplete());
    // The shell also hands its parts to the model, where other code finds them.
    EXPECT_EQ(model().rightPanel(), shell->rightPanel());
    EXPECT_EQ(model().appLayoutManager(), shell->layoutManager());
    EXPECT_EQ(time->size(), 1u);
    EXPECT_EQ(recording->size(), 1u);
    // Exact equality works because the manual clock has not moved since the start.
    EXPECT_EQ(shell->timeLoaded(), scheduler.currentDateTime());

    // The pointer is kept to show that a repeated list leaves the same stage in place and does not
    // build a new one.
    meeting::RightPanel *stage = shell->rightPanel();
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    EXPECT_EQ(shell->rightPanel(), stage);
    EXPECT_EQ(time->size(), 1u);

    // The left panel settles three seconds after the start.
    EXPECT_EQ(shell->leftPanelX(), ConnectedApplication::kLeftPanelHiddenX);
    scheduler.advance(ConnectedApplication::kLeftPanelDelayMs);
    EXPECT_EQ(shell->leftPanelX(), 0);

    // A role change after the start makes no second bar.
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    EXPECT_EQ(shell->state(), ConnectedApplication::State::Presenter);
    EXPECT_EQ(barStates.size(), 1);
}

// The two special launches differ from the live start: playback is complete without an attendee
// list and asks for no server time, and the recorder has no control bar at all.
TEST_F(ShellTest, PlaybackAndRecorderBuildTheirOwnWay)
{
    launch({{u"pb"_s, u"1"_s}});
    const auto time = record(NetConnectionEventHandler::CLIENT_SERVER_TIME);
    auto playback = makeShell();
    EXPECT_TRUE(playback->initComplete());
    EXPECT_TRUE(barStates.isEmpty());
    EXPECT_TRUE(time->empty());
    // In playback the control bar comes only with a role, so the first one made is already the
    // presenter's.
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    EXPECT_EQ(barStates, QStringList{u"presenter"_s});
    // The shell has to go while the model it was built on is still there, as the next launch
    // replaces it.
    playback.reset();

    launch({{u"isRecordingApp"_s, u"true"_s}});
    // Drops the presenter entry of the playback half, which would hide whether the recorder made a
    // bar.
    barStates.clear();
    auto recorder = makeShell();
    EXPECT_FALSE(recorder->controlBarAreaVisible());
    EXPECT_TRUE(barStates.isEmpty());
}

TEST_F(ShellTest, PlaybackMakesItsBarAtOnceAndShowsTheChatOnlyForARecordingWithChatLines)
{
    // Both rounds run the same steps and differ in a single script command, so the chat's showing
    // can depend on nothing else.
    for (const bool withChat : {false, true}) {
        launch({{u"pb"_s, u"1"_s}});
        ConnectedApplication::Parts parts;
        // Counted apart from barStates, as this bar has a maker of its own.
        int bars = 0;
        parts.playbackBar = [&bars](QObject *) {
            ++bars;
            auto bar = std::make_unique<QObject>();
            return ConnectedApplication::Part{std::move(bar), {}};
        };
        auto shell = std::make_unique<ConnectedApplication>(scheduler, std::move(parts));
        EXPECT_EQ(bars, 1) << "made with the screen, before any script has come";
        ASSERT_TRUE(shell->playbackBar());

        auto *logic = new recording::RecordingPlaybackLogic(scheduler, recording::TrackBuild::registered());
        model().setORecLogic(logic);
        recording::RecordingScript script;
        // A script counts as having chat by the name of its command: "chatMessage" does,
        // "meeting_title" does not.
        const QString line = withChat ? u"chatMessage"_s : u"meeting_title"_s;
        script.push_back(std::make_shared<recording::RecordingCommand>(0, line, amf::Value(u"hi"_s), QString()));
        logic->onScriptLoaded(std::move(script));
        // The slot opens the chat in both rounds, yet without chat lines in the script it must
        // stay hidden.
        setSlot(u"chat_status"_s, amf::Value(true));
        EXPECT_EQ(shell->layoutManager()->chatShown(), withChat);
        // Without the chat nothing else keeps the left panel open in playback.
        EXPECT_EQ(model().isLeftPanelVisible(), withChat);
        setSlot(u"chat_status"_s, amf::Value(false));
        EXPECT_FALSE(shell->layoutManager()->chatShown());
    }
}

// Each key toggles its window, and the shell's pointer and the layer's row must come and go
// together.
TEST_F(ShellTest, KeyCommandsOpenAndCloseTheirWindows)
{
    auto shell = makeShell();
    // Needed first, because key commands are ignored until the start is complete.
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    controls::PopUpLayer &layer = *shell->popUpLayer();

    press(*shell, Qt::Key_D);
    ASSERT_NE(shell->logDisplay(), nullptr);
    EXPECT_EQ(layer.rowCount(), 1);
    press(*shell, Qt::Key_D);
    EXPECT_EQ(shell->logDisplay(), nullptr);
    EXPECT_EQ(layer.rowCount(), 0);
    // A window closed by its own button must be forgotten by the shell too. If the pointer stayed,
    // the next key press would try to close a window that is gone instead of opening one.
    press(*shell, Qt::Key_D);
    shell->logDisplay()->pressClose(); // its own control
    EXPECT_EQ(shell->logDisplay(), nullptr);
    press(*shell, Qt::Key_D);
    EXPECT_NE(shell->logDisplay(), nullptr);

    // Without both modifiers nothing happens.
    shell->keyReleased(Qt::Key_E, int(Qt::ControlModifier));
    EXPECT_EQ(shell->easterEggDisplay(), nullptr);
    press(*shell, Qt::Key_E);
    meeting::EasterEggModal *egg = shell->easterEggDisplay();
    ASSERT_NE(egg, nullptr);
    // Opened by key, the window leaves the rest of the screen usable; as a modal dialog it would
    // block it.
    EXPECT_FALSE(layer.hasModal());
    egg->pressClose();
    EXPECT_EQ(shell->easterEggDisplay(), nullptr);
    press(*shell, Qt::Key_E);
    EXPECT_NE(shell->easterEggDisplay(), nullptr);
}

// Checks the version rule by itself and then its effect on the model's encoding switch.
TEST_F(ShellTest, HiddenSwitchFollowsTheRuntimeVersion)
{
    // A comma and a dot both separate the numbers. An 11 in second place counts after 6 but not
    // after 10, and an empty version is refused.
    const std::pair<const char16_t *, bool> versions[] = {
        {u"11,2", true}, {u"6.11.0", true}, {u"6.4.2", false}, {u"10.11", false}, {u"", false}};
    for (const auto &[version, allowed] : versions)
        EXPECT_EQ(meeting::EasterEggModal::versionAllowsSwitch(QString::fromUtf16(version)), allowed)
            << QString::fromUtf16(version).toStdString();

    meeting::EasterEggModal allowedDialog(u"11.1"_s, {});
    allowedDialog.toggleEncodeH264();
    EXPECT_TRUE(model().encodeH264());
    // The switch is still on from the first dialog, so a toggle that wrongly got through would
    // show by turning it off.
    meeting::EasterEggModal refused(u"6.4.2"_s, {});
    refused.toggleEncodeH264();
    EXPECT_TRUE(model().encodeH264());
    launch({}); // a fresh model switches it off again
    EXPECT_FALSE(model().encodeH264());
}

// Dialogs listen to the bus themselves: the end of the meeting closes them, a kick does not.
TEST_F(ShellTest, DialogsCloseAtTheMeetingsEndButNotWhenKicked)
{
    controls::PopUpLayer layer;
    // Two are opened, so that closing the first while the event is being delivered must not make
    // the second miss it.
    for (int i = 0; i < 2; ++i)
        session::PL_ModalDialogPanel::open(layer, std::make_unique<meeting::EasterEggModal>(u"11.1"_s, nullptr));
    EXPECT_TRUE(layer.hasModal());
    raise(session::EndOfMeetingEvent::KICKED_FROM_MEETING);
    EXPECT_EQ(layer.rowCount(), 2);
    raise(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_EQ(layer.rowCount(), 0);

    // In the recorder instance a dialog never shows, casts no shade and outlives the meeting.
    launch({{u"isRecordingApp"_s, u"true"_s}});
    // The same layer is used again, empty by now. open() still returns the dialog and keeps it,
    // only without showing it.
    auto *hidden = session::PL_ModalDialogPanel::open(layer, std::make_unique<meeting::EasterEggModal>(u""_s, nullptr));
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(layer.hasModal());
    raise(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_TRUE(hidden->isOpen());
    // Closing by hand still works for a hidden dialog and takes it off the layer.
    hidden->closeDialogBox();
    EXPECT_FALSE(layer.isOpen(hidden));
}

// Addresses come from outside, so the screen takes pictures by http or https and falls back for
// other schemes.
TEST_F(ShellTest, PicturesComeOnlyFromWebAddresses)
{
    using meeting::AttendeeWaitingScreen;
    const QUrl builtIn = AttendeeWaitingScreen::builtInBackground();
    // A missing and an empty text both give the built-in picture. So does one web address, by its
    // file name "mysunrise_big.jpg", while "forest.jpg" from the same host is used as it stands.
    const std::pair<QString, QUrl> backgrounds[] = {
        {QString(), builtIn},
        {u""_s, builtIn},
        {u"https://cdn.example/mysunrise_big.jpg"_s, builtIn},
        {u"https://cdn.example/forest.jpg"_s, QUrl(u"https://cdn.example/forest.jpg"_s)},
        {u"file:///etc/passwd"_s, builtIn},
        {u"javascript:alert(1)"_s, builtIn},
    };
    for (const auto &[bg, shown] : backgrounds)
        EXPECT_EQ(AttendeeWaitingScreen::backgroundFor(bg), shown) << bg.toStdString();
    // There is no built-in logo, so a refused address gives an empty URL and no picture.
    EXPECT_TRUE(AttendeeWaitingScreen::logoFor(u""_s).isEmpty());
    EXPECT_TRUE(AttendeeWaitingScreen::logoFor(u"qrc:/x.png"_s).isEmpty());
    EXPECT_EQ(AttendeeWaitingScreen::logoFor(u"http://a.example/l.png"_s), QUrl(u"http://a.example/l.png"_s));
}

// Both screens stay hidden while other slots fill in, and the arrival of a title shows them.
TEST_F(ShellTest, GreetingScreensShowOnceATitleArrives)
{
    meeting::AttendeeWaitingScreen waiting;
    meeting::NothingSharedScreen nothing(scheduler);
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_FALSE(nothing.isVisible());
    setSlot(u"meeting_host"_s, amf::Value(u"Ada"_s));
    // The markup must come through unchanged as plain characters; nothing is stripped or
    // interpreted at this level.
    setSlot(u"meeting_welcome_message"_s, amf::Value(u"<img src=x> Welcome"_s));
    EXPECT_EQ(waiting.info()->presenterName(), u"Ada");
    EXPECT_EQ(waiting.info()->welcomeMessage(), u"<img src=x> Welcome");
    EXPECT_EQ(nothing.info()->welcomeMessage(), u""); // not its business
    EXPECT_FALSE(waiting.isVisible());
    // The date and the time share one line, less whichever is missing.
    setSlot(u"meeting_time"_s, amf::Value(u"10:00"_s));
    // A time alone appears without the separator, which comes in only when the date is there too.
    EXPECT_EQ(waiting.info()->meetingWhen(), u"10:00");
    setSlot(u"meeting_date"_s, amf::Value(u"1 May"_s));
    EXPECT_EQ(waiting.info()->meetingWhen(), u"1 May  \u00b7  10:00");

    setSlot(u"meeting_title"_s, amf::Value(u"Weekly"_s));
    EXPECT_TRUE(waiting.isVisible());
    EXPECT_TRUE(nothing.isVisible());
    // Showing is one-way: emptying the title later does not hide the screens again.
    setSlot(u"meeting_title"_s, amf::Value(u""_s));
    EXPECT_TRUE(waiting.isVisible());
    EXPECT_TRUE(nothing.isVisible());

    // A slot of the wrong type reads as an empty text.
    setSlot(u"meeting_host"_s, amf::Value::object());
    EXPECT_EQ(waiting.info()->presenterName(), u"");
}

// Follows one screen through three roles: a viewer, whose edits are dropped, a presenter, whose
// edits are written, and a viewer who may share.
TEST_F(ShellTest, OnlyPresentersEditTheTitleKeystrokeByKeystroke)
{
    meeting::NothingSharedScreen screen(scheduler);
    scheduler.runFrame();
    EXPECT_EQ(screen.state(), meeting::NothingSharedScreen::State::Viewer);
    screen.editTitle(u"x"_s);
    // The viewer's edit must not even create the slot.
    EXPECT_TRUE(mainObject->getProperty(u"meeting_title").isUndefined());

    // The event carries no role itself, so the model's flag is set before it is raised.
    model().setIsPresenter(true);
    raise(MeetingEvent::MAKE_PRESENTER_SCREEN);
    EXPECT_TRUE(screen.canEditTitle());
    const QStringList typed{u"W"_s, u"We"_s, u"Wee"_s};
    // The slot is read after each edit without moving the clock, so a delayed or collected write
    // would fail here.
    for (const QString &text : typed) {
        screen.editTitle(text);
        EXPECT_EQ(mainObject->getProperty(u"meeting_title").toString(), text);
    }
    // Typing runs ahead of the echo: an edit back to the last echoed title is written too.
    setSlot(u"meeting_title"_s, amf::Value(u"Wee"_s));
    screen.editTitle(u"Week"_s);
    screen.editTitle(u"Wee"_s);
    EXPECT_EQ(mainObject->getProperty(u"meeting_title").toString(), u"Wee");

    // Both flags are in place before the event, and together they give the state of a viewer who
    // may share.
    model().setIsPresenter(false);
    model().setAllowAllAttendeesToShare(true);
    raise(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(screen.state(), meeting::NothingSharedScreen::State::ViewerSharing);

    const auto asked = record(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
    // The link does not lock after the first press; each press raises its own request.
    screen.pressAudioLink();
    screen.pressAudioLink();
    EXPECT_EQ(asked->size(), 2u);
}

// The panel has two tenants, the attendee list and the chat. Each sits either in it or in the
// dock, and the panel shows while at least one is in it, unless a swipe has put it away.
TEST_F(ShellTest, LeftPanelFollowsTheSwitchesAndTheSwipe)
{
    auto shell = makeShell();
    raise(MeetingEvent::ATTENDANCE_LIST_INIT);
    meeting::AppLayoutManager &layout = *shell->layoutManager();
    // Absent "chat_status" counts as closed: the chat goes to the dock.
    EXPECT_TRUE(layout.chatDocked());
    EXPECT_FALSE(layout.attendeeListDocked());
    EXPECT_TRUE(model().isLeftPanelVisible());

    scheduler.advance(meeting::AppLayoutManager::kFlightDelayMs); // the chat's first move, into the dock
    // The spies are made after the chat's opening flight, so the counts below start from zero.
    QSignalSpy intoDock(&layout, &meeting::AppLayoutManager::movedToDock);
    QSignalSpy outOfDock(&layout, &meeting::AppLayoutManager::movedFromDock);
    setSlot(u"attendance_private"_s, amf::Value(true));
    model().setIsAttendeeListPrivate(true); // the attendee list mirrors the slot before the manager hears it
    raise(MeetingEvent::ATTENDANCE_PRIVATE, amf::Value(true));
    EXPECT_TRUE(layout.attendeeListDocked());
    // The bar's flight comes a moment after the move, and only for a move.
    raise(MeetingEvent::ATTENDANCE_PRIVATE, amf::Value(true));
    // One millisecond short of the delay nothing has flown. The next one brings a single flight,
    // though the event was raised twice, because the second changed nothing.
    scheduler.advance(meeting::AppLayoutManager::kFlightDelayMs - 1);
    EXPECT_EQ(intoDock.count(), 0);
    scheduler.advance(1);
    ASSERT_EQ(intoDock.count(), 1);
    EXPECT_EQ(intoDock.at(0).at(0).value<meeting::AppLayoutManager::Panel>(),
              meeting::AppLayoutManager::Panel::AttendeeList);
    // With both the chat and the attendee list docked, the panel has nothing left to show.
    EXPECT_FALSE(model().isLeftPanelVisible());
    EXPECT_FALSE(shell->leftPanelShown());

    setSlot(u"chat_status"_s, amf::Value(true));
    EXPECT_FALSE(layout.chatDocked());
    EXPECT_TRUE(shell->leftPanelShown());
    scheduler.advance(meeting::AppLayoutManager::kFlightDelayMs);
    ASSERT_EQ(outOfDock.count(), 1);
    EXPECT_EQ(outOfDock.at(0).at(0).value<meeting::AppLayoutManager::Panel>(), meeting::AppLayoutManager::Panel::Chat);
    // Still the attendee list's flight alone: bringing the chat back must not count as a move into
    // the dock.
    EXPECT_EQ(intoDock.count(), 1);

    // The sign gives the direction: -80 hides the panel although the chat is still in it, 80
    // brings it back, and 0 leaves it as it is.
    shell->swipeLeftPanel(-80);
    EXPECT_FALSE(shell->leftPanelShown());
    EXPECT_EQ(shell->leftPanelX(), ConnectedApplication::kLeftPanelHiddenX);
    shell->swipeLeftPanel(0);
    EXPECT_FALSE(shell->leftPanelShown());
    shell->swipeLeftPanel(80);
    EXPECT_TRUE(shell->leftPanelShown());
    EXPECT_EQ(shell->leftPanelX(), 0);
}

} // namespace
