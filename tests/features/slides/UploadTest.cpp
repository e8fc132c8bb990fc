/*
 * Drives slide uploads end to end: a scripted picker names a file, the component checks and sends
 * it, and a test server keeps what arrived. The fixture sets the account on mainObject before a
 * test builds its component, because the component reads it while being created. Transfers run in
 * real time and are awaited with waitUntil, whereas the refresh after a success hangs on the
 * scheduler and moves only when a test advances it. Results are read from three places:
 * server.uploads for the request, the message boxes for failures, and calls for the refresh.
 */
#include "SlidesFixture.h"
#include "features/slides/FileUploadComponent.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using slides::FileUploadComponent;

namespace {

TEST(UploadChecks, TypesAndBadCharacters)
{
    for (const QString &type : {u"pdf"_s, u"ppt"_s, u"pptx"_s})
        EXPECT_TRUE(FileUploadComponent::isFileTypeValid(type)) << type.toStdString();
    // The match is exact, so a trailing blank ("pdf ") or one letter more ("pptm") is refused, and
    // so is an empty type.
    for (const QString &type : {u""_s, u"docx"_s, u"pdf "_s, u"pptm"_s})
        EXPECT_FALSE(FileUploadComponent::isFileTypeValid(type)) << type.toStdString();

    // Each pair holds a file name and the one character reported for it, empty when the name is
    // fine. '#' is reported before '+' wherever they stand: "+#.pdf" gives "#" although the plus
    // comes first.
    const std::vector<std::pair<QString, QString>> names{
        {u"deck.pdf"_s, u""_s}, {u"c#+.pdf"_s, u"#"_s}, {u"c++.pdf"_s, u"+"_s}, {u"+#.pdf"_s, u"#"_s}};
    for (const auto &[name, bad] : names)
        EXPECT_EQ(FileUploadComponent::doesFileContainBadCharacters(name), bad) << name.toStdString();
}

// Answers the picker at once with the path the test set.
struct FakePicker : slides::FilePicker
{
    // Runs the callback before returning, so a test can check the outcome right after
    // browseAndUpload. With an empty answer or a null context the callback is not run, which acts
    // like a picker closed without a choice.
    void pick(const QString &filterName, const QStringList &patterns, QObject *context,
              std::function<void(const QString &)> chosen) override
    {
        // Noted before the answer is looked at, so a request that chose nothing is still counted.
        asked.push_back(filterName + u' ' + patterns.join(u';'));
        if (context && !answer.isEmpty())
            chosen(answer);
    }
    QString answer;
    std::vector<QString> asked;
};

class Upload : public testing_support::SlidesTest
{
protected:
    void SetUp() override
    {
        SlidesTest::SetUp();
        mainObject.setProperty(u"account_userid"_s, 1234);
        // A fatal failure in SetUp keeps the test body from running, so no test writes into a
        // directory that could not be made.
        ASSERT_TRUE(dir.isValid());
    }
    // Writes a real file and returns its full path. The QFile closes as it leaves scope, so the
    // content is on disk before the picker hands the path on; a name used twice is overwritten.
    QString file(const QString &name, const QByteArray &content = "%PDF-1.4 deck"_ba)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
    std::unique_ptr<FileUploadComponent> component()
    {
        // The component gets the address of the fixture's picker, so a test may set picker.answer
        // after building it.
        return std::make_unique<FileUploadComponent>(scheduler, slides::LibrarySettings{server.base(), &picker});
    }

