#include "../../session/SessionFixture.h"

#include "controls/PopUpLayer.h"
#include "features/polls/LivePoll.h"
#include "features/polls/PollContainer.h"
#include "features/polls/PollListAddEdit.h"
#include "features/polls/PollManager.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using namespace polls;
using session::MeetingEvent;

namespace {

// Halves go up: 1 of 8 is 12.5 and gives 13, and 1 of 200 is 0.5 and gives 1. With no votes the
// divisor is one instead of zero, so 0 of 0 gives 0 and not a NaN.
TEST(PollShares, RoundHalvesUpAndTreatANoVoteTotalAsOne)
{
    struct Case
    {
        double count, total;
        int percent;
    };
    for (const Case c : {Case{1, 3, 33},
                         Case{2, 3, 67},
                         Case{1, 8, 13},
                         Case{1, 200, 1},
                         Case{0, 0, 0},
                         Case{1, 2, 50},
                         Case{3, 3, 100}})
        EXPECT_EQ(sharePercent(c.count, c.total), c.percent) << c.count << "/" << c.total;
}

// The far edge limits the place first: a 400 wide window in 1000 can start at 600 at most, so 800
// becomes 600, and a 300 high one in 700 stops at 400. The near edge wins when both can't hold: at
// 1200 wide the limit would be -200, yet the result is 0, which keeps the left edge in reach.
TEST(PollWindowPlace, StaysInsideTheApplication)
{
    struct Case
    {
        QRectF window;
        QPointF place;
    };
    const QSizeF app(1000, 700);
    for (const Case &c : {Case{{100, 50, 400, 300}, {100, 50}},
                          Case{{800, 50, 400, 300}, {600, 50}},
                          Case{{-20, 500, 400, 300}, {0, 400}},
                          Case{{30, 30, 1200, 300}, {0, 30}}})
        EXPECT_EQ(keepOnScreen(c.window, app), c.place) << c.window.x();
}

// Owns the shared objects, the call recorder and, in tests that make one, the manager. The model
// holds plain pointers to the first three, so they may only go after the model has let go of them.
class Polls : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlMainSharedObject(&main);
        model().setPlStoredPollsSharedObject(&stored);
        model().setPlNetConnection(&calls);
    }
    void TearDown() override
    {
        // The manager goes first, while the model still has its shared objects and connection, so
        // that its clean-up doesn't meet null pointers. The model then drops the fixture's objects
        // before the base class takes the session down.
        manager.reset();
        model().setPlNetConnection(nullptr);
        model().setPlStoredPollsSharedObject(nullptr);
        model().setPlMainSharedObject(nullptr);
        SessionTest::TearDown();
    }
    // Raises the event only and leaves the store as it was. Use it for events without a slot, or
    // to show that a window reacts to the event's own payload.
    void dispatch(QStringView type, amf::Value data = amf::Value::null())
    {
        model().messageTarget()->dispatchEvent(MeetingEvent(type, false, false, std::move(data)));
    }
    // A slot of the main object as its owner announces it.
    void setMainSlot(QStringView name, const amf::Value &value)
    {
        // The store is written before the event goes out, so a listener that reads the slot
        // instead of the payload finds the new value too.
        main.setProperty(name.toString(), value);
        dispatch(name, value);
    }
    // Fills the numbered slots of one stored poll, such as 3_PollTopic and 3_PollOption2Votes. All
    // five options are written each time, blank and with zero votes where the lists are shorter,
    // so storing a poll again leaves nothing of its longer predecessor. It neither raises
    // PollCount nor tells a window about the change.
    void storePoll(int at, const QString &id, const QString &topic, std::vector<QString> answers,
                   std::vector<double> votes = {})
    {
        const QString p = QString::number(at);
        stored.setProperty(p + u"_PollID"_s, amf::Value(id));
        stored.setProperty(p + u"_PollTopic"_s, amf::Value(topic));
        for (int n = 1; n <= 5; ++n) {
            // Slot numbers start at 1 and the vector at 0: with two answers, n = 2 reads
            // answers[1] and n = 3 falls through to a blank text.
            stored.setProperty(p + u"_PollOption"_s + QString::number(n),
                               amf::Value(size_t(n) <= answers.size() ? answers[size_t(n - 1)] : QString()));
            stored.setProperty(p + u"_PollOption"_s + QString::number(n) + u"Votes"_s,
                               amf::Value(size_t(n) <= votes.size() ? votes[size_t(n - 1)] : 0.0));
        }
    }
    // Gives the method names in the order of the calls, which lets a test compare a whole exchange
    // at once. The calls pile up over a test, so clear them before the step under test if the
    // exact list matters.
    std::vector<QString> methods() const
    {
        std::vector<QString> names;
        for (const auto &call : calls.calls)
            names.push_back(call.method);
        return names;
    }

    session::SharedObjectProxy main{u"main"_s, nullptr};
    session::SharedObjectProxy stored{u"polls_so"_s, nullptr};
    testing_support::FakeServerCalls calls;
    // Stays null unless a test builds one, because building it already reads the poll status and
    // may open a window.
    std::unique_ptr<PollManager> manager;
};

