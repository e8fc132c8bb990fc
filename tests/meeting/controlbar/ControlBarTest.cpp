/*
 * Checks the control bar by pressing its buttons and sending it bus events, then reading its look,
 * the calls noted by the fake peers, the server calls and the bus log. Most tests set the role in
 * the model, call makeBar, which runs the deferred start-up frames, and only then act, because the
 * bar takes its final state from the role during those frames. Time moves only through the
 * scheduler, so delays are tested to the millisecond. The tests at the end cover the flights of
 * panels into and out of the dock, first as pure geometry and then through the bar.
 */
#include "ControlBarFixture.h"
#include "meeting/controlbar/PL_SessionControl.h"
#include "meeting/controlbar/PL_SessionWizardHolder.h"
#include "session/Constants.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using meeting::PL_SessionControl;
using meeting::PL_SessionWizardHolder;
using session::MeetingEvent;

namespace {

class ControlBar : public testing_support::BarTest
{
protected:
    // Makes the bar as the meeting screen does and lets its start-up frames run.
    PL_SessionControl &makeBar(PL_SessionControl::ViewState first = PL_SessionControl::Viewer)
    {
        bar = std::make_unique<PL_SessionControl>(peers);
        // The first state goes in before init, and the role replaces it in the frames that follow.
        // A test that wants presenter controls to last therefore sets the role in the model too.
        bar->setState(first);
        bar->init();
        settle();
        return *bar;
    }
    void settle()
    {
        // The bar spreads its start-up over several frames, with some steps asking for a further
        // one, so a single frame would not be enough to reach the final look.
        for (int i = 0; i < 6; ++i)
            scheduler.runFrame();
    }
    // Looks only at the last row, the dialog opened most recently. The result is null when nothing
    // is open and also when that pop-up is of another type.
    PL_SessionWizardHolder *openDialog() const
    {
        if (peers.popUps.rowCount() == 0)
            return nullptr;
        return qobject_cast<PL_SessionWizardHolder *>(
            peers.popUps.data(peers.popUps.index(peers.popUps.rowCount() - 1), controls::PopUpLayer::HostRole)
                .value<QObject *>());
    }
    std::unique_ptr<PL_SessionControl> bar;
};

TEST_F(ControlBar, TakesItsStateFromTheRoleAfterStartUpAndOnRoleEvents)
{
    struct Case
    {
        bool presenter;
        bool mayShare;
        PL_SessionControl::ViewState state;
    };
    for (const Case &c : {Case{true, false, PL_SessionControl::Presenter},
                          Case{false, true, PL_SessionControl::ViewerSharing},
                          Case{false, false, PL_SessionControl::Viewer}}) {
        SCOPED_TRACE(c.state);
        SetUp();
        model().setIsPresenter(c.presenter);
        model().setAllowAllAttendeesToShare(c.mayShare);
        // All cases start as presenter, so the two viewer cases prove that the role overrides the
        // first state.
        makeBar(PL_SessionControl::Presenter);
        EXPECT_EQ(bar->state(), c.state);
        EXPECT_EQ(PL_SessionControl::sessionHandler(), bar.get());
        EXPECT_TRUE(bar->btnShare()) << "the first state made the presenter's controls, which stay";
        // The mood indicator depends on the role: both kinds of viewer have it, the presenter
        // doesn't, whatever the first state was.
        EXPECT_EQ(bar->compMoodSetting() != nullptr, !c.presenter);
        TearDown();
    }
}

TEST_F(ControlBar, APromotedParticipantGetsThePresenterControlsThenTheEndLabel)
{
    model().setSessionStatusID(session::SessionStatus::ACTIVE);
    makeBar();
    ASSERT_FALSE(bar->btnEndMeeting());
    model().setIsPresenter(true);
    dispatch(MeetingEvent::MAKE_PRESENTER_SCREEN);
    // The role event is not acted on at once. The first frame changes the state and makes the
    // controls, the second fills in the label, so the test steps one frame at a time instead of
    // calling settle.
    scheduler.runFrame();
    ASSERT_EQ(bar->state(), PL_SessionControl::Presenter);
    ASSERT_TRUE(bar->btnEndMeeting());
    EXPECT_EQ(bar->btnEndMeeting()->label(), u"") << "the label comes a frame later";
    scheduler.runFrame();
    EXPECT_EQ(bar->btnEndMeeting()->label(), u"End Meeting");
    EXPECT_EQ(bar->btnEndMeeting()->toolTip(), u"End your meeting now<br/>and log everyone out.");
}

TEST_F(ControlBar, InTheRecorderInstanceItIsHiddenAndDeaf)
{
    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
    // The configure call comes after SetUp, so the connection and the listeners are attached
    // again. Without the connection, the empty list of server calls below would prove nothing.
    wire();
    makeBar(PL_SessionControl::Presenter);
    EXPECT_FALSE(bar->isShown());
    EXPECT_EQ(PL_SessionControl::sessionHandler(), bar.get());
    dispatch(MeetingEvent::ON_END_MEETING_PRESSED);
    dispatch(MeetingEvent::IS_RECORDING, true);
    EXPECT_TRUE(connection.calls.empty());
    EXPECT_FALSE(bar->btnRecord()->isSelected());
    EXPECT_EQ(bar->btnTalk()->toolTip(), u"") << "not even the first refresh runs";
}

TEST_F(ControlBar, TalkButtonFollowsTheMutingStateAndTheTelephone)
{
    struct Case
    {
        const char *name;
        bool telephone;
        amf::Value memberId;
        bool selfMuted;
        bool muted;
        bool canUnmute;
        bool webVideo;
        QString label;
        QString tip;
        bool enabled;
    };
    // Any member id that is not null marks the telephone as paired. Unpaired, the button offers
    // the dial-in information; paired, isSelfMuted chooses between the mute and unmute tips.
    const amf::Value paired(u"42"_s);
    const Case cases[] = {
        {"phone, not paired",
         true,
         amf::Value::null(),
         false,
         false,
         true,
         false,
         u"Phone"_s,
         u"Show dial-in information."_s,
         true},
        {"phone, paired, muted", true, paired, true, true, true, false, u"Phone"_s, u"Unmute your telephone."_s, true},
        {"phone, paired, talking",
         true,
         paired,
         false,
         false,
         true,
         false,
         u"Phone"_s,
         u"Mute your telephone."_s,
         true},
        {"online", false, amf::Value::null(), false, false, true, false, u"Mic"_s, u"Unmuted"_s, true},
        {"muted, may not unmute", false, amf::Value::null(), false, true, false, false, u"Mic"_s, u"Unmuted"_s, false},
        {"web video plays", false, amf::Value::null(), false, false, true, true, u"Mic"_s, u"Unmuted"_s, false},
    };
    makeBar();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model().setIsListeningTelephone(c.telephone);
        model().currentUser()->setFreeSwitchMemberID(c.memberId);
        // The two mute flags have separate uses: this one words the telephone tip, while
        // peers.muted together with canUnmute decides whether the microphone button is enabled.
        model().currentUser()->setIsSelfMuted(c.selfMuted);
        model().setIsYouTubeVideoPlaying(c.webVideo);
        peers.muted = c.muted;
        peers.canUnmute = c.canUnmute;
        // Selected on purpose before each refresh, so that the check below shows the refresh
        // clearing it and not just a button that was never selected.
        bar->btnTalk()->setSelected(true);
        dispatch(MeetingEvent::SEND_BROADCAST_BUTTON_EVENT);
        EXPECT_EQ(bar->btnTalk()->label(), c.label);
        // Off the telephone the tip is the peers' stateText, which the fake keeps at "Unmuted".
        // That is why the muted case expects this word as well.
        EXPECT_EQ(bar->btnTalk()->toolTip(), c.tip);
        EXPECT_EQ(bar->btnTalk()->isEnabled(), c.enabled);
        EXPECT_FALSE(bar->btnTalk()->isSelected());
        // The container carries the tip only while the button is disabled, and is empty otherwise,
        // so the two don't both offer it for an enabled button.
        EXPECT_EQ(bar->talkContainerToolTip(), c.enabled ? QString() : c.tip);
        EXPECT_EQ(bar->btnPhone()->isSelected(), c.telephone);
        EXPECT_EQ(bar->btnSpeakers()->isSelected(), !c.telephone);
    }
}

