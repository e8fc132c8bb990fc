/*
 * Drives the chat panel against a shared object and an attendee list that live in the test.
 * Switches reach it as slots of the main object, messages as bus events or direct calls, and what
 * it sends is caught on the bus, so no server is involved. The recipients are compared with the
 * rule function recipientsFor, both as a table and after each change of the attendees. The shared
 * object has to be on the model before a panel is built and must outlive it.
 */
#include "../../session/SessionFixture.h"

#include "features/chat/PL_TextChat.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;
using chat::PL_TextChat;
using session::MeetingEvent;

namespace {

// The participant's own id; 11 and 12 are the others in the list.
constexpr double kSelf = 7;

class ChatPanel : public testing_support::SessionTest
{
protected:
    // The shared object is put on the model here, but no panel is built. Tests set their slots and
    // role first and then call makePanel, as some choices are read while the panel is built.
    void SetUp() override
    {
        SessionTest::SetUp();
        main = std::make_unique<session::SharedObjectProxy>(u"main"_s, nullptr);
        model().setPlMainSharedObject(main.get());
        model().currentUser()->setUniqueID(kSelf);
        // Sending ends at this bus event. Its data is kept so that tests can check the text and
        // the recipient's id that would go out.
        model().messageTarget()->listen(u"FCChat.chat_mc.sendMessage", &observer, [this](const session::BusEvent &e) {
            sent.push_back(e.eventData());
        });
        attendees.setItemRoleNames({{Qt::UserRole, "uniqueID"}, {Qt::DisplayRole, "name"}});
        addAttendee(kSelf, u"Me"_s);
        addAttendee(11, u"Ann"_s);
        addAttendee(12, u"<b>Bob</b>"_s);
    }
    void TearDown() override
    {
        // The order matters. The panel goes first, while the object it works with still exists;
        // the model then lets go of its pointer, and only after that is the object destroyed.
        panel.reset();
        model().setPlMainSharedObject(nullptr);
        main.reset();
        SessionTest::TearDown();
    }
    void addAttendee(double id, const QString &name)
    {
        auto *item = new QStandardItem(name);
        item->setData(id, Qt::UserRole);
        attendees.appendRow(item);
    }
    void makePanel()
    {
        // The model testers check the row signals of both lists during every later change and
        // report a count or index that does not fit. They are kept in a vector because a test may
        // build several panels.
        panel = std::make_unique<PL_TextChat>();
        panel->setAttendeeList(&attendees);
        testers.push_back(std::make_unique<QAbstractItemModelTester>(panel->messages()));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(panel->recipients()));
    }
    // A slot change as the main shared object's owner announces it.
    void setSlot(QStringView name, bool value)
    {
        // The slot is written before it is announced, so a listener that reads the object back
        // finds the new value.
        main->setProperty(name.toString(), amf::Value(value));
        model().messageTarget()->dispatchEvent(MeetingEvent(name, false, false, amf::Value(value)));
    }
    void dispatch(QStringView type, amf::Value data = amf::Value::null())
    {
        model().messageTarget()->dispatchEvent(MeetingEvent(type, true, false, std::move(data)));
    }
    static amf::Value record(const QString &text)
    {
        return amf::Value::object(
            {{u"username"_s, amf::Value(u"Ann"_s)}, {u"to"_s, amf::Value(u"All"_s)}, {u"message"_s, amf::Value(text)}});
    }
    QStringList recipientNames() const
    {
        QStringList names;
        for (const chat::Recipient &r : panel->recipients()->entries())
            names << r.name;
        return names;
    }

    QObject observer;
    std::unique_ptr<session::SharedObjectProxy> main;
    QStandardItemModel attendees;
    std::unique_ptr<PL_TextChat> panel;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<amf::Value> sent;
};