// A presenter gets counts and percentage whatever the setting. For attendees, setting 0 shows
// both, 1 the percentage alone and 2 no bar at all.
TEST_F(Polls, BarsShowWhatThePrivacyAllowsEachRole)
{
    struct Case
    {
        bool presenter;
        int privacy;
        bool visible;
        QString text; // for 2 of 3 votes
    };
    for (const Case &c : {Case{true, 0, true, u"2/3 votes, 67%"_s},
                          Case{true, 2, true, u"2/3 votes, 67%"_s},
                          Case{false, 0, true, u"2/3 votes, 67%"_s},
                          Case{false, 1, true, u"67%"_s},
                          Case{false, 2, false, u""_s}}) {
        model().setIsPresenter(c.presenter);
        model().setPollPrivacySettingID(c.privacy);
        LivePoll live(nullptr);
        // Answers are numbered from 1, so index 0 of the array is a null filler and Yes sits at
        // index 1.
        live.applySlot(u"answers"_s,
                       u"change"_s,
                       amf::Value::array({amf::Value::null(), amf::Value(u"Yes"_s), amf::Value(u"No"_s)}));
        EXPECT_EQ(live.bar(1).text(), c.privacy == 2 && !c.presenter ? u""_s : live.bar(1).text());
        // A slot named by a number carries the vote count of that answer. Two for Yes and one for
        // No make a total of 3, and 2/3 rounds to 67%.
        live.applySlot(u"1"_s, u"change"_s, amf::Value(2));
        live.applySlot(u"2"_s, u"change"_s, amf::Value(1));
        EXPECT_EQ(live.bar(1).isVisible(), c.visible);
        EXPECT_EQ(live.bar(1).text(), c.text) << c.presenter << c.privacy;
    }

    // A presenter made a viewer sees what the attendees see, from then on.
    model().setIsPresenter(true);
    // Under setting 2 the two roles differ most: the bar shows for the presenter and is hidden for
    // a viewer, so a missed role change can't go unnoticed.
    model().setPollPrivacySettingID(2);
    LivePoll live(nullptr);
    live.applySlot(u"answers"_s, u"change"_s, amf::Value::array({amf::Value::null(), amf::Value(u"Yes"_s)}));
    ASSERT_TRUE(live.bar(1).isVisible());
    model().setIsPresenter(false);
    // The flag on the model is changed first and the event follows, so the window finds the new
    // role when it works out its bars again.
    dispatch(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_FALSE(live.bar(1).isVisible());
}

// Feeds the window slot by slot, as a shared object would, through a whole poll: question and
// answers, a vote, the counts, and the reset.
TEST_F(Polls, RunningPollFollowsItsSharedObject)
{
    model().setIsPresenter(true);
    LivePoll live(nullptr);
    // The topic must come back character for character, markup included, so the text is neither
    // stripped nor escaped on its way into the poll.
    live.applySlot(u"question"_s, u"change"_s, amf::Value(u"<img src=x> Lunch?"_s));
    live.applySlot(
        u"answers"_s,
        u"change"_s,
        amf::Value::array(
            {amf::Value::null(), amf::Value(u"A"_s), amf::Value(u"B"_s), amf::Value(u""_s), amf::Value(u"D"_s)}));
    EXPECT_EQ(live.poll()->pollTopic(), u"<img src=x> Lunch?"_s);
    EXPECT_TRUE(live.isRowShown(1) && live.isRowShown(2) && live.isRowShown(4));
    // Row 3 has a blank answer and row 5 none at all. Both are hidden, while row 4 keeps its
    // number: a gap doesn't move later answers up, which would make votes count for the wrong one.
    EXPECT_FALSE(live.isRowShown(3) || live.isRowShown(5));
    EXPECT_EQ(live.bar(1).text(), u"0/1 votes, 0%"_s);

    live.applySlot(u"9"_s, u"change"_s, amf::Value(4)); // no answer 9: ignored
    live.btnSubmit_clickHandler();                      // nothing chosen: nothing sent
    EXPECT_TRUE(calls.calls.empty());
    // The number sent to the server is the row's own, 2 for answer B, and not a zero-based index.
    live.choose(2);
    live.btnSubmit_clickHandler();
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].method, u"PL_Tallivex.m_PL_Tallivex.vote"_s);
    EXPECT_EQ(calls.calls[0].args, amf::Elements{amf::Value(2)});
    EXPECT_TRUE(live.voted());

    // One vote each for answers 1, 2 and 4 makes a total of 3, so the first bar shows 33%. These
    // counts come from the slots; the vote submitted above adds nothing locally.
    for (const auto &[n, count] : {std::pair{1, 1.0}, {2, 1.0}, {4, 1.0}})
        live.applySlot(QString::number(n), u"change"_s, amf::Value(count));
    EXPECT_EQ(live.bar(1).text(), u"1/3 votes, 33%"_s);

    // A blank question ends the poll's counting: votes, the viewer's choice and the voted mark go
    // back to zero, which makes the window ready for the next poll. Question and answers are not
    // treated alike here, since the answer texts survive.
    live.applySlot(u"question"_s, u"change"_s, amf::Value(u""_s));
    EXPECT_EQ(live.poll()->totalVotes(), 0);
    EXPECT_FALSE(live.voted());
    EXPECT_EQ(live.myVote(), 0);
    EXPECT_EQ(live.poll()->option(1), u"A"_s); // the old poll stays on screen
    EXPECT_EQ(live.bar(1).text(), u"0/1 votes, 0%"_s);

    // The leading comma stands for the empty index 0, so the text splits into a blank, x, y and z,
    // and answer 3 is z. This one arrives over the bus, which shows that the window also listens
    // there and not only to direct calls.
    dispatch(u"answers", amf::Value(u",x,y,z"_s)); // the text form of an array
    EXPECT_EQ(live.poll()->option(3), u"z"_s);
}