TEST_F(ControlBar, TalkLevelFollowsOnlyTheWebVideoStateEvents)
{
    makeBar();
    EXPECT_EQ(bar->talkActivityLevel(), 0);
    // The level starts at 0 and needs the state event to move: 30 when no web video plays, 0 when
    // one does. Setting the flag or refreshing the button leaves it as it was.
    model().setIsYouTubeVideoPlaying(false);
    EXPECT_EQ(bar->talkActivityLevel(), 0) << "the flag alone moves nothing";
    dispatch(MeetingEvent::YOU_TUBE_CURRENT_STATE);
    EXPECT_EQ(bar->talkActivityLevel(), 30);
    dispatch(MeetingEvent::SEND_BROADCAST_BUTTON_EVENT);
    EXPECT_EQ(bar->talkActivityLevel(), 30) << "a refresh leaves the level";
    model().setIsYouTubeVideoPlaying(true);
    dispatch(MeetingEvent::YOU_TUBE_CURRENT_STATE);
    EXPECT_EQ(bar->talkActivityLevel(), 0);
    EXPECT_FALSE(bar->btnTalk()->isEnabled()) << "the same event refreshes the button";
}

TEST_F(ControlBar, TalkPressTogglesMuteOnlyWhenAllowed)
{
    makeBar();
    peers.muted = true;
    peers.canUnmute = false;
    bar->btnTalk()->click(); // disabled controls ignore taps; the rule holds for a direct press too
    // Enabled by force so that the click gets through and meets the rule itself: somebody muted
    // who may not unmute changes nothing.
    bar->btnTalk()->setEnabled(true);
    bar->btnTalk()->click();
    EXPECT_EQ(peers.toggles, 0);
    peers.canUnmute = true;
    bar->btnTalk()->click();
    EXPECT_EQ(peers.toggles, 1);
    // One call in all, so the refused presses did not report a microphone state either.
    EXPECT_EQ(peers.micOrPhoneStates, 1);
}