TEST_F(ChatPanel, SendsOnlyWhenAllowedAndKeepsARefusedText)
{
    struct Case
    {
        bool presenter;
        bool open;
        bool sends;
    };
    // The cases are an attendee with chat closed, an attendee with chat open, and a presenter with
    // chat closed. Only the first is refused: the switch does not bind presenters.
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        model().setIsPresenter(c.presenter);
        main->setProperty(u"chat_status"_s, amf::Value(c.open));
        makePanel();
        sent.clear();
        panel->setDraft(u"  hello "_s);
        EXPECT_EQ(panel->send(), c.sends);
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
        // A sent text empties the input, while a refused one stays there unchanged, spaces
        // included, so the participant does not lose it.
        EXPECT_EQ(panel->draft(), c.sends ? QString() : u"  hello "_s);
        if (c.sends) {
            EXPECT_EQ(sent[0][u"mesg"].toString(), u"  hello "_s); // as typed
            // -1 stands for everyone and -2 for the presenters. With chat closed the presenter's
            // default falls to -2, because everyone is not offered then.
            EXPECT_EQ(sent[0][u"toUniqueID"].toString(), c.open ? u"-1"_s : u"-2"_s);
        }
        EXPECT_EQ(panel->messages()->count(), 0); // shown only when the server delivers it
        // An empty text is refused even in the cases where sending is allowed.
        EXPECT_FALSE(panel->sendMessage(QString()));
    }
}

TEST_F(ChatPanel, PrivateOnlyFilterShowsWhatConcernsThisParticipant)
{
    model().setIsTextChatSoundNotificationOn(true);
    makePanel();
    panel->message(record(u"before"_s), amf::Value(11));
    ASSERT_EQ(panel->messages()->count(), 1);

    // The count before the filter is turned on is the baseline. It must have grown before the last
    // command is read, which proves that the clear was issued by this step and is not an older
    // one.
    const size_t hostCommands = hostHook->commands.size();
    dispatch(PL_TextChat::SHOW_ONLY_PRIVATE, amf::Value::object({{u"val"_s, amf::Value(true)}}));
    EXPECT_EQ(panel->messages()->count(), 0);
    ASSERT_GT(hostHook->commands.size(), hostCommands);
    EXPECT_EQ(hostHook->commands.back().name, u"ScreenSharingApplet_ClearChat"_s);

    QSignalSpy sound(panel.get(), &PL_TextChat::notificationSound);
    panel->message(record(u"to all"_s), amf::Value(11));
    EXPECT_EQ(panel->messages()->count(), 0);
    EXPECT_EQ(sound.count(), 1); // the sound plays for a hidden message too
    // With the filter on, a message stays if this participant wrote it or is the one addressed.
    // The next one runs between 12 and 11, neither of which is 7, and is left out.
    panel->message(record(u"mine"_s), amf::Value(kSelf));
    panel->receiveMessageToFrom(record(u"other pair"_s), amf::Value(12), amf::Value(11));
    // As the client object raises it for the server's private delivery.
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY,
             amf::Value::object({{u"msgData"_s, record(u"for me"_s)},
                                 {u"toUniqueID"_s, amf::Value(u"7"_s)},
                                 {u"fromUniqueID"_s, amf::Value(11)}}));
    ASSERT_EQ(panel->messages()->count(), 2);
    EXPECT_EQ(panel->messages()->at(0).message, u"mine"_s);
    EXPECT_EQ(panel->messages()->at(1).message, u"for me"_s);

    // History is shown whole, whatever the filter.
    dispatch(MeetingEvent::RECEIVE_HISTORY,
             amf::Value::object({{u"hArray"_s, amf::Value::array({record(u"h1"_s), record(u"h2"_s)})}}));
    // Two lines were there and the history adds its two. It does not replace the list.
    EXPECT_EQ(panel->messages()->count(), 4);

    // A clear of the server's empties the list; the clear control only asks for it.
    model().setIsPresenter(true);
    std::vector<QString> calls;
    model().messageTarget()->listen(
        u"FCChat.chat_mc.clearHistory", &observer, [&](const session::BusEvent &e) { calls.push_back(e.type()); });
    // The control only raises the request on the bus, and the four lines stay. They go when
    // clearHistory is called, which is how the server's answer empties the list.
    panel->pressClear();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(panel->messages()->count(), 4);
    panel->clearHistory();
    EXPECT_EQ(panel->messages()->count(), 0);
}

TEST_F(ChatPanel, BadRecordsNeitherCrashNorAddMarkup)
{
    makePanel();
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY, amf::Value::object());
    dispatch(MeetingEvent::ADD_MESSAGE_TO_HISTORY, amf::Value(u"rubbish"_s));
    dispatch(MeetingEvent::RECEIVE_HISTORY, amf::Value::object({{u"hArray"_s, amf::Value(3)}}));
    panel->message(amf::Value::object({{u"message"_s, amf::Value(QString(1 << 20, u'<'))}}), amf::Value());
    // Four odd deliveries leave three rows, and the very long message is the last of them, at
    // index 2.
    ASSERT_EQ(panel->messages()->count(), 3);
    // A megabyte of markup shows escaped, and only as much as a line draws at once.
    const chat::ChatMessage &huge = panel->messages()->at(2);
    EXPECT_TRUE(huge.markup.startsWith(u"&lt;&lt;"_s));
    // Each "<" takes four characters once escaped, so the shown part is four times the limit, plus
    // one closing character. The stored message keeps its full length.
    EXPECT_EQ(huge.markup.size(), chat::ChatMessage::kShownLength * 4 + 1);
    EXPECT_EQ(huge.message.size(), 1 << 20);
}