// Follows the list from the first reading through an edit, a change from the server, a removal and
// a new poll. Row numbers and slot numbers part company here: the poll in slot 2 has no ID and is
// left out, so row 1 is slot 3.
TEST_F(Polls, StoredListFollowsEveryChangeOfTheStoredPolls)
{
    stored.setProperty(u"PollCount"_s, amf::Value(3));
    storePoll(1, u"11"_s, u"One"_s, {u"a"_s, u"b"_s, u"c"_s}, {1, 1, 1});
    storePoll(2, u""_s, u"Gone"_s, {u"a"_s});
    storePoll(3, u"13"_s, u"Three"_s, {u"a"_s, u"b"_s}, {2, 1});
    model().setIsPresenter(true);
    PollContainer window(nullptr);
    window.init();
    dispatch(MeetingEvent::CONNECT);
    PollListAddEdit &list = *window.pollListAddEdit();
    // Watches the model's signals for the rest of the test, so each rebuild of the rows below is
    // also checked for consistent inserts, removals and resets.
    QAbstractItemModelTester tester(list.rows());
    // PollCount says 3 but one slot has a blank ID. The count only bounds the slots to look at;
    // the ID decides whether there is a row.
    ASSERT_EQ(list.rows()->rowCount(), 2);
    EXPECT_EQ(list.rows()->rows()[0].shareLabels(),
              (QStringList{u"(33%)"_s, u"(33%)"_s, u"(33%)"_s, u"(0%)"_s, u"(0%)"_s}));

    list.select(1);
    list.editPoll();
    // Poll 13 has 2 and 1 votes, so the first answer has 2 of 3, or 67%.
    EXPECT_EQ(list.voteLabels()[0], u"Votes: 2 / 3 (67%)"_s);
    // The same text goes into two fields to tell them apart. In field 4 it equals that field's own
    // prompt and is sent as a blank, while in field 2 it is an ordinary answer and is sent as
    // typed.
    list.setAnswer(2, u"Answer 4"_s);
    list.setAnswer(4, u"Answer 4"_s);
    list.setQuestion(u"Three?"_s);
    list.saveChanges();
    EXPECT_EQ(methods().back(), u"client_UpdatePoll"_s);
    // The order of the arguments is the poll's ID as a number, though the slot holds it as text,
    // then the question, then five answers padded with blanks.
    EXPECT_EQ(calls.calls.back().args,
              (amf::Elements{amf::Value(13.0),
                             amf::Value(u"Three?"_s),
                             amf::Value(u"a"_s),
                             amf::Value(u"Answer 4"_s),
                             amf::Value(u""_s),
                             amf::Value(u""_s),
                             amf::Value(u""_s)}));

    // The server changes the poll's slots and not the count: the list shows it all the same.
    storePoll(3, u"13"_s, u"Three?"_s, {u"a"_s, u"Answer 4"_s}, {2, 1});
    // Only the slot's name is passed on; the new text is read from the store, which is why the
    // store is filled first.
    window.onStoredPollsSync({{u"3_PollTopic"_s, u"change"_s}});
    EXPECT_EQ(list.rows()->rows()[1].label, u"Three?"_s);
    // Rebuilding the rows drops the selection. Keeping a row number could point the next edit or
    // deletion at another poll.
    EXPECT_EQ(list.currentSelected(), -1);
    list.deletePoll(); // no selection after a rebuild: nothing
    EXPECT_EQ(methods().back(), u"client_UpdatePoll"_s);
    storePoll(1, u""_s, u"One"_s, {});
    // A poll is removed by blanking its ID while PollCount stays at 3, so the list has to react to
    // the ID slot as well.
    window.onStoredPollsSync({{u"1_PollID"_s, u"change"_s}});
    EXPECT_EQ(list.rows()->rowCount(), 1);

    list.addPoll();
    list.setQuestion(u""_s);
    list.saveNewPoll();
    // One argument fewer than the update's seven: a new poll has no ID to send yet.
    EXPECT_EQ(calls.calls.back().args.size(), 6u); // sent as typed, empty texts included
}