    QTemporaryDir dir;
    testing_support::FileServer server;
    FakePicker picker;
};

TEST_F(Upload, SendsTheFileToTheAccountFixedAtCreationAndRefreshesTwoSecondsLater)
{
    auto upload = component();
    mainObject.setProperty(u"account_userid"_s, 999); // too late for this component
    EXPECT_EQ(upload->uploadUrl().path(), u"/AccountManager/FileUploadHandler.ashx"_s);
    EXPECT_EQ(upload->uploadUrl().query(), u"UserID=1234"_s);

    // A complete transfer changes the flag twice, on at the start and off at the end, so a count
    // of 2 means it has finished.
    QSignalSpy uploading(upload.get(), &FileUploadComponent::isUploadingChanged);
    picker.answer = file(u"Quarterly Review.PDF"_s);
    upload->browseAndUpload();
    EXPECT_EQ(picker.asked, std::vector<QString>{u"Presentations *.pdf;*.ppt;*.pptx"_s});
    // The name keeps its capitals, and the upper-case "PDF" still passes the type check.
    EXPECT_EQ(upload->selectedFileName(), u"Quarterly Review.PDF"_s);
    ASSERT_TRUE(testing_support::waitUntil([&] { return uploading.count() == 2; }));
    EXPECT_FALSE(upload->isUploading());
    ASSERT_EQ(server.uploads.size(), 1u);
    EXPECT_EQ(server.uploads[0].query, u"UserID=1234"_s);
    EXPECT_TRUE(server.uploads[0].body.contains("filename=\"Quarterly Review.PDF\""));
    EXPECT_TRUE(server.uploads[0].body.contains("%PDF-1.4 deck"));
    EXPECT_EQ(boxCount(), 0);

    // The delay is 2000 ms: nothing may go out at 1999, and the one millisecond further down
    // completes it.
    scheduler.advance(1999);
    EXPECT_TRUE(calls.calls.empty());
    upload.reset(); // the dialog may close meanwhile; the refresh still goes out
    scheduler.advance(1);
    EXPECT_EQ(calledMethods(), std::vector<QString>{u"refreshUserMeetingContent"_s});
}

TEST_F(Upload, TheAccountAndTheFileNameTravelEncoded)
{
    // The account is the server's word, but it must not change what the address says.
    mainObject.setProperty(u"account_userid"_s, u"a&b=c d+e%f"_s);
    auto upload = component();
    picker.answer = file(u"Plan \"A\"; ünïcode.pdf"_s);
    upload->browseAndUpload();
    ASSERT_TRUE(testing_support::waitUntil([&] { return server.uploads.size() == 1 && !upload->isUploading(); }));
    const QUrlQuery sent(server.uploads[0].query);
    // An unescaped '&' would split the account into two query items, so a single item shows that
    // it was encoded.
    EXPECT_EQ(sent.queryItems(QUrl::FullyDecoded).size(), 1);
    EXPECT_EQ(sent.queryItemValue(u"UserID"_s, QUrl::FullyDecoded), u"a&b=c d+e%f"_s);
    // Many servers read a plus in a query as a blank, so neither the plus of "d+e" nor the blank
    // before it may travel as '+'.
    EXPECT_FALSE(server.uploads[0].query.contains(u'+')) << server.uploads[0].query.toStdString();
    // A bare quote would end the filename value early, so both travel as %22. The expected text
    // stops before the non-ASCII letters and leaves their encoding open.
    EXPECT_TRUE(server.uploads[0].body.contains(R"(filename="Plan %22A%22; )"))
        << server.uploads[0].body.left(300).toStdString();
}

TEST_F(Upload, RefusedFilesSendNothing)
{
    auto upload = component();
    struct Case
    {
        QString name;
        QString message;
        QString title;
    };
    const std::vector<Case> cases{
        {u"notes.docx"_s,
         u"Sorry, that file type is not supported.  Please try again."_s,
         u"File type not supported"_s},
        {u"no-type"_s, u"Sorry, that file type is not supported.  Please try again."_s, u"File type not supported"_s},
        {u"c#+.pdf"_s,
         u"Sorry, your file has the following bad character: '#'\n\nPlease rename the file to remove the offending "
         u"character, and retry your upload."_s,
         u"Bad character in filename"_s},
    };
    for (const Case &c : cases) {
        picker.answer = file(c.name);
        upload->browseAndUpload();
        EXPECT_EQ(lastBox(), std::pair(c.message, c.title)) << c.name.toStdString();
        EXPECT_TRUE(upload->selectedFileName().isEmpty());
    }
    // Goes past the picker with a path that was never written. The name passes both checks, so
    // this refusal comes from reading the file.
    upload->fileChosen(dir.filePath(u"gone.pdf"_s));
    EXPECT_EQ(lastBox().second, u"Could not upload"_s);
    EXPECT_TRUE(lastBox().first.startsWith(u"An error has occurred trying to upload your file:\n"_s));
    // Keeps the event loop running for a moment, so that a request started by one of the cases
    // would arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_TRUE(server.uploads.empty());
}

TEST_F(Upload, AFailedTransferIsToldAndNeverCountsAsComplete)
{
    server.uploadStatus = QHttpServerResponse::StatusCode::Forbidden;
    auto upload = component();
    picker.answer = file(u"deck.pdf"_s);
    upload->browseAndUpload();
    ASSERT_TRUE(testing_support::waitUntil([&] { return boxCount() == 1; }));
    EXPECT_EQ(lastBox(),
              std::pair(u"We're very sorry, but an error has occurred trying to upload your file.  Please "
                        u"try again or contact support."_s,
                        u"Could not upload"_s));
    EXPECT_FALSE(upload->isUploading());
    // Well past the 2000 ms after which a successful transfer would have asked for the refresh.
    scheduler.advance(5000);
    EXPECT_TRUE(calls.calls.empty());
}

TEST_F(Upload, TheTransferOutlivesTheLibraryAndALaterLibraryShowsIt)
{
    // Closing the dialog, by Cancel or by a change of content, takes the library away mid-transfer.
    auto first = component();
    // Four megabytes (4 << 20 bytes) keep the transfer busy while the first library is destroyed
    // and the second one is built.
    picker.answer = file(u"deck.pdf"_s, "%PDF-1.4 "_ba + QByteArray(4 << 20, 'x'));
    first->browseAndUpload();
    first.reset();

    auto second = component();
    EXPECT_EQ(second->selectedFileName(), u"deck.pdf"_s);
    picker.asked.clear();
    second->browseAndUpload(); // one transfer at a time, whichever library started it
    EXPECT_TRUE(picker.asked.empty());
    // Waits for the running state first; otherwise the next wait could pass at once, before the
    // transfer was reported as started.
    ASSERT_TRUE(testing_support::waitUntil([&] { return second->isUploading(); }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !second->isUploading(); }, 15000));
    ASSERT_EQ(server.uploads.size(), 1u);
    // The body is larger than the file's filling because the form's own headers surround the
    // content.
    EXPECT_GT(server.uploads[0].body.size(), 4 << 20);
    EXPECT_EQ(boxCount(), 0);
    scheduler.advance(2000);
    EXPECT_EQ(calledMethods(), std::vector<QString>{u"refreshUserMeetingContent"_s});

    // A failure that ends a transfer nobody shows any more is still told.
    server.uploadStatus = QHttpServerResponse::StatusCode::Forbidden;
    // The picker still answers with the large deck.pdf, so this transfer is under way when its
    // library goes.
    second->browseAndUpload();
    second.reset();
    ASSERT_TRUE(testing_support::waitUntil([&] { return boxCount() == 1; }, 15000));
    EXPECT_EQ(lastBox().second, u"Could not upload"_s);
    EXPECT_TRUE(component()->selectedFileName().isEmpty());
}

} // namespace