TEST_F(ControlBar, AudioAndWebcamButtons)
{
    makeBar();
    model().setIsListeningTelephone(false);
    dispatch(MeetingEvent::CONFERENCE_CALL_MODE_CHANGED);
    ASSERT_TRUE(bar->btnSpeakers()->isSelected());
    bar->btnSpeakers()->click(); // flips itself off
    EXPECT_EQ(peers.microphoneSwitches, 0) << "already listening online";
    // The click left the button unselected although the audio is still online. The look is put
    // right after 200 ms, tested at 199 and at 200.
    scheduler.advance(199);
    EXPECT_FALSE(bar->btnSpeakers()->isSelected());
    scheduler.advance(1);
    EXPECT_TRUE(bar->btnSpeakers()->isSelected());

    model().setIsListeningTelephone(true);
    bar->btnSpeakers()->click();
    EXPECT_EQ(peers.microphoneSwitches, 1);
    // Already on the telephone, so there is nothing to switch, but the press still raises its
    // event on the bus.
    bar->btnPhone()->click();
    EXPECT_EQ(peers.telephoneSwitches, 0) << "already on the telephone";
    EXPECT_EQ(heard.last(), u"btnBroadcastMicPhoneOnly null");

    // The press sends the same event whether the webcam is on or off, and the button does not keep
    // the selection that the tap gave it.
    for (bool onAir : {false, true}) {
        model().setIsBroadcastingVideo(onAir);
        bar->btnWebcam()->click();
        EXPECT_FALSE(bar->btnWebcam()->isSelected());
        EXPECT_EQ(heard.last(), u"btnBroadcast null");
    }
    bar->btnWebcam()->setHovered(true);
    EXPECT_EQ(heard.last(), u"hideSubNav null");

    // The own tile's start clears the tip; somebody else's leaves it.
    peers.seat = amf::Value(3);
    dispatch(MeetingEvent::VID_CONF_START_PUBLISH, amf::Value::object({{u"seat"_s, amf::Value(5)}}));
    EXPECT_EQ(bar->btnWebcam()->toolTip(), u"Turn on your webcam.");
    dispatch(MeetingEvent::VID_CONF_START_PUBLISH, amf::Value::object({{u"seat"_s, amf::Value(3)}}));
    EXPECT_EQ(bar->btnWebcam()->toolTip(), u"");
    // Or the own tile's news of its start, when the server's came first.
    model().setIsBroadcastingVideo(false);
    dispatch(MeetingEvent::VID_CONF_STOP_PUBLISH, amf::Value::object({{u"seat"_s, amf::Value(3)}}));
    ASSERT_EQ(bar->btnWebcam()->toolTip(), u"Turn on your webcam.");
    model().setIsBroadcastingVideo(true);
    QObject tile;
    // The seat is text here and a number in the peers' answer, and the two still have to match.
    // The event has no data: the tile is found through the intended target.
    tile.setProperty("seat", u"3"_s);
    session::MeetingEvent started(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_START);
    started.setIntendedTarget(&tile);
    model().messageTarget()->dispatchEvent(started);
    EXPECT_EQ(bar->btnWebcam()->toolTip(), u"");
}