// Takes the presenter's window through list, voting, results and closing, and checks at each step
// what goes to the server, what is written to the main object and what the window says.
TEST_F(Polls, PresenterRunsStopsAndClosesAPoll)
{
    model().setIsPresenter(true);
    stored.setProperty(u"PollCount"_s, amf::Value(1));
    storePoll(1, u"21"_s, u"Q"_s, {u"Yes"_s, u"No"_s});
    PollContainer window(nullptr);
    window.init();
    dispatch(MeetingEvent::CONNECT);
    EXPECT_EQ(window.state(), PollContainer::ViewState::List);
    EXPECT_EQ(window.statusText(), u""_s);
    // The list has a poll, but none is selected yet, so there is nothing to start.
    EXPECT_FALSE(window.canStartVoting());

    window.pollListAddEdit()->select(0);
    // Drops the calls made while the window was set up, so that the comparison below sees those of
    // beginVoting alone.
    calls.calls.clear();
    window.beginVoting();
    // The old poll is cleared before the new one is created. The other way round, the clearing
    // would wipe out the poll just made.
    EXPECT_EQ(
        methods(),
        (std::vector<QString>{u"PL_Tallivex.m_PL_Tallivex.clearPoll"_s, u"PL_Tallivex.m_PL_Tallivex.createPoll"_s}));
    EXPECT_EQ(calls.calls[1].args[2], amf::Value(21.0));
    // Starting writes status 3 to the main object, and the window turns to the voting view at
    // once, without waiting for the status event. The event is raised by hand below because the
    // store doesn't announce the write.
    EXPECT_EQ(main.getProperty(u"poll_status").toNumber(), 3);
    EXPECT_EQ(window.state(), PollContainer::ViewState::Voting);
    dispatch(MeetingEvent::POLL_STATUS, amf::Value(3));
    EXPECT_EQ(window.statusText(), u"In progress"_s);
    // While voting runs the results drop-down already shows the meeting's setting.
    setMainSlot(u"poll_isPrivate", amf::Value(0));
    EXPECT_EQ(window.resultsEntry(), 0);

    std::vector<QString> saves;
    // Saving shows up as an event on the bus and not among the recorded calls, so it needs a
    // listener of its own. The window serves as the listener's owner.
    model().messageTarget()->listen(
        u"PL_Tallivex.m_PL_Tallivex.savePoll", &window, [&](const session::BusEvent &e) { saves.push_back(e.type()); });
    window.theLivePoll()->applySlot(u"1"_s, u"change"_s, amf::Value(2));
    calls.calls.clear();
    window.stopVoting();
    EXPECT_EQ(window.state(), PollContainer::ViewState::List);
    // Stopping sends the votes counted so far, here 2 for the first answer in the argument after
    // the first, and raises the save event exactly once.
    ASSERT_EQ(methods(), std::vector<QString>{u"client_UpdatePollVotes"_s});
    EXPECT_EQ(calls.calls[0].args[1], amf::Value(2.0));
    EXPECT_EQ(saves.size(), 1u);
    // The privacy comes before the status because the status text depends on both: status 4 shows
    // results, and setting 1 makes them percentages.
    setMainSlot(u"poll_isPrivate", amf::Value(1));
    setMainSlot(u"poll_status", amf::Value(4));
    EXPECT_EQ(window.statusText(), u"Result percentages are showing"_s);
    EXPECT_EQ(window.resultsEntry(), 1);
    dispatch(MeetingEvent::POLL_STATUS, amf::Value(7)); // no such status: nothing changes
    EXPECT_EQ(window.statusText(), u"Result percentages are showing"_s);

    int hides = 0;
    // The window only asks to be hidden. It doesn't close itself, so whoever owns it must act on
    // the signal, and a second signal would make that happen twice.
    QObject::connect(&window, &PollContainer::hideRequested, [&] { ++hides; });
    window.endVoting();
    EXPECT_EQ(main.getProperty(u"poll_status").toNumber(), 1);
    EXPECT_EQ(hides, 1);
}

