// Polls end to end: a presenter writes, edits and runs a poll by touch,
// attendees in their own processes vote on it, and each results setting
// decides what they see once voting stops; a late joiner and a client that
// the service dropped find the running poll.

#include "Panels.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Each test gets its own meeting with a presenter, Pia, and an attendee, Ana, both already in it
// when the body starts. Opening, writing and starting a poll and choosing the results setting act
// on Pia; voting and reading a result take the client, so a test can bring in more participants.
// The helpers that act chain their steps with && and return false at the first one that fails, so
// a test should assert on them before going on.
class Polls : public ::testing::Test
{
protected:
    // A fatal failure here keeps googletest from running the test body, so the tests may use both
    // clients without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
        pia = joinAs(meeting, u"Pia"_s, true);
        ana = joinAs(meeting, u"Ana"_s, false);
        ASSERT_TRUE(inMeeting(*pia)) << pia->log().toStdString();
        ASSERT_TRUE(inMeeting(*ana)) << ana->log().toStdString();
    }

    // The presenter opens the poll window from the share panel of the strip.
    bool openPollWindow()
    {
        // The bar takes its presenter state a few frames after the screen shows.
        return pia->waitForVisible(u"btnShare"_s) && pia->tap(u"btnShare"_s) && pia->waitForVisible(u"btnPolls"_s) &&
            pia->tap(u"btnPolls"_s) && pia->waitForVisible(u"pollComponent"_s);
    }

    // Starts from the poll list and ends when the list is back on show. That does not yet mean the
    // new poll is in it, so callers wait for the row count before they tap a row.
    bool addPoll(const QString &question, const QStringList &answers)
    {
        if (!pia->tap(u"btnAddPoll"_s) || !pia->waitForVisible(u"txtNewQuestion"_s) ||
            !pia->type(u"txtNewQuestion"_s, question))
            return false;
        // The answer fields count from 1 and the list from 0: answers[0] goes into txtNewAnswer1.
        for (int n = 0; n < answers.size(); ++n) {
            if (!pia->type(u"txtNewAnswer%1"_s.arg(n + 1), answers[n]))
                return false;
        }
        return pia->tap(u"btnSaveNewPoll"_s) && pia->waitForVisible(u"listPolls"_s);
    }

    // Rows count from 0. Begin Voting is tapped only once it is enabled, which is waited for after
    // the row has been chosen.
    bool startPoll(int row)
    {
        return pia->tap(u"pollRow%1"_s.arg(row)) &&
            waitUntil([&] { return pia->property(u"btnBeginVoting"_s, u"enabled"_s).toBool(); }, kShowMs) &&
            pia->tap(u"btnBeginVoting"_s) && pia->waitForVisible(u"votingContainer"_s);
    }

    // Answers count from 1, so 2 taps Answer2. The first wait is the long one, because the client
    // may still be joining or the poll only just starting.
    bool vote(ClientProcess &client, int answer)
    {
        // Submit shows once the poll runs here; an answer chosen earlier would be cleared with the old votes.
        return client.waitForVisible(u"votingContainer"_s, kJoinMs) && client.waitForVisible(u"btnSubmit"_s) &&
            client.tap(u"Answer%1"_s.arg(answer)) &&
            waitUntil([&] { return client.property(u"btnSubmit"_s, u"enabled"_s).toBool(); }, kShowMs) &&
            client.tap(u"btnSubmit"_s) &&
            // Once the vote is in, Submit is not offered again.
            client.waitForVisible(u"btnSubmit"_s, kShowMs, false);
    }

    // Reads the bar as it is now, without waiting, so callers poll it with waitUntil. A hidden bar
    // gives "(no bar)", which keeps it apart from a visible bar with an empty text and lets a test
    // expect its absence.
    QString result(ClientProcess &client, int answer)
    {
        const QString bar = u"resultValue%1"_s.arg(answer);
        return client.isVisible(bar) ? client.property(bar, u"resultText"_s).toString() : u"(no bar)"_s;
    }

    // Entries count from 0. The wait at the end lets the list close before the caller taps
    // anything else.
    bool chooseResults(int entry)
    {
        return openList(*pia, u"cboShowResults"_s, u"resultsEntry%1"_s.arg(entry)) &&
            pia->tap(u"resultsEntry%1"_s.arg(entry)) &&
            pia->waitForVisible(u"resultsEntry%1"_s.arg(entry), kShowMs, false);
    }

    // Declared before the clients because members are destroyed in reverse order: the clients go
    // first, while their meeting still exists.
    Meeting meeting{talkMeeting()};
    std::unique_ptr<ClientProcess> pia, ana;
};