TEST_F(ControlBar, ChatBadgeCountsWhileTheChatIsClosedAndHidden)
{
    model().setIsPresenter(true);
    makeBar();
    // Only messages that arrive while the chat is closed to attendees and the panel is out of
    // sight are counted. Three of them give 3, and pressing the button resets the count and asks
    // for the panel.
    model().setIsChatAvailableToAttendees(false);
    for (int i = 0; i < 3; ++i)
        dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY);
    EXPECT_EQ(bar->btnChat()->notificationCount(), 3);
    bar->btnChat()->click();
    EXPECT_EQ(bar->btnChat()->notificationCount(), 0);
    EXPECT_EQ(peers.panelCalls, QStringList{u"show chat"_s});

    peers.chatShowing = true;
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY);
    // With the panel showing, the same press asks to hide it. The fake doesn't close it by itself,
    // so chatShowing is set to false below.
    bar->btnChat()->click();
    model().setIsChatAvailableToAttendees(true);
    peers.chatShowing = false;
    // The panel is hidden again, but the chat is open to attendees now, so this message leaves the
    // count at 0.
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY);
    EXPECT_EQ(bar->btnChat()->notificationCount(), 0);
    EXPECT_EQ(peers.panelCalls.last(), u"hide chat");

    dispatch(MeetingEvent::CHAT_VISIBLE_STATUS, true);
    EXPECT_FALSE(bar->btnChat()->isSelected());
}

TEST_F(ControlBar, AnAttendeesBarCountsNothing)
{
    makeBar();
    model().setIsChatAvailableToAttendees(false);
    // This bar has no chat button, so the message must be handled without one to count on.
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY);
    EXPECT_FALSE(bar->btnChat());
}

TEST_F(ControlBar, ShareButtonLookAndSubNavigationRequests)
{
    model().setIsPresenter(true);
    makeBar();
    // Hovering is enough to ask for the share panel, index 0, and the button lights up with it.
    bar->btnShare()->setHovered(true);
    EXPECT_EQ(heard.last(), u"showSubNavWithIndex 0");
    EXPECT_TRUE(bar->btnShare()->isSelected());
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 2);
    EXPECT_FALSE(bar->btnShare()->isSelected());
    // The button stays lit while content is shared, whichever panel is asked for and even when the
    // strip hides. Without content only the share panel lights it, so index 2 above put it out.
    model().setContentIsBeingShared(true);
    dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, 1);
    EXPECT_TRUE(bar->btnShare()->isSelected());
    dispatch(MeetingEvent::HIDE_SUB_NAV);
    EXPECT_TRUE(bar->btnShare()->isSelected()) << "content is shared";
    model().setContentIsBeingShared(false);
    dispatch(MeetingEvent::HIDE_SUB_NAV);
    EXPECT_FALSE(bar->btnShare()->isSelected());

    bar->talkContainerHovered();
    EXPECT_EQ(heard.last(), u"showSubNavWithIndex 1");
}

TEST_F(ControlBar, TheMoodIndicatorAsksForTheMoodPanel)
{
    makeBar();
    bar->compMoodSetting()->click();
    EXPECT_EQ(heard.last(), u"showSubNavWithIndex 2");
    // The log is emptied first, so the comparison shows that hovering asks exactly once.
    heard.clear();
    bar->compMoodSetting()->setHovered(true);
    EXPECT_EQ(heard, QStringList{u"showSubNavWithIndex 2"_s});
}