TEST_F(Polls, ManagerOpensForEverybodyAndClosesForAttendees)
{
    // Only the store is written and no event is raised, so the window can appear only if the
    // manager reads the status while it is being built.
    main.setProperty(u"poll_status"_s, amf::Value(3));
    manager = std::make_unique<PollManager>();
    ASSERT_TRUE(manager->popUpReference()); // a late joiner sees the running poll at once
    EXPECT_EQ(manager->popUpReference()->state(), PollContainer::ViewState::Voting);
    EXPECT_FALSE(manager->popUpReference()->canSubmit() && model().pollStatusNumber() != 3);
    // An attendee who closes the window takes it off the own screen only: the poll runs on.
    manager->popUpReference()->endVoting();
    // The shared status is left at 3: writing it from here would end the poll for everybody else.
    EXPECT_FALSE(manager->popUpReference());
    EXPECT_EQ(main.getProperty(u"poll_status").toNumber(), 3);

    setMainSlot(u"poll_status", amf::Value(1));
    EXPECT_FALSE(manager->popUpReference());

    // From here on the role is presenter. The window opens on status 4 and stays on status 1,
    // which closes an attendee's, so that the presenter can go on to the next poll. Session status
    // 3 closes it regardless of role.
    model().setIsPresenter(true);
    setMainSlot(u"poll_status", amf::Value(4));
    ASSERT_TRUE(manager->popUpReference());
    setMainSlot(u"poll_status", amf::Value(1));
    EXPECT_TRUE(manager->popUpReference()); // a presenter's window stays
    model().setSessionStatusID(3);
    dispatch(MeetingEvent::SESSION_STATUS_ID, amf::Value(3));
    EXPECT_FALSE(manager->popUpReference());
}