// Tests the rule without a panel. The flags are, in order, presenter, chat open, presenters only
// and attendees among themselves, and the participant's own id must not turn up in any result.
TEST(ChatRecipientRule, WhoMayWriteToWhom)
{
    const std::vector<chat::Attendee> people{{kSelf, u"Me"_s}, {11, u"Ann"_s}, {12, u"Bob"_s}};
    struct Case
    {
        bool presenter, open, presentersOnly, among;
        std::vector<double> ids;
    };
    // With chat closed but attendees allowed among themselves, an attendee gets the presenters and
    // the others, but not everyone. A presenter with chat closed has only -2 left, yet with chat
    // open is not held back by the presenters-only switch.
    const std::vector<Case> cases{
        {false, true, false, false, {-1, -2}},
        {false, true, true, false, {-2}},
        {false, false, false, true, {-2, 11, 12}},
        {false, true, false, true, {-1, -2, 11, 12}},
        {true, false, false, false, {-2}},
        {true, true, true, false, {-1, -2, 11, 12}},
    };
    for (const Case &c : cases) {
        std::vector<double> ids;
        for (const chat::Recipient &r :
             chat::recipientsFor({c.open, c.presentersOnly, c.among}, c.presenter, people, kSelf))
            ids.push_back(r.uniqueID);
        // The four flags are printed as digits, so 0110 names the second case.
        EXPECT_EQ(ids, c.ids) << c.presenter << c.open << c.presentersOnly << c.among;
    }
}

TEST_F(ChatPanel, RecipientChoiceFollowsTheSwitchesAndTheAttendees)
{
    // The panel is built by hand and not with makePanel, which would hand it the attendee list at
    // once; here the list has to be missing at first.
    panel = std::make_unique<PL_TextChat>();
    setSlot(u"chat_status", true);
    EXPECT_EQ(panel->recipients()->count(), 0); // no attendee list yet: retried
    panel->setAttendeeList(&attendees);
    testers.push_back(std::make_unique<QAbstractItemModelTester>(panel->recipients()));
    // Handing over the list does not by itself fill the recipients. The retry that the first
    // attempt scheduled does, once the manual clock has passed its delay.
    scheduler.advance(PL_TextChat::ATTENDEE_LIST_RETRY_MS);
    EXPECT_EQ(recipientNames(), (QStringList{u"Send to Everyone"_s, u"Send to Presenters"_s}));
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to Everyone"_s);

    setSlot(u"chat_private", true);
    // The switch takes away the chosen entry, so the choice falls to the first one that remains.
    EXPECT_EQ(recipientNames(), QStringList{u"Send to Presenters"_s});
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to Presenters"_s);

    setSlot(u"chat_private_participants", true);
    EXPECT_EQ(recipientNames(), (QStringList{u"Send to Presenters"_s, u"Send to Ann"_s, u"Send to <b>Bob</b>"_s}));
    QSignalSpy focus(panel.get(), &PL_TextChat::focusInput);
    panel->chooseRecipient(2);
    EXPECT_EQ(focus.count(), 1); // a choice sends the participant on to the input
    // The new attendee goes in ahead of the chosen one and shifts their row from 2 to 3. The
    // choice must follow the id and not the row, as the id 12 in the message sent below confirms.
    attendees.insertRow(1, new QStandardItem(u"Cy"_s));
    attendees.item(1)->setData(13, Qt::UserRole);
    dispatch(MeetingEvent::ATTENDANCE_UPDATE);
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to <b>Bob</b>"_s);
    EXPECT_EQ(focus.count(), 1) << "a change of the attendees took the focus";
    panel->setDraft(u"psst"_s);
    ASSERT_TRUE(panel->send());
    EXPECT_EQ(sent.back()[u"toUniqueID"].toString(), u"12"_s);

    // After the insertion the rows are 7, 13, 11 and 12, so row 3 is the chosen attendee.
    attendees.removeRow(3); // Bob leaves
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to Presenters"_s);
    EXPECT_EQ(hostHook->commands.back().name, u"ScreenSharingApplet_PopulateAttendanceList"_s);
}