TEST_F(ControlBar, PresenterButtonsOpenTheirDialogsAndTheDockedPanels)
{
    model().setIsPresenter(true);
    model().setIsRecording(true);
    makeBar();
    bar->btnRecord()->click();
    EXPECT_TRUE(bar->btnRecord()->isSelected()) << "the look follows the recording, not the tap";
    bar->btnInvite()->click();
    bar->btnShowMeetingAudioStates()->click();
    using D = meeting::ControlBarPeers::Dialog;
    EXPECT_EQ(peers.dialogs, (QList<D>{D::Recording, D::Invite, D::MeetingOptions}));
    // The model's own flag is left at true, so it is the data of the event that puts the button
    // out.
    dispatch(MeetingEvent::IS_RECORDING, false);
    EXPECT_FALSE(bar->btnRecord()->isSelected());

    bar->btnAttendees()->click();
    peers.listShowing = true;
    // Press by press the choice between show and hide follows what the peers report, so
    // listShowing is flipped by hand between the two.
    bar->btnAttendees()->click();
    EXPECT_EQ(peers.panelCalls, (QStringList{u"show list"_s, u"hide list"_s}));

    bar->btnHelp()->click();
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0].windowName, u"_blank");
    bar->btnExit()->click();
    EXPECT_EQ(peers.leaves, 1);
}