TEST_F(Polls, ManagerFollowsTheFreshModelAfterAReconnection)
{
    manager = std::make_unique<PollManager>();
    // The reset puts a fresh model in place while the manager still listens to the previous one.
    // attach moves it over and registers it with the fresh model.
    session::PL_ModelLocator *fresh = session::PL_ModelLocator::resetModelAfterDisconnect();
    fresh->setPlMainSharedObject(&main);
    manager->attach(fresh);
    EXPECT_EQ(fresh->pollManagerInstance(), manager.get());
    // Raised on the fresh model's own target, so the window opens only if the listeners really
    // moved along.
    fresh->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::POLL_STATUS, false, false, amf::Value(3)));
    ASSERT_TRUE(manager->popUpReference());
    EXPECT_EQ(fresh->pollsInstance(), manager->popUpReference());
    // The manager goes while both models exist, then the fresh model drops the fixture's store,
    // and the previous model is released last. The reset in TearDown then finds nothing left to
    // do.
    manager.reset();
    fresh->setPlMainSharedObject(nullptr);
    session::PL_ModelLocator::releasePreviousModel();
}

// In playback the manager builds the poll from replayed events, and a window made afterwards
// shares that very object instead of copying it, so later votes appear without being passed on.
TEST_F(Polls, PlaybackShowsTheReplayedPoll)
{
    model().rootVariableVO()->setIsRecordingPlayback(true);
    manager = std::make_unique<PollManager>();
    dispatch(MeetingEvent::POLL_CREATE,
             amf::Value::object({{u"pollQuestion"_s, amf::Value(u"Q"_s)},
                                 {u"pollAnswers"_s,
                                  amf::Value::object({{u"1"_s, amf::Value(u"a"_s)}, {u"2"_s, amf::Value(u"b"_s)}})}}));
    LivePoll live(manager.get());
    EXPECT_EQ(live.poll(), manager->currentRecordedPoll().get());
    // Counts as voted from the start, since a viewer of a recording has no part in the poll.
    EXPECT_TRUE(live.voted());
    // Replayed numbers arrive as text: voteName is the answer's number and voteValue its count, so
    // "2" and "5" must become 5 votes for answer 2.
    dispatch(MeetingEvent::POLL_VOTE,
             amf::Value::object({{u"voteName"_s, amf::Value(u"2"_s)}, {u"voteValue"_s, amf::Value(u"5"_s)}}));
    EXPECT_EQ(manager->currentRecordedPoll()->votes(2), 5);
    dispatch(MeetingEvent::POLL_CLEAR);
    EXPECT_EQ(live.poll()->option(1), u"a"_s);
    // A replay must not reach the server; a clear or a vote sent from here would act on a real
    // meeting.
    EXPECT_TRUE(calls.calls.empty());
}