// An attendee list that changes the way the real one does: single rows that
// join, leave, move and change.
class People : public QAbstractListModel
{
public:
    // Open to the tests, which fill it directly before a panel sees the model. From then on
    // changes must go through the methods below, or no signals are raised and the list misses
    // them.
    std::vector<chat::Attendee> rows;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const chat::Attendee &a = rows.at(size_t(index.row()));
        // Every role but the id's answers with the name.
        return role == Qt::UserRole ? QVariant(a.uniqueID) : QVariant(a.name);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::UserRole, "uniqueID"}, {Qt::DisplayRole, "name"}};
    }
    void add(int at, double id, const QString &name)
    {
        // Qt requires the rows to change between the begin and end calls. A listener that reads
        // the model on either signal then finds the state that belongs to it.
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, {id, name});
        endInsertRows();
    }
    void remove(int at)
    {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }
    // `to` is the row's place after the move.
    void move(int from, int to)
    {
        // Qt counts the destination in the rows as they are before the move, so a move down needs
        // one more: move(0, 4) passes 5, while move(3, 0) passes 0. `from` and `to` must differ,
        // as Qt refuses to move a row onto its own place.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        const chat::Attendee moved = rows[size_t(from)];
        rows.erase(rows.begin() + from);
        rows.insert(rows.begin() + to, moved);
        endMoveRows();
    }
    void rename(int at, const QString &name)
    {
        rows[size_t(at)].name = name;
        // No roles are named, which in Qt means that any of them may have changed.
        Q_EMIT dataChanged(index(at), index(at));
    }
};

TEST_F(ChatPanel, RecipientsFollowTheAttendeesRowByRowAsARebuildWouldList)
{
    // After every step of joins, leaves, moves (the participant's own row
    // too), renames and switches turned in between, the rows are what a
    // rebuild from scratch lists, no step resets the list, and the choice holds.
    People people;
    people.rows = {{kSelf, u"Me"_s}, {11, u"Ann"_s}, {12, u"<b>Bob</b>"_s}};
    model().setIsPresenter(true);
    setSlot(u"chat_status", true);
    panel = std::make_unique<PL_TextChat>();
    panel->setAttendeeList(&people);
    testers.push_back(std::make_unique<QAbstractItemModelTester>(panel->recipients()));
    scheduler.advance(PL_TextChat::ATTENDEE_LIST_RETRY_MS); // the first rebuild's retry
    // The spy is set up after the first fill, so only resets caused by the steps below are
    // counted.
    QSignalSpy resets(panel->recipients(), &QAbstractItemModel::modelReset);
    // The expected rows are worked out anew from the current attendees each time. The last two
    // switches stay false because this test never turns them on.
    const auto check = [&](const char *step) {
        const std::vector<chat::Recipient> want =
            chat::recipientsFor({model().isChatAvailableToAttendees(), false, false}, true, people.rows, kSelf);
        EXPECT_EQ(panel->recipients()->entries(), want) << step;
    };
    check("start");
    // Everyone and the presenters come first, then 11 and 12, so row 3 is attendee 12.
    panel->chooseRecipient(3);
    ASSERT_EQ(panel->chosenRecipientName(), u"Send to <b>Bob</b>"_s);

    // The ids start as 7, 11, 12. The two joins make 14, 7, 11, 12, 13, and the two moves of 12
    // bring it to the front and then to the end: 14, 7, 11, 13, 12.
    people.add(3, 13, u"Cy"_s);
    check("a join at the end");
    people.add(0, 14, u"Di"_s);
    check("a join at the top");
    people.move(3, 0); // Bob's hand goes up, past the participant's row
    check("a move up");
    people.move(0, 4); // and down again, to the end
    check("a move down");
    // The participant's own row has no entry among the recipients, so moving it changes the
    // attendee rows but not the list: 14, 11, 13, 7, 12.
    people.move(1, 3); // the participant's own row moves
    check("the participant's own move");
    // 13 and 7 change places. The order of the others stays the same, so the recipients must not
    // move although the attendee model announces a move.
    people.move(2, 3); // past the participant's row: the list row stays
    check("a move across the participant");
    people.rename(0, u"Di Lee"_s);
    check("a rename");
    people.remove(0);
    check("a leave");
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to <b>Bob</b>"_s);

    setSlot(u"chat_status", false); // the Presenters entry alone
    check("chat closed");
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to Presenters"_s);
    // The attendees move while none of them is listed. Opening the chat again has to use their
    // present order, not the one from before it closed.
    people.move(0, 2);
    setSlot(u"chat_status", true);
    check("chat opened again after a move");
    EXPECT_EQ(resets.count(), 0);

    // The row is looked up by id, as the moves have changed it. The choice is made anew because
    // closing the chat had dropped it to the presenters and opening it does not bring it back.
    panel->chooseRecipient(panel->recipients()->rowOf(12));
    // The size is read again on every pass, so the loop stays within bounds after the removal, and
    // only one row carries the id.
    for (size_t row = 0; row < people.rows.size(); ++row) {
        if (people.rows[row].uniqueID == 12)
            people.remove(int(row));
    }
    check("the chosen one leaves");
    // Chat is open now, so the fallback is everyone, the first entry, and not the presenters as
    // when it was closed.
    EXPECT_EQ(panel->chosenRecipientName(), u"Send to Everyone"_s);
}