TEST_F(ControlBar, EndingTheMeetingSendsTheAddressThenTheStatus)
{
    model().setIsPresenter(true);
    model().setSessionStatusID(session::SessionStatus::ACTIVE);
    makeBar();
    EXPECT_EQ(bar->sessionTextFlow(), u"End Meeting");

    struct Case
    {
        QString typed;
        QStringList methods;
    };
    for (const Case &c :
         {Case{QString(), {u"client_SetSessionStatus"_s}},
          Case{u"  "_s, {u"sendRedirectURL"_s, u"client_SetSessionStatus"_s}},
          Case{u"https://example.org/thanks"_s, {u"sendRedirectURL"_s, u"client_SetSessionStatus"_s}}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // The connection lives through all rounds, so without this the calls of the earlier ones
        // would be compared too.
        connection.calls.clear();
        bar->btnEndMeeting()->click();
        PL_SessionWizardHolder *dialog = openDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title(), u"End Your Meeting");
        dialog->setUrlText(c.typed);
        dialog->endSession();
        EXPECT_FALSE(peers.popUps.isOpen(dialog));
        EXPECT_EQ(methods(), c.methods);
        // The status change is the last call and carries 3. The address, when there is one, goes
        // ahead of it with "_self" as its window.
        EXPECT_EQ(connection.calls.back().args, amf::Elements{amf::Value(3)});
        if (c.methods.size() == 2) {
            EXPECT_EQ(connection.calls[0].args, (amf::Elements{amf::Value(c.typed), amf::Value(u"_self"_s)}));
        }
        EXPECT_EQ(heard.last(), u"onEndMeetingPressed " + c.typed);
        // The text changes at once, but the model's status is still active and the button stays
        // enabled, which is also what lets the next round press it again.
        EXPECT_EQ(bar->sessionTextFlow(), u"Finished");
        EXPECT_TRUE(bar->btnEndMeeting()->isEnabled()) << "until the server says so";
        // No event loop runs in the test, so deletions put off with deleteLater are carried out
        // here, before the next round opens its dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    model().setSessionStatusID(session::SessionStatus::COMPLETED);
    dispatch(MeetingEvent::SESSION_STATUS_ID, session::SessionStatus::COMPLETED);
    EXPECT_FALSE(bar->btnEndMeeting()->isEnabled());
    EXPECT_EQ(bar->btnEndMeeting()->toolTip(), u"The meeting is finished.");
    const int open = peers.popUps.rowCount();
    // The check for a finished meeting sits in the button and not in this method. The direct call
    // therefore adds one dialog and the disabled button none: open + 1.
    bar->doEndSessionClick();
    bar->btnEndMeeting()->click();
    EXPECT_EQ(peers.popUps.rowCount(), open + 1) << "only the direct call opens a dialog now";
}

TEST_F(ControlBar, TheDialogClosesWithoutSendingOnCancelOrWhenTheMeetingEnds)
{
    model().setIsPresenter(true);
    model().setSessionStatusID(session::SessionStatus::ACTIVE);
    makeBar();
    bar->doEndSessionClick();
    PL_SessionWizardHolder *first = openDialog();
    first->setUrlText(u"https://example.org"_s);
    // An address was typed first, so the empty call list further down shows that cancelling throws
    // it away.
    first->closeDialogBox();
    bar->doEndSessionClick();
    PL_SessionWizardHolder *second = openDialog();
    ASSERT_NE(first, second);
    // The end of the meeting closes a dialog that is still open, with no server call, and the
    // bar's text remains "End Meeting".
    dispatch(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_FALSE(peers.popUps.isOpen(second));
    EXPECT_TRUE(connection.calls.empty());
    EXPECT_EQ(bar->sessionTextFlow(), u"End Meeting");
    // A meeting dialog like any other: never seen in what the recorder instance records.
    bar->doEndSessionClick();
    PL_SessionWizardHolder *third = openDialog();
    EXPECT_TRUE(third->isVisible());
    // Switched on while the third dialog is open. The next one is added as the last row, which
    // openDialog returns, and it is invisible though it is in the layer.
    model().rootVariableVO()->setIsRecordingApp(true);
    bar->doEndSessionClick();
    EXPECT_FALSE(openDialog()->isVisible());
}

TEST(DockFlight, QuietPeriodAndPaths)
{
    struct Quiet
    {
        qint64 now, loaded;
        bool force, shows;
    };
    // The limit is inclusive: 10000 after loading already shows the flight, 5000 doesn't. Force
    // overrides the wait, and a load time of -1 keeps an unforced flight from showing however late
    // it is.
    for (const Quiet &q : {Quiet{5000, 0, false, false},
                           Quiet{12000, 0, false, true},
                           Quiet{10000, 0, false, true},
                           Quiet{3000, 0, true, true},
                           Quiet{50000, -1, false, false}}) {
        EXPECT_EQ(meeting::dockFlightShows(q.now, q.loaded, q.force), q.shows) << q.now << ' ' << q.loaded;
    }

    // The panel shrinks into the middle of the button: 400 + 60 / 2 = 430 and 750 + 48 / 2 = 774,
    // with no size left.
    const meeting::DockFlight in = meeting::flightIntoDock({10, 20, 220, 300}, {400, 750, 60, 48}, 0.8);
    EXPECT_EQ(in, (meeting::DockFlight{{10, 20, 220, 300}, {430, 774, 0, 0}, 0.8, 0, 2000}));

    struct Out
    {
        QRectF destination;
        QPointF end;
    };
    for (const Out &o :
         {Out{{0, 40, 300, 500}, {0, 40}}, Out{{-20, 10, 300, 500}, {0, 10}}, Out{{15, -80, 300, 500}, {15, 0}}}) {
        // The flight starts at the button's corner in the panel's own size, 220 by 266. It ends
        // with the destination's width of 300 but keeps the height of 266, and negative
        // coordinates become 0, so -20 and -80 both end at the edge.
        const meeting::DockFlight out = meeting::flightOutOfDock({220, 266}, {500, 752}, o.destination);
        EXPECT_EQ(out, (meeting::DockFlight{{500, 752, 220, 266}, {o.end, QSizeF(300, 266)}, 1, 0.2, 1000}));
    }
}

TEST_F(ControlBar, DockingFliesOnlyWithATargetAndAfterTheQuietPeriod)
{
    makeBar();
    QQuickItem panel;
    panel.setSize({220, 266});
    QQuickItem button;
    QSignalSpy flights(bar.get(), &PL_SessionControl::flightRequested);
    // Sets the load time to the present, so the quiet period begins here and lasts until the clock
    // is moved on below.
    peers.loadedAt = scheduler.now();
    bar->moveToDock(&panel, bar->btnAttendees()); // an attendee's bar has no such button
    bar->moveToDock(&panel, &button);
    EXPECT_EQ(flights.count(), 0) << "inside the quiet period";
    bar->moveToDock(&panel, &button, true);
    EXPECT_EQ(flights.count(), 1) << "forced";
    scheduler.advance(12000);
    bar->moveToDock(&panel, &button);
    // Without a destination there is nowhere to fly, so of these three calls only the first and
    // the last count: 1 + 2 = 3.
    bar->moveFromDock(&panel, &button, nullptr);
    bar->moveFromDock(&panel, &button, &panel);
    EXPECT_EQ(flights.count(), 3);

    // The left panel stands under the bar: its flight ends where it stands on the screen, not a bar lower.
    QQuickItem screen;
    // Placed inside another item, so the end point has to come from its place in the scene. The
    // flight ends at its corner (0, 50) with its width of 300, and with the flying panel's height
    // of 266 instead of 700.
    QQuickItem leftPanel(&screen);
    leftPanel.setPosition({0, 50});
    leftPanel.setSize({300, 700});
    bar->moveFromDock(&panel, &button, &leftPanel);
    ASSERT_EQ(flights.count(), 4);
    EXPECT_EQ(flights.last().at(2).toRectF(), QRectF(0, 50, 300, 266));
}

} // namespace