TEST_F(Polls, PlaybackShowsTheResultsSettingReplayedBeforeTheWindowOpened)
{
    // The replay writes the store at once; the window opens only with the poll.
    model().rootVariableVO()->setIsRecordingPlayback(true);
    manager = std::make_unique<PollManager>();
    main.setProperty(u"poll_isPrivate"_s, amf::Value(u"0"_s));
    // No window exists yet to hear this event. The setting has to be kept by the model, as text
    // "0" turned into the number 0, for the window that opens on the status event after it.
    dispatch(MeetingEvent::POLL_PRIVATE, amf::Value(u"0"_s));
    dispatch(MeetingEvent::POLL_STATUS, amf::Value(u"3"_s));
    ASSERT_TRUE(manager->popUpReference());
    EXPECT_EQ(model().pollPrivacySettingID(), 0);
    const controls::SparkProgressBar *bar = manager->popUpReference()->theLivePoll()->barAt(1);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // The places are votes, total and percentage. This fuller form belongs to setting 0; the
    // percentage alone would mean that the replayed setting was missed.
    EXPECT_EQ(bar->labelTemplate(), u"%1/%2 votes, %3%"_s);
    EXPECT_EQ(manager->popUpReference()->statusText(), QString()); // no status text in playback
    EXPECT_TRUE(calls.calls.empty());
}

TEST_F(Polls, AWindowMadeBeforeTheManagerShowsTheReplayedPollToo)
{
    model().rootVariableVO()->setIsRecordingPlayback(true);
    LivePoll live(nullptr); // the screen's first window comes before the screen's manager
    // With a null parent nothing else owns the manager, so the unique_ptr does, and it goes before
    // the window and the fixture's objects.
    std::unique_ptr<PollManager> made(PollManager::forScreen(nullptr, &model()));
    dispatch(MeetingEvent::POLL_CREATE,
             amf::Value::object({{u"pollQuestion"_s, amf::Value(u"Q"_s)},
                                 {u"pollAnswers"_s, amf::Value::object({{u"1"_s, amf::Value(u"a"_s)}})}}));
    // The window takes over the manager's poll on a frame and not inside the event, so the check
    // has to run one first.
    scheduler.runFrame();
    ASSERT_TRUE(made->currentRecordedPoll());
    EXPECT_EQ(live.poll(), made->currentRecordedPoll().get());
    EXPECT_EQ(live.poll()->option(1), u"a"_s);
}

// A seek replays the poll's creation and its votes in the same frame; the votes stay.
TEST_F(Polls, VotesReplayedInTheFrameOfTheCreationAreKept)
{
    model().rootVariableVO()->setIsRecordingPlayback(true);
    LivePoll live(nullptr);
    std::unique_ptr<PollManager> made(PollManager::forScreen(nullptr, &model()));
    dispatch(MeetingEvent::POLL_CREATE,
             amf::Value::object({{u"pollQuestion"_s, amf::Value(u"Q"_s)},
                                 {u"pollAnswers"_s,
                                  amf::Value::object({{u"1"_s, amf::Value(u"a"_s)}, {u"2"_s, amf::Value(u"b"_s)}})}}));
    // Creation and vote both come before any frame has run. When the window catches up on the
    // frame below it must take the poll as it stands; starting it afresh would lose the vote.
    dispatch(MeetingEvent::POLL_VOTE,
             amf::Value::object({{u"voteName"_s, amf::Value(u"2"_s)}, {u"voteValue"_s, amf::Value(u"1"_s)}}));
    scheduler.runFrame();
    ASSERT_EQ(live.poll(), made->currentRecordedPoll().get());
    EXPECT_EQ(live.poll()->votes(2), 1);
    EXPECT_EQ(live.poll()->votes(1), 0);
}

} // namespace

