/*
 * Tests the document list model, the rows it makes from server records, and the dialog around it.
 * Records go in through the content_array slot; what comes out is read from the rows and model
 * signals, the shared slots written on opening, the recorded server calls and the message boxes.
 * Rows are sorted by name, so a row number in a test is seldom the record's place in the list it
 * was given. The model reads its slots from init() on, and the tests fill them before or after
 * that call to cover both ways in.
 */
#include "SlidesFixture.h"
#include "features/slides/DocumentLoader.h"
#include "features/slides/DocumentLoaderModal.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using slides::DocumentLoader;
using Icon = DocumentLoader::Icon;
using RowState = DocumentLoader::RowState;

namespace {

// Status 50 is the one code here that is neither an error nor in progress. Codes without a meaning
// of their own, such as 99 or -1, count as processing, so a document with a strange status is held
// back instead of opened. NaN equals no number and must end up there as well.
TEST(ConversionStatus, OnlyFiftyOpensAndUnknownCodesCountAsProcessing)
{
    struct Case
    {
        double status;
        bool error;
        bool processing;
    };
    const std::vector<Case> cases{{0, false, true},
                                  {1, false, true},
                                  {6, true, false},
                                  {7, false, true},
                                  {10, false, true},
                                  {11, false, true},
                                  {16, true, false},
                                  {17, false, true},
                                  {20, false, true},
                                  {26, true, false},
                                  {27, false, true},
                                  {30, false, true},
                                  {36, true, false},
                                  {37, false, true},
                                  {50, false, false},
                                  {66, true, false},
                                  {99, false, true},
                                  {-1, false, true},
                                  {std::nan(""), false, true}};
    // The status is added to the message because a failed line number is the same for the whole
    // table.
    for (const Case &c : cases) {
        EXPECT_EQ(DocumentLoader::hasConversionErrorOccurred(c.status), c.error) << c.status;
        EXPECT_EQ(DocumentLoader::isConversionCurrentlyProcessing(c.status), c.processing) << c.status;
    }
}

// The icon follows the ending after the last dot, whatever its case, so deck.v2.pptx is a
// presentation, and a name without a dot is a plain document. That holds for finished files only:
// while converting or in error, the status decides the icon and the name does not count.
TEST(DocumentRow, IconFlagAndStateFollowTheRecord)
{
    struct Case
    {
        QString name;
        double status;
        Icon icon;
        RowState state;
        bool cannotOpen;
        int percent;
    };
    const std::vector<Case> cases{
        {u"deck.PDF"_s, 50, Icon::IconPdf, RowState::Succeeded, false, 0},
        {u"deck.ppt"_s, 50, Icon::IconPresentation, RowState::Succeeded, false, 0},
        {u"deck.v2.pptx"_s, 50, Icon::IconPresentation, RowState::Succeeded, false, 0},
        {u"notes.txt"_s, 50, Icon::IconDocument, RowState::Succeeded, false, 0},
        {u"README"_s, 50, Icon::IconDocument, RowState::Succeeded, false, 0},
        {u"deck.pdf"_s, 20, Icon::IconConverting, RowState::Converting, true, 40},
        {u"deck.pdf"_s, 123, Icon::IconConverting, RowState::Converting, true, 40},
        {u"deck.pdf"_s, 26, Icon::IconError, RowState::Error, true, 0},
    };
    for (const Case &c : cases) {
        // Each record carries a progress of 40, yet only converting rows may show it; finished and
        // failed ones must report 0.
        const auto row = DocumentLoader::Row::fromRecord(testing_support::SlidesTest::record(c.name, c.status, {}, 40));
        EXPECT_EQ(row.icon, c.icon) << c.name.toStdString() << " " << c.status;
        EXPECT_EQ(row.state, c.state) << c.status;
        EXPECT_EQ(row.cannotOpen, c.cannotOpen) << c.status;
        EXPECT_EQ(row.percent, c.percent) << c.status;
    }
}

// Gives each test a fresh model that has not been initialised, so that a test can set slots or
// flags before it calls init().
class DocumentLibrary : public testing_support::SlidesTest
{
protected:
    void SetUp() override
    {
        SlidesTest::SetUp();
        library = std::make_unique<DocumentLoader>(scheduler, slides::LibrarySettings{});
        // Checks the model's signals and indexes on every change and aborts at the first breach,
        // so each test here also guards the row bookkeeping.
        tester = std::make_unique<QAbstractItemModelTester>(library.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester watches the model and goes first; the base class, whose scheduler the model
        // was given, is taken down last.
        tester.reset();
        library.reset();
        SlidesTest::TearDown();
    }
    // Replaces the whole list, as one slot holds all records. The model has to find out by itself
    // which rows came, went or changed.
    void list(amf::Elements records) { change(u"content_array"_s, amf::Value::array(std::move(records))); }
    std::vector<QString> labels() const
    {
        std::vector<QString> out;
        for (int i = 0; i < library->rowCount(); ++i)
            out.push_back(library->row(i).label);
        return out;
    }

    std::unique_ptr<DocumentLoader> library;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DocumentLibrary, FollowsTheListRowByRowSortedByName)
{
    // Before any list has arrived, the state must already be the empty one.
    library->init();
    EXPECT_EQ(library->state(), DocumentLoader::ViewState::EmptyList); // no slot at all

    list({record(u"b.pdf"_s, 50, u"u/b"_s), record(u"A.pdf"_s, 20, {}, 10), record(u"c.pdf"_s, 50)});
    EXPECT_EQ(library->state(), DocumentLoader::ViewState::PopulatedList);
    EXPECT_EQ(labels(), (std::vector<QString>{u"A.pdf"_s, u"b.pdf"_s, u"c.pdf"_s}));
    // Row 1 is b.pdf at this point.
    library->setSelectedIndex(1);

    // The spies are made after the first list, so they count the signals of the second one alone.
    QSignalSpy inserted(library.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(library.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(library.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(library.get(), &QAbstractItemModel::modelReset);
    // The conversion moves on, one document is deleted and one is uploaded.
    list({record(u"b.pdf"_s, 50, u"u/b"_s), record(u"A.pdf"_s, 20, {}, 60), record(u"a2.pdf"_s, 7)});
    EXPECT_EQ(labels(), (std::vector<QString>{u"A.pdf"_s, u"a2.pdf"_s, u"b.pdf"_s}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(changed.count(), 1); // A.pdf's progress; b.pdf is unchanged
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(library->row(0).percent, 60);
    EXPECT_EQ(library->selectedIndex(), 2); // the selection stays on b.pdf

    // A value that is not an array is treated as an empty list, and the selection goes with the
    // rows.
    change(u"content_array"_s, u"rubbish"_s);
    EXPECT_EQ(library->state(), DocumentLoader::ViewState::EmptyList);
    EXPECT_EQ(library->selectedIndex(), -1);
}

TEST_F(DocumentLibrary, OpeningSharesTheDocumentOnlyWhenItIsCompleteAndNotShownAlready)
{
    // Sorted by name, these become row 0 bad.pdf, row 1 deck.pdf and row 2 wip.pdf.
    list({record(u"deck.pdf"_s, 50, u"http://h/1.swf"_s), record(u"wip.pdf"_s, 20), record(u"bad.pdf"_s, 26)});
    library->init();
    mainObject.setProperty(u"YouTubeSharingOn"_s, true);

    library->openRow(2); // wip.pdf
    EXPECT_EQ(lastBox(), std::pair(u"Please wait for that file to finish processing."_s, u"File is processing..."_s));
    library->openRow(0); // bad.pdf, in error
    // The failed file brings up a box of its own, and neither refusal may have touched the shared
    // document.
    EXPECT_EQ(boxCount(), 2);
    EXPECT_TRUE(slot(u"swfFile").isUndefined());

    // Opening writes the whole record, goes to the first page and switches the video share off, so
    // that the two are not on at once.
    library->openRow(1);
    EXPECT_EQ(slot(u"FlexPaperSharingOn"), amf::Value(true));
    EXPECT_EQ(slot(u"YouTubeSharingOn"), amf::Value(false));
    EXPECT_EQ(slot(u"swfFile"), record(u"deck.pdf"_s, 50, u"http://h/1.swf"_s));
    EXPECT_EQ(slot(u"frameNum"), amf::Value(1));

    // Documents are told apart by name alone.
    mainObject.setProperty(u"frameNum"_s, 4);
    mainObject.setProperty(u"swfFile"_s, record(u"deck.pdf"_s, 50, u"http://elsewhere/9.swf"_s));
    library->openRow(1);
    EXPECT_EQ(lastBox(),
              std::pair(u"This file is already being shown. Please select a different file."_s, u"Same file..."_s));
    // The refusal must come before any slot is written: the meeting stays on page 4 and is not
    // thrown back to 1.
    EXPECT_EQ(slot(u"frameNum"), amf::Value(4));
    EXPECT_EQ(boxCount(), 3);

    // Without a selection nothing happens, not even a box, so the count stays at 3.
    library->open(); // nothing selected
    EXPECT_EQ(boxCount(), 3);
}

TEST_F(DocumentLibrary, TheSharedDocumentCannotBeDeletedEvenWhileHidden)
{
    list({record(u"deck.pdf"_s, 50), record(u"old.pdf"_s, 50)});
    library->init();
    // Sharing is off, but swfFile still names deck.pdf. That name alone has to protect the file,
    // since the document could be shown again.
    mainObject.setProperty(u"FlexPaperSharingOn"_s, false);
    mainObject.setProperty(u"swfFile"_s, record(u"deck.pdf"_s, 50));

    library->deleteSelected(); // nothing selected
    library->setSelectedIndex(0);
    library->deleteSelected();
    EXPECT_EQ(lastBox(),
              std::pair(u"Sorry, but you cannot delete the file that is currently being displayed in your "
                        u"meeting."_s,
                        u"Cannot delete"_s));
    // Covers both attempts so far, the one without a selection and the one on the shared file.
    EXPECT_TRUE(calls.calls.empty());

    library->setSelectedIndex(1);
    library->deleteSelected();
    library->refresh();
    ASSERT_EQ(calledMethods(),
              (std::vector<QString>{u"deleteUserMeetingContentFile"_s, u"refreshUserMeetingContent"_s}));
    // The server is told the file by its name alone, and the refresh carries no arguments.
    EXPECT_EQ(calls.calls[0].args, amf::Elements{amf::Value(u"old.pdf"_s)});
    EXPECT_TRUE(calls.calls[1].args.empty());
}

// The server's text is set between two fixed sentences. A row that is not in error has nothing to
// tell and stays silent.
TEST_F(DocumentLibrary, MoreInfoTellsTheServersMessage)
{
    list({record(u"bad.pdf"_s, 26, {}, 0, u"Not a PDF."_s), record(u"ok.pdf"_s, 50)});
    library->init();
    library->moreInfo(1); // not in error
    EXPECT_EQ(boxCount(), 0);
    library->moreInfo(0);
    EXPECT_EQ(lastBox(),
              std::pair(u"Error converting your file: \nNot a PDF.\n\nYou can delete this file and try "
                        u"re-uploading."_s,
                        u"File error"_s));
}

// Each reason gets a dialog of its own, as the one before is closed by then. The closing is
// checked right after the dispatch, so it has to happen within it; from there on only the dialog's
// address is used.
TEST_F(DocumentLibrary, TheDialogClosesWhenTheShownContentChangesOrThePresenterIsMadeAViewer)
{
    for (QStringView reason : {session::MeetingEvent::CONTENT_ON, session::MeetingEvent::MAKE_VIEWER_SCREEN}) {
        slides::DocumentLoaderModal *dialog = slides::DocumentLoaderModal::open(scheduler, {});
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title(), u"What Presentation would you like to share?"_s);
        EXPECT_TRUE(layer.isOpen(dialog));
        model().messageTarget()->dispatchEvent(session::MeetingEvent(reason));
        EXPECT_FALSE(layer.isOpen(dialog)) << reason.toString().toStdString();
    }
}

TEST_F(DocumentLibrary, TheDialogLivesAsEveryDialogOfTheMeeting)
{
    // Sent away, the participant keeps it; the meeting's end takes it away.
    slides::DocumentLoaderModal *dialog = slides::DocumentLoaderModal::open(scheduler, {});
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::EndOfMeetingEvent::KICKED_FROM_MEETING));
    EXPECT_TRUE(layer.isOpen(dialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(layer.hasModal());
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_FALSE(layer.isOpen(dialog));

    // The recorder instance records neither the dialog nor its shade, and only its opener closes it.
    model().rootVariableVO()->setIsRecordingApp(true);
    dialog = slides::DocumentLoaderModal::open(scheduler, {});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(layer.hasModal());
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_TRUE(layer.isOpen(dialog));
    dialog->close();
    EXPECT_FALSE(layer.isOpen(dialog));
}

// The list holds a finished document that would otherwise give one row. The playback flag is set
// before init(), which must then leave the model empty.
TEST_F(DocumentLibrary, PlaybackListsNothing)
{
    list({record(u"deck.pdf"_s, 50)});
    model().rootVariableVO()->setIsRecordingPlayback(true);
    library->init();
    EXPECT_EQ(library->rowCount(), 0);
    EXPECT_EQ(library->state(), DocumentLoader::ViewState::EmptyList);
}

} // namespace