// One poll is written and edited once, then run three times from the same row, each round with a
// fresh vote from Ana and another results setting.
TEST_F(Polls, WrittenEditedRunVotedAndClosedUnderEachResultsSetting)
{
    ASSERT_TRUE(openPollWindow()) << pia->log().toStdString();
    // The third answer holds markup so that the attendee's label can be compared with the very
    // same characters during the vote.
    ASSERT_TRUE(addPoll(u"Lunch?"_s, {u"Pizza"_s, u"Soup"_s, u"<b>Salad</b>"_s}));
    ASSERT_TRUE(waitForCount(*pia, u"listPolls"_s, 1));
    pia->screenshot(u"poll-list-1280x800"_s);

    // An edit changes the list although the number of polls stays.
    ASSERT_TRUE(pia->tap(u"pollRow0"_s));
    ASSERT_TRUE(pia->tap(u"btnEditPoll"_s));
    ASSERT_TRUE(pia->waitForVisible(u"txtQuestion"_s));
    // The row's label is compared as a whole below, so nothing of the old question may be left in
    // the field.
    ASSERT_TRUE(pia->type(u"txtQuestion"_s, u"Lunch today?"_s, true));
    pia->screenshot(u"poll-editor-1280x800"_s);
    ASSERT_TRUE(pia->tap(u"btnSaveChanges"_s));
    ASSERT_TRUE(pia->waitForProperty(u"pollRow0"_s, u"label"_s, u"Lunch today?"_s));

    // The entry is the row in the results list; the other two are what Ana's bar for answer 2 and
    // Pia's status line read after voting stops.
    struct Setting
    {
        int entry;
        QString attendeeSees;
        QString statusText;
    };
    for (const Setting &s : {Setting{0, u"1/1 votes, 100%"_s, u"Result totals and percentages are showing"_s},
                             Setting{1, u"100%"_s, u"Result percentages are showing"_s},
                             Setting{2, u"(no bar)"_s, u"No results are showing"_s}}) {
        SCOPED_TRACE(s.entry);
        ASSERT_TRUE(startPoll(0));
        ASSERT_TRUE(ana->waitForVisible(u"pollComponent"_s, kJoinMs)) << ana->log().toStdString();
        ASSERT_TRUE(ana->waitForProperty(u"txtTopicLabel"_s, u"text"_s, u"Lunch today?"_s));
        EXPECT_EQ(ana->property(u"TextAnswer3"_s, u"text"_s).toString(), u"<b>Salad</b>");
        EXPECT_FALSE(ana->isVisible(u"btnBeginVoting"_s));
        ASSERT_TRUE(vote(*ana, 2));
        // Pia sees full figures while voting runs, whatever was chosen before: round three follows
        // the percentages-only setting and still expects "1/1 votes, 100%". The total of 1 also
        // means that the vote of the round before no longer counts.
        ASSERT_TRUE(waitUntil([&] { return result(*pia, 2) == u"1/1 votes, 100%"; }, kShowMs))
            << result(*pia, 2).toStdString();
        EXPECT_EQ(result(*pia, 1), u"0/1 votes, 0%");

        ASSERT_TRUE(chooseResults(s.entry));
        ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s)); // Stop Voting
        ASSERT_TRUE(pia->waitForProperty(u"statusText"_s, u"text"_s, s.statusText));
        EXPECT_TRUE(waitUntil([&] { return result(*ana, 2) == s.attendeeSees; }, kShowMs))
            << result(*ana, 2).toStdString();
        ana->screenshot(u"poll-results-%1-1280x800"_s.arg(s.entry));
        EXPECT_FALSE(ana->isVisible(u"btnSubmit"_s));
    }

    // Close Polling takes the window away from the attendees, and from the presenter.
    ASSERT_TRUE(pia->waitForProperty(u"btnCloseVoting"_s, u"text"_s, u"Close Polling"_s));
    // The same button first stops the voting and then closes the poll; its text tells which of the
    // two a tap will do.
    ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s));
    EXPECT_TRUE(ana->waitForVisible(u"pollComponent"_s, kShowMs, false));
    EXPECT_TRUE(pia->waitForVisible(u"pollComponent"_s, kShowMs, false));
}

