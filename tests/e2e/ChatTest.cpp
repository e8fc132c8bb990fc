// The meeting chat end to end: a presenter and attendees in their own
// processes write to each other by touch, the presenter's switches decide who
// may write to whom, a late joiner gets the history, the chat works again after
// the service drops everybody, and a presenter docks and undocks the panels.

#include "Panels.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

class Chat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
        pia = joinAs(meeting, u"Pia"_s, true);
        ASSERT_TRUE(inMeeting(*pia)) << pia->log().toStdString();
        ana = joinAs(meeting, u"Ana"_s, false);
        ben = joinAs(meeting, u"Ben"_s, false);
        ASSERT_TRUE(inMeeting(*ana)) << ana->log().toStdString();
        ASSERT_TRUE(inMeeting(*ben)) << ben->log().toStdString();
        ASSERT_TRUE(openChat(*pia)) << pia->log().toStdString();
        ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s) && ben->waitForVisible(u"chatScreen"_s));
        // The presenter's choice made while the chat was closed (the presenters) stays until changed.
        ASSERT_TRUE(chooseRecipient(*pia, u"Send to Everyone"_s));
    }

    // The entries a client may write to, as its drop-down lists them.
    QStringList recipients(ClientProcess &client, int expected)
    {
        const QString list = chat(client) + u"/ddlUserList"_s;
        if (!waitForCount(client, list, expected))
            return {u"%1 entries"_s.arg(intProperty(client, list, u"count"_s))};
        QStringList names;
        // The presenters' entry is always listed: once it shows, the list is open.
        if (!openList(client, list, u"recipient Send to Presenters"_s))
            return {u"no list"_s};
        for (const QString &entry :
             {u"Send to Everyone"_s, u"Send to Presenters"_s, u"Send to Pia"_s, u"Send to Ana"_s, u"Send to Ben"_s}) {
            if (client.isVisible(u"recipient "_s + entry))
                names << entry;
        }
        client.key(u"Escape"_s);
        client.waitForVisible(u"recipient "_s + names.value(0), kShowMs, false);
        return names;
    }

    Meeting meeting{talkMeeting()};
    std::unique_ptr<ClientProcess> pia, ana, ben;
};

TEST_F(Chat, APrivateMessageReachesItsTwoAndAMessageToEveryoneReachesAll)
{
    ASSERT_TRUE(chooseRecipient(*pia, u"Send to Ana"_s));
    ASSERT_TRUE(say(*pia, u"only for you, Ana"_s));
    ASSERT_TRUE(waitForChatLines(*ana, 1));
    EXPECT_EQ(chatLine(*ana, 0), u"only for you, Ana");
    ASSERT_TRUE(waitForChatLines(*pia, 1));
    // The sender's own list shows the message only as the server delivered it.
    EXPECT_EQ(chatLine(*pia, 0), u"only for you, Ana");

    ASSERT_TRUE(chooseRecipient(*pia, u"Send to Everyone"_s));
    ASSERT_TRUE(say(*pia, u"hello all <b>&</b> www.example.com/a?b=1&c=2"_s));
    ASSERT_TRUE(waitForChatLines(*ben, 1)) << "Ben got the private line or nothing";
    const QString shown = chatLine(*ben, 0);
    EXPECT_TRUE(shown.startsWith(u"hello all &lt;b&gt;&amp;&lt;/b&gt;"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"href=\"http://www.example.com/a?b=1&amp;c=2\""_s)) << shown.toStdString();
    EXPECT_TRUE(waitForChatLines(*ana, 2));
    pia->screenshot(u"chat-presenter-1280x800"_s);
}

