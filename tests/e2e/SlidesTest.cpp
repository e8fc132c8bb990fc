// Slides end to end, by touch alone: the presenter uploads a PDF through the
// document library, watches it convert, opens it and turns its pages; an
// attendee and a late joiner follow; an attendee raises a hand while the
// slides are shown and the presenter sees it in the attendee list.

#include "Meeting.h"
#include "Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;
constexpr int kConvertMs = 60000;

// In the meeting, past the audio set-up dialog that a participant on the telephone starts with.
bool inMeeting(ClientProcess &client)
{
    return client.waitForVisible(u"groupAppContainer"_s, kJoinMs) && Meeting::closeAudioSetUp(client);
}

std::string logOf(ClientProcess &client) { return client.log().right(4000).toStdString(); }

// The page whose picture a client's slide panel shows, once it is that one.
bool showsPage(ClientProcess &client, int page, int total)
{
    return client.waitForProperty(u"slideView"_s, u"shownPage"_s, page, kJoinMs) &&
        client.waitForProperty(u"txtCurrSlide"_s, u"text"_s, u"Slide %1 / %2"_s.arg(page).arg(total), 5000);
}

// The row of the attendee list that shows `name` (with the mark of its device), or -1.
int rowOf(ClientProcess &client, const QString &name)
{
    for (int row = 0; row < 8; ++row) {
        if (client.property(u"attendeeRow_%1"_s.arg(row), u"displayName"_s).toString().startsWith(name + u' '))
            return row;
    }
    return -1;
}

class Slides : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
        // The presenter's file picker opens in the folder the client starts in.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"),
                                documents.filePath(u"Quarterly review.pdf"_s)));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(documents.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    Meeting meeting{{u"--meeting"_s, u"slides:Slides review"_s}};
    QTemporaryDir documents;
    QString previousFolder;
};

TEST_F(Slides, UploadOpenTurnPagesAndEverybodyFollows)
{
    auto presenter = meeting.join(u"slides"_s, u"Ada"_s, {u"--param"_s, u"p=1"_s});
    auto attendee = meeting.join(u"slides"_s, u"Bea"_s);
    ASSERT_TRUE(inMeeting(*presenter)) << logOf(*presenter);
    ASSERT_TRUE(inMeeting(*attendee)) << logOf(*attendee);

    // The share panel's slides button opens the empty library.
    ASSERT_TRUE(presenter->waitForProperty(u"subNavigation"_s, u"y"_s, 0));
    ASSERT_TRUE(presenter->tap(u"btnFlexPaper"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"documentLoaderModal"_s)) << logOf(*presenter);
    EXPECT_TRUE(presenter->waitForVisible(u"emptyList"_s));
    presenter->screenshot(u"e2e-slides-library-empty"_s);

    // Upload: the picker shows the folder with the one PDF in it.
    ASSERT_TRUE(presenter->tap(u"btnUpload"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"fileDialogDelegate0"_s)) << logOf(*presenter);
    presenter->screenshot(u"e2e-slides-picker"_s);
    ASSERT_TRUE(presenter->tap(u"fileDialogDelegate0"_s));
    ASSERT_TRUE(presenter->tapText(u"Open"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"fileDialogDelegate0"_s, 5000, false));

    // The new document shows up, converts, and can then be opened.
    ASSERT_TRUE(presenter->waitForVisible(u"documentRow0"_s, kJoinMs)) << logOf(*presenter);
    EXPECT_EQ(presenter->property(u"documentRow0"_s, u"label"_s).toString(), u"Quarterly review.pdf");
    ASSERT_TRUE(presenter->waitForProperty(u"documentRow0"_s, u"rowState"_s, 0, kConvertMs)) << logOf(*presenter);
    presenter->screenshot(u"e2e-slides-library-converted"_s);
    ASSERT_TRUE(presenter->tap(u"documentRow0"_s));
    ASSERT_TRUE(presenter->tap(u"btnOpenSelectedFile"_s));
    // Opening shares it: the content changes and the dialog goes.
    EXPECT_TRUE(presenter->waitForVisible(u"documentLoaderModal"_s, kJoinMs, false));

    ASSERT_TRUE(showsPage(*presenter, 1, 6)) << logOf(*presenter);
    ASSERT_TRUE(showsPage(*attendee, 1, 6)) << logOf(*attendee);
    presenter->screenshot(u"e2e-slides-presenter-page1"_s);

    ASSERT_TRUE(presenter->tap(u"btnNext"_s));
    ASSERT_TRUE(showsPage(*presenter, 2, 6));
    ASSERT_TRUE(presenter->tap(u"btnNext"_s));
    ASSERT_TRUE(showsPage(*presenter, 3, 6));
    EXPECT_TRUE(showsPage(*attendee, 3, 6)) << logOf(*attendee);
    ASSERT_TRUE(presenter->tap(u"btnPrevious"_s));
    EXPECT_TRUE(showsPage(*attendee, 2, 6)) << logOf(*attendee);
    attendee->screenshot(u"e2e-slides-attendee-page2"_s);
    // An attendee has no controls to turn the pages.
    EXPECT_FALSE(attendee->isVisible(u"btnNext"_s));
    EXPECT_FALSE(attendee->isVisible(u"btnLoadDocument"_s));

    // Who joins now finds the document at the page everybody is on.
    auto late = meeting.join(u"slides"_s, u"Cleo"_s);
    ASSERT_TRUE(inMeeting(*late)) << logOf(*late);
    EXPECT_TRUE(showsPage(*late, 2, 6)) << logOf(*late);
    late->screenshot(u"e2e-slides-late-joiner"_s);

    // While the slides show, an attendee raises a hand through the mood
    // control; the presenter sees it on that attendee's row.
    ASSERT_TRUE(attendee->tap(u"compMoodSetting"_s));
    ASSERT_TRUE(attendee->waitForProperty(u"subNavigation"_s, u"y"_s, 0)) << logOf(*attendee);
    attendee->screenshot(u"e2e-slides-attendee-mood"_s);
    ASSERT_TRUE(attendee->tap(u"btnQuestion"_s));
    int row = -1;
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            row = rowOf(*presenter, u"Bea"_s);
            return row >= 0 &&
                presenter->property(u"attendeeRow_%1"_s.arg(row), u"moodIcon"_s).toString() == u"pan_tool";
        },
        kJoinMs))
        << logOf(*presenter);
    EXPECT_TRUE(presenter->property(u"attendeeRow_%1"_s.arg(row), u"showingMood"_s).toBool());
    EXPECT_TRUE(presenter->isVisible(u"slideView"_s));
    presenter->screenshot(u"e2e-slides-presenter-sees-hand"_s);

    // Close takes the slides away for everybody.
    ASSERT_TRUE(presenter->tap(u"btnCloseDocument"_s));
    EXPECT_TRUE(attendee->waitForVisible(u"slideView"_s, kJoinMs, false));
    EXPECT_TRUE(late->waitForVisible(u"slideView"_s, kJoinMs, false));
}

} // namespace