TEST_F(Polls, ALateJoinerAndAReconnectedClientFindTheRunningPoll)
{
    ASSERT_TRUE(openPollWindow());
    ASSERT_TRUE(addPoll(u"Coffee or tea?"_s, {u"Coffee"_s, u"Tea"_s}));
    ASSERT_TRUE(waitForCount(*pia, u"listPolls"_s, 1));
    ASSERT_TRUE(startPoll(0));
    ASSERT_TRUE(vote(*ana, 1));

    auto cy = joinAs(meeting, u"Cy"_s, false);
    ASSERT_TRUE(inMeeting(*cy)) << cy->log().toStdString();
    ASSERT_TRUE(cy->waitForVisible(u"pollComponent"_s, kJoinMs));
    ASSERT_TRUE(cy->waitForProperty(u"txtTopicLabel"_s, u"text"_s, u"Coffee or tea?"_s));
    ASSERT_TRUE(vote(*cy, 2));
    // Ana chose answer 1 before Cy joined and Cy chose answer 2, so each answer has one of two
    // votes, 50%.
    ASSERT_TRUE(waitUntil([&] { return result(*pia, 2) == u"1/2 votes, 50%"; }, kShowMs))
        << result(*pia, 2).toStdString();

    // Dropped by the service: the rebuilt screens show the running poll again, with its votes.
    ASSERT_TRUE(meeting.service().control(u"drop"_s));
    // The rebuilt screens are awaited first, since the old ones were already showing the poll and
    // would satisfy the checks that follow.
    ASSERT_TRUE(waitForRebuiltScreen(*cy) && waitForRebuiltScreen(*pia)) << cy->log().toStdString();
    ASSERT_TRUE(cy->waitForVisible(u"pollComponent"_s, kJoinMs)) << cy->log().toStdString();
    ASSERT_TRUE(cy->waitForProperty(u"txtTopicLabel"_s, u"text"_s, u"Coffee or tea?"_s));
    ASSERT_TRUE(pia->waitForVisible(u"pollComponent"_s, kJoinMs));
    // Answer 1 is Ana's vote, cast before the drop, so this shows that earlier votes are counted
    // on the rebuilt screen.
    ASSERT_TRUE(waitUntil([&] { return result(*pia, 1) == u"1/2 votes, 50%"; }, kShowMs))
        << result(*pia, 1).toStdString();
    ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s)); // Stop Voting
    ASSERT_TRUE(pia->waitForProperty(u"btnCloseVoting"_s, u"text"_s, u"Close Polling"_s));
    ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s));
    EXPECT_TRUE(cy->waitForVisible(u"pollComponent"_s, kShowMs, false));
    EXPECT_TRUE(ana->waitForVisible(u"pollComponent"_s, kShowMs, false));
}

TEST_F(Polls, TheWindowAndTheInviteDialogFitEveryScreen)
{
    ASSERT_TRUE(openPollWindow());
    // A long question with five answers gives the window much to fit; Answer5, the last one, is
    // waited for at each size.
    ASSERT_TRUE(addPoll(u"Which day suits the review best for everybody on the team?"_s,
                        {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s}));
    ASSERT_TRUE(waitForCount(*pia, u"listPolls"_s, 1));
    ASSERT_TRUE(startPoll(0));
    ASSERT_TRUE(ana->waitForVisible(u"votingContainer"_s, kJoinMs));
    for (const auto &[width, height] : {std::pair{1280, 800}, std::pair{1024, 768}, std::pair{800, 1280}}) {
        ASSERT_TRUE(ana->resize(width, height) && pia->resize(width, height));
        ASSERT_TRUE(ana->waitForVisible(u"Answer5"_s));
        ana->screenshot(u"poll-window-%1x%2"_s.arg(width).arg(height));
        pia->screenshot(u"poll-presenter-%1x%2"_s.arg(width).arg(height));
    }
    ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s));
    ASSERT_TRUE(pia->waitForProperty(u"btnCloseVoting"_s, u"text"_s, u"Close Polling"_s));
    ASSERT_TRUE(pia->tap(u"btnCloseVoting"_s));
    ASSERT_TRUE(pia->waitForVisible(u"pollComponent"_s, kShowMs, false));

    // The invitation dialog, from the bar.
    for (const auto &[width, height] : {std::pair{1280, 800}, std::pair{1024, 768}, std::pair{800, 1280}}) {
        // The dialog is opened afresh at each size and closed again before the next resize.
        ASSERT_TRUE(pia->resize(width, height));
        ASSERT_TRUE(pia->waitForVisible(u"btnInvite"_s));
        ASSERT_TRUE(pia->tap(u"btnInvite"_s));
        ASSERT_TRUE(pia->waitForVisible(u"inviteModal"_s));
        pia->screenshot(u"invite-%1x%2"_s.arg(width).arg(height));
        ASSERT_TRUE(pia->tap(u"btnClose"_s));
        ASSERT_TRUE(pia->waitForVisible(u"inviteModal"_s, kShowMs, false));
    }
    // The loop leaves the window at 800x1280, so the landscape size is restored before the
    // invitation is sent.
    ASSERT_TRUE(pia->resize(1280, 800));
    ASSERT_TRUE(pia->tap(u"btnInvite"_s));
    ASSERT_TRUE(pia->waitForVisible(u"emailInput"_s));
    // Two addresses go into the one field, separated by a comma.
    ASSERT_TRUE(pia->type(u"emailInput"_s, u"kim@velmora.example, lee@velmora.example"_s));
    ASSERT_TRUE(pia->tap(u"btnSendInvitation"_s));
    // Sent: the dialog closes and the message box stays.
    EXPECT_TRUE(pia->waitForVisible(u"inviteModal"_s, kShowMs, false));
}

} // namespace