TEST_F(ChatPanel, ADemotedPresenterKeepsOnlyWhatAnAttendeeMayWriteTo)
{
    // The attendee list announces the demotion first; the role itself changes after.
    model().setIsPresenter(true);
    // Both switches are written without an announcement, since the panel built below reads them as
    // it starts.
    main->setProperty(u"chat_status"_s, amf::Value(true));
    main->setProperty(u"chat_private"_s, amf::Value(true));
    makePanel();
    dispatch(MeetingEvent::ATTENDANCE_UPDATE);
    panel->chooseRecipient(3); // Bob
    ASSERT_EQ(panel->chosenRecipientName(), u"Send to <b>Bob</b>"_s);
    // At this moment the model still calls the participant a presenter, so the recipients worked
    // out here are still a presenter's.
    dispatch(MeetingEvent::ATTENDANCE_UPDATE); // the demoted participant's row changes
    // No bus event follows from the test, so the change of role alone has to narrow the list.
    // Otherwise a text could still go to attendee 12, to whom an attendee may not write under
    // these switches.
    model().setIsPresenter(false);
    EXPECT_EQ(recipientNames(), QStringList{u"Send to Presenters"_s});
    panel->setDraft(u"still there?"_s);
    ASSERT_TRUE(panel->send());
    EXPECT_EQ(sent.back()[u"toUniqueID"].toString(), u"-2"_s);
}

TEST_F(ChatPanel, DocksUnderTheControlBarAndHidesAboveIt)
{
    makePanel();
    panel->showListInControlBar(900, 60, 50);
    EXPECT_TRUE(panel->isDockedAndShowing() && panel->panelVisible());
    EXPECT_EQ(panel->panelHeight(), 300);
    EXPECT_EQ(panel->panelY(), 120);
    panel->hideListInControlBar(60);
    EXPECT_FALSE(panel->isDockedAndShowing() || panel->panelVisible());
    // The lower edge is checked as a sum, whatever the height: it ends 48 above the bar's 60, at
    // 12.
    EXPECT_EQ(panel->panelY() + panel->panelHeight(), 60 - 48);
}

TEST_F(ChatPanel, WebinarShowsTheCalloutAndPlaybackHidesTheInput)
{
    main->setProperty(u"meeting_type_id"_s, amf::Value(3));
    makePanel();
    EXPECT_TRUE(panel->sendToCalloutVisible());
    EXPECT_EQ(panel->state(), PL_TextChat::ViewState::RealTime);
    // The first panel is gone before the meeting type and the playback flag change, so the second
    // one is built entirely under the new values.
    panel.reset();
    main->setProperty(u"meeting_type_id"_s, amf::Value(1));
    model().rootVariableVO()->setIsRecordingPlayback(true);
    makePanel();
    EXPECT_FALSE(panel->sendToCalloutVisible());
    EXPECT_EQ(panel->state(), PL_TextChat::ViewState::RecordingPlayback);
    // In playback the recorded lines arrive as events of their own type, with the record itself as
    // the data.
    dispatch(MeetingEvent::CHAT_MESSAGE, record(u"replayed"_s));
    ASSERT_EQ(panel->messages()->count(), 1);
    // A seek empties the list, so lines from the old position do not stay beside those replayed
    // from the new one.
    dispatch(MeetingEvent::ON_RECORDING_SEEK, amf::Value(0));
    EXPECT_EQ(panel->messages()->count(), 0);
}

} // namespace