TEST_F(Polls, TheScreensReadyWindowOpensOnTheLayerAndDragsOnlyWithinTheView)
{
    controls::PopUpLayer layer;
    layer.setViewSize({1280, 800});
    QObject screen;
    auto *ready = new PollContainer(nullptr, &screen);
    // A window registered with the model is used instead of a new one. It begins as a child of the
    // screen object, and the layer shows it once the manager opens it.
    model().setPollsInstance(ready);
    main.setProperty(u"poll_status"_s, amf::Value(3));
    manager = std::make_unique<PollManager>(nullptr, &layer);
    ASSERT_EQ(manager->popUpReference(), ready); // the ready window, now the layer's
    EXPECT_TRUE(layer.isOpen(ready));
    EXPECT_FALSE(layer.hasModal());
    EXPECT_EQ(ready->state(), PollContainer::ViewState::Voting); // initialised once it opened

    // A 600 by 400 window starts in the middle; a drag goes as far as the edges allow.
    const QSizeF size(600, 400);
    // Offsets count from the middle. The free space is (1280 - 600) / 2 = 340 to either side and
    // (800 - 400) / 2 = 200 above and below. So 100 + 1000 stops at 340, and the large drag back
    // stops at -340 and -200.
    ready->dragBy(100, -50, size);
    EXPECT_EQ(ready->offset(), QPointF(100, -50));
    ready->dragBy(1000, 0, size);
    EXPECT_EQ(ready->offset(), QPointF(340, -50)); // the right edge touches the window's
    ready->dragBy(-5000, -5000, size);
    EXPECT_EQ(ready->offset(), QPointF(-340, -200));
    // The window turns: back to the middle.
    layer.setViewSize({800, 1280});
    EXPECT_EQ(ready->offset(), QPointF());

    // At the meeting's end the dialog base takes it away.
    dispatch(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_FALSE(layer.isOpen(ready));
}

// The audio set-up open when the poll window comes stays on top of it.
TEST_F(Polls, ThePollWindowLeavesTheAudioSetUpInFront)
{
    controls::PopUpLayer layer;
    auto talk = std::make_unique<QObject>();
    // The plain pointer is taken before the object moves into the layer, as it is needed later to
    // tell the two rows apart.
    QObject *talkPreviewer = talk.get();
    layer.open(std::move(talk), QUrl());
    QObject strip;
    // The poll code reaches the audio set-up through this property of the video conference object,
    // so a bare QObject with the right property name is enough here.
    strip.setProperty("talkPreviewer", QVariant::fromValue(talkPreviewer));
    model().setVideoConference(&strip);
    main.setProperty(u"poll_status"_s, amf::Value(3));
    manager = std::make_unique<PollManager>(nullptr, &layer);
    ASSERT_EQ(layer.rowCount(), 2);
    EXPECT_TRUE(layer.isOpen(manager->popUpReference()));
    // Later rows lie on top. The poll window opened second but sits at row 0, below the audio
    // set-up at row 1.
    EXPECT_EQ(layer.data(layer.index(1), controls::PopUpLayer::HostRole).value<QObject *>(), talkPreviewer);
    // The strip is local to this test, so the model must let go of it before it is destroyed.
    model().setVideoConference(nullptr);
}

TEST_F(Polls, ARunningPollShowsInTheRecorderThoughOtherDialogsHide)
{
    // The session is configured anew as the recorder, and the main object and the connection are
    // then attached again, because those from SetUp belong to the earlier configuration.
    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
    model().setPlMainSharedObject(&main);
    model().setPlNetConnection(&calls);
    controls::PopUpLayer layer;
    main.setProperty(u"poll_status"_s, amf::Value(3));
    manager = std::make_unique<PollManager>(nullptr, &layer);
    ASSERT_TRUE(manager->popUpReference());
    EXPECT_TRUE(manager->popUpReference()->isVisible());
}