TEST_F(Chat, EachSwitchChangesWhoMayWriteToWhom)
{
    // Open chat, no switch on: attendees write to everyone or to the presenters.
    EXPECT_EQ(recipients(*ana, 2), (QStringList{u"Send to Everyone"_s, u"Send to Presenters"_s}));
    // A presenter with the chat open may write to each participant.
    EXPECT_EQ(recipients(*pia, 4),
              (QStringList{u"Send to Everyone"_s, u"Send to Presenters"_s, u"Send to Ana"_s, u"Send to Ben"_s}));

    // Presenters only: the attendees' Everyone entry goes, and a chosen Everyone moves to Presenters.
    ASSERT_TRUE(pia->tap(u"chatScreen/btnPresenterOnly"_s));
    EXPECT_EQ(recipients(*ana, 1), (QStringList{u"Send to Presenters"_s}));
    ASSERT_TRUE(say(*ana, u"question for the presenters"_s));
    ASSERT_TRUE(waitForChatLines(*pia, 1));
    EXPECT_EQ(chatLine(*pia, 0), u"question for the presenters");

    // Group chat: attendees may write to each other too.
    ASSERT_TRUE(pia->tap(u"chatScreen/btnGroupChat"_s));
    EXPECT_EQ(recipients(*ana, 3), (QStringList{u"Send to Presenters"_s, u"Send to Pia"_s, u"Send to Ben"_s}));
    ASSERT_TRUE(chooseRecipient(*ana, u"Send to Ben"_s));
    ASSERT_TRUE(say(*ana, u"psst, Ben"_s));
    ASSERT_TRUE(waitForChatLines(*ben, 1));
    EXPECT_EQ(chatLine(*ben, 0), u"psst, Ben");
    // The presenters' line and Ana's private line never reached Pia twice.
    EXPECT_EQ(chatLines(*pia), 1);

    // Chat closed to attendees: the attendee's send is refused and keeps the text.
    ASSERT_TRUE(pia->tap(u"chatScreen/btnPresenterOnlyHide"_s));
    ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s, kShowMs, false));
    // An attendee has no chat button to open the docked chat with.
    EXPECT_FALSE(ana->isVisible(u"btnChat"_s));
    EXPECT_FALSE(ana->isVisible(u"dockedChat"_s));
    // The presenter still writes, to the presenters at least.
    ASSERT_TRUE(pia->tap(u"btnChat"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedChat"_s));
    pia->screenshot(u"chat-docked-1280x800"_s);
    ASSERT_TRUE(say(*pia, u"presenters, we are closed"_s));
    EXPECT_TRUE(waitForChatLines(*pia, 2));
}

TEST_F(Chat, TextTypedBeforeTheChatClosesIsStillThereWhenItOpens)
{
    ASSERT_TRUE(ana->type(u"chatScreen/txt_message"_s, u"kept"_s));
    ASSERT_TRUE(pia->tap(u"chatScreen/btnPresenterOnlyHide"_s));
    ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s, kShowMs, false));
    ASSERT_TRUE(pia->tap(u"btnChat"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedChat"_s));
    ASSERT_TRUE(pia->tap(u"dockedChat/btnPresenterOnlyHide"_s));
    ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s));
    EXPECT_EQ(ana->property(u"chatScreen/txt_message"_s, u"text"_s).toString(), u"kept");
    ASSERT_TRUE(ana->type(u"chatScreen/txt_message"_s, {})); // a tap into the field, then Enter
    ASSERT_TRUE(ana->key(u"Return"_s));
    // To the presenters: the attendee's choice while the chat was closed.
    ASSERT_TRUE(waitForChatLines(*pia, 1));
    EXPECT_EQ(chatLine(*pia, 0), u"kept");
}

TEST_F(Chat, ALateJoinerGetsTheHistoryAsItMayReadIt)
{
    ASSERT_TRUE(say(*pia, u"first"_s));
    ASSERT_TRUE(chooseRecipient(*pia, u"Send to Ana"_s));
    ASSERT_TRUE(say(*pia, u"for Ana only"_s));
    ASSERT_TRUE(chooseRecipient(*pia, u"Send to Everyone"_s));
    ASSERT_TRUE(say(*pia, u"second"_s));
    ASSERT_TRUE(waitForChatLines(*ana, 3));

    auto cy = joinAs(meeting, u"Cy"_s, false);
    ASSERT_TRUE(inMeeting(*cy)) << cy->log().toStdString();
    ASSERT_TRUE(cy->waitForVisible(u"chatScreen"_s));
    ASSERT_TRUE(waitForChatLines(*cy, 2));
    EXPECT_EQ(chatLine(*cy, 0), u"first");
    EXPECT_EQ(chatLine(*cy, 1), u"second");
}

