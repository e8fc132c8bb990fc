/*
 * Follows a slide deck through the service's conversion: a form body yields the uploaded file, a
 * PDF becomes a movie with one frame per page, and pictures are written as such a movie. The
 * movies are read back with the program's own parser and renderer, so the writer and the reader
 * are checked against each other. Colours are compared with a tolerance, since the pages pass
 * through JPEG. The conversion reports through callbacks, which a helper collects while it waits
 * for the end.
 */
#include "Wait.h"
#include "platform/device/QtScheduler.h"
#include "platform/swf/Renderer.h"
#include "service/MultipartForm.h"
#include "service/PagedDocumentWriter.h"
#include "service/PdfConversion.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Makes a picture of a single colour as JPEG data. The buffer writes straight into the byte array
// and has to be open before the image is saved to it.
QByteArray jpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return data;
}

bool near(QColor a, QColor b)
{
    // Adds up the differences of the three channels. (250, 5, 5) against pure red gives 15 and
    // passes; white against red gives 510 and does not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

TEST(UploadForm, FindsTheFilePartAndRefusesWhatIsNotAForm)
{
    const QByteArray type = "multipart/form-data; boundary=XyZ"_ba;
    // With the C++ escapes taken away, the name is sent as "C:\\decks\\Q3 \"final\".pdf", so the
    // reader must undo the backslash escapes before it cuts off the folders. The line break before
    // the next delimiter belongs to the delimiter and not to the file's data.
    const QByteArray good =
        "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"C:\\\\decks\\\\Q3 \\\"final\\\".pdf\"\r\n"
        "Content-Type: application/pdf\r\n\r\n%PDF-1.4\r\n--XyZ\r\nbody\r\n--XyZ--\r\n"_ba;
    const auto file = service::readUploadedFile(type, good);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, u"Q3 \"final\".pdf"_s); // the path the sender had is dropped
    EXPECT_EQ(file->data, "%PDF-1.4"_ba);             // up to the next delimiter

    struct Case
    {
        const char *why;
        QByteArray type;
        QByteArray body;
    };
    // Most rows are close to a valid form and differ in one point. The one cut short ends right
    // after "%PDF", so no delimiter closes the file part; the name "dir/" has nothing left once
    // its folder is dropped.
    const std::vector<Case> refused{
        {"no boundary", "multipart/form-data"_ba, good},
        {"not a form", "application/json; boundary=XyZ"_ba, good},
        {"cut short", type, good.left(good.indexOf("%PDF") + 4)},
        {"no file part", type, "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb\r\n--XyZ--\r\n"_ba},
        {"only a path",
         type,
         "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"dir/\"\r\n\r\nb\r\n--XyZ--\r\n"_ba},
        {"empty", type, {}},
    };
    for (const Case &c : refused)
        EXPECT_FALSE(service::readUploadedFile(c.type, c.body)) << c.why;
}

TEST(PagedDocument, OurReaderShowsEachPictureOnItsPageFittedIntoTheStage)
{
    const QByteArray movie = service::writePagedDocument({
        {jpeg({400, 300}, Qt::red), {400, 300}},
        {jpeg({150, 300}, Qt::blue), {150, 300}}, // a portrait page in a landscape deck
    });
    const swf::Document::Result read = swf::Document::parse(movie);
    ASSERT_TRUE(read.document) << read.message.toStdString();
    EXPECT_EQ(read.document->frameCount(), 2);
    // The stage is measured in twips, 20 to a pixel: 400 by 300 pixels make 8000 by 6000.
    EXPECT_EQ(read.document->stage().size(), QSizeF(8000, 6000));

    const swf::Renderer renderer(read.document);
    const QImage first = renderer.render(1, 400);
    ASSERT_EQ(first.size(), QSize(400, 300));
    EXPECT_TRUE(near(first.pixelColor(5, 5), Qt::red));
    EXPECT_TRUE(near(first.pixelColor(395, 295), Qt::red));

    // The portrait page already has the stage's height, so it keeps its size and covers x from 125
    // to 275 of 400. The point at x 200 lies on it, the one at x 20 beside it.
    const QImage second = renderer.render(2, 400);
    EXPECT_TRUE(near(second.pixelColor(200, 150), Qt::blue));
    EXPECT_TRUE(near(second.pixelColor(20, 150), Qt::white)); // beside the fitted page, the background
    EXPECT_FALSE(near(second.pixelColor(200, 150), Qt::red)); // nothing of page one is left on it

    // Without pages, or with a page that has no size, the writer gives no data at all instead of
    // an empty movie.
    EXPECT_TRUE(service::writePagedDocument({}).isEmpty());
    EXPECT_TRUE(service::writePagedDocument({{jpeg({4, 4}, Qt::red), {}}}).isEmpty());
}

struct Outcome
{
    std::vector<int> progress;
    QByteArray document;
    QString error;
    bool done = false;
};

// Runs one conversion to its end and returns what the callbacks reported. If the time runs out,
// done stays false, which is why the tests assert it before they look at anything else.
Outcome convert(const QString &path)
{
    device::QtScheduler scheduler;
    service::PdfConversion conversion(scheduler);
    Outcome outcome;
    conversion.start(
        path,
        [&](int percent) { outcome.progress.push_back(percent); },
        [&](const QByteArray &document, const QString &error) {
            outcome.document = document;
            outcome.error = error;
            outcome.done = true;
        });
    testing_support::waitUntil([&] { return outcome.done; }, 60'000);
    return outcome;
}

TEST(PdfConversion, MakesOnePageAFrameAndReportsProgress)
{
    const Outcome outcome = convert(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"));
    ASSERT_TRUE(outcome.done);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    const swf::Document::Result read = swf::Document::parse(outcome.document);
    ASSERT_TRUE(read.document);
    EXPECT_EQ(read.document->frameCount(), 6);
    ASSERT_FALSE(outcome.progress.empty());
    // Equal neighbours count as sorted, so a percentage may be repeated but may not fall.
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
    EXPECT_LT(outcome.progress.back(), 100); // complete is said by the status, not by the percentage

    // The first page looks like the reference drawing of the same document.
    const QImage page = swf::Renderer(read.document).render(1, 200);
    // The aspect ratio is ignored so that both images have exactly the same size and can be read
    // at the same coordinates. Scaling a null image gives a null image, so the assertion below
    // also catches a reference that did not load.
    const QImage reference = QImage(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review-1.png"))
                                 .scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(reference.isNull());
    int differing = 0;
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            differing += near(page.pixelColor(x, y), reference.pixelColor(x, y)) ? 0 : 1;
    // Every fourth pixel in both directions is looked at, about a sixteenth of the page, and under
    // a tenth of those may differ. On a page of 200 by 150 that means fewer than 187 of 1900
    // points.
    EXPECT_LT(differing, page.width() * page.height() / 16 / 10);
}

TEST(PdfConversion, AFileThatIsNoPdfEndsInAnErrorThatSaysSo)
{
    QTemporaryDir dir;
    QFile fake(dir.filePath(u"deck.pdf"_s));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The file starts with a PDF signature, so looking at its first bytes is not enough to refuse
    // it.
    fake.write("%PDF-1.4 but nothing after it");
    fake.close();
    const Outcome outcome = convert(fake.fileName());
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.document.isEmpty());
    EXPECT_EQ(outcome.error, u"The file could not be read as a PDF document."_s);
}

} // namespace