TEST_F(Chat, TheChatWorksAgainAfterTheServiceDropsEverybody)
{
    ASSERT_TRUE(say(*pia, u"before"_s));
    ASSERT_TRUE(waitForChatLines(*ana, 1));
    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    // The old screens stay on view until the rebuilt ones replace them.
    ASSERT_TRUE(waitForRebuiltScreen(*ana) && waitForRebuiltScreen(*pia)) << ana->log().toStdString();
    // The rebuilt screens take the history again and write as before.
    ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s, kJoinMs));
    ASSERT_TRUE(pia->waitForVisible(u"chatScreen"_s, kJoinMs));
    ASSERT_TRUE(waitUntil([&] { return chatLines(*ana) == 1 && chatLines(*pia) == 1; }, kJoinMs));
    ASSERT_TRUE(say(*ana, u"after"_s));
    ASSERT_TRUE(waitForChatLines(*pia, 2));
    EXPECT_EQ(chatLine(*pia, 1), u"after");
}

TEST_F(Chat, APresenterDocksAndUndocksBothPanelsThenEndsTheMeeting)
{
    // The attendee list made private goes under the bar, where its button opens and closes it.
    ASSERT_TRUE(pia->tap(u"userListScreen/btnPresenterOnly"_s));
    ASSERT_TRUE(pia->waitForVisible(u"userListScreen"_s, kShowMs, false));
    ASSERT_TRUE(ana->waitForVisible(u"userListScreen"_s, kShowMs, false));
    EXPECT_FALSE(pia->isVisible(u"dockedUserList"_s));
    ASSERT_TRUE(pia->tap(u"btnAttendees"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedUserList"_s));

    // The chat closed to attendees goes under the bar too; the left panel then hides for attendees.
    ASSERT_TRUE(pia->tap(u"chatScreen/btnPresenterOnlyHide"_s));
    ASSERT_TRUE(pia->waitForVisible(u"chatScreen"_s, kShowMs, false));
    ASSERT_TRUE(ana->waitForVisible(u"leftPanel"_s, kShowMs, false));
    ASSERT_TRUE(pia->tap(u"btnChat"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedChat"_s));
    pia->screenshot(u"docked-both-1280x800"_s);
    for (const auto &[width, height] : {std::pair{1024, 768}, std::pair{800, 1280}}) {
        ASSERT_TRUE(pia->resize(width, height));
        ASSERT_TRUE(pia->waitForVisible(u"dockedChat"_s));
        pia->screenshot(u"docked-both-%1x%2"_s.arg(width).arg(height));
    }
    ASSERT_TRUE(pia->resize(1280, 800));
    ASSERT_TRUE(pia->tap(u"btnAttendees"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedUserList"_s, kShowMs, false));

    // Both opened again: back in the left panel, for everybody.
    ASSERT_TRUE(pia->tap(u"dockedChat/btnPresenterOnlyHide"_s));
    ASSERT_TRUE(pia->waitForVisible(u"chatScreen"_s));
    EXPECT_FALSE(pia->isVisible(u"dockedChat"_s));
    ASSERT_TRUE(pia->tap(u"btnAttendees"_s));
    ASSERT_TRUE(pia->waitForVisible(u"dockedUserList"_s));
    ASSERT_TRUE(pia->tap(u"dockedUserList/btnPresenterOnly"_s));
    ASSERT_TRUE(pia->waitForVisible(u"userListScreen"_s));
    EXPECT_FALSE(pia->isVisible(u"dockedUserList"_s));
    ASSERT_TRUE(ana->waitForVisible(u"userListScreen"_s));
    ASSERT_TRUE(ana->waitForVisible(u"chatScreen"_s));

    ASSERT_TRUE(pia->tap(u"btnEndMeeting"_s));
    ASSERT_TRUE(pia->waitForVisible(u"btnEndSession"_s));
    ASSERT_TRUE(pia->tap(u"btnEndSession"_s));
    EXPECT_TRUE(ana->waitForVisible(u"endedScreen"_s, kJoinMs));
    EXPECT_TRUE(ben->waitForVisible(u"endedScreen"_s, kJoinMs));
    EXPECT_TRUE(pia->waitForVisible(u"endedScreen"_s, kJoinMs));
}

} // namespace
