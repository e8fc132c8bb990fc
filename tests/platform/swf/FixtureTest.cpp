// Decks from the real converter, drawn 960 pixels wide, against the pages a
// PDF viewer drew from the same documents; and the same decks written out
// again in the other forms a converter produces.

#include "SwfBuilder.h"

#include "platform/swf/Renderer.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    // VELMORA_SOURCE_DIR is joined to the path as a string literal at build time, so the working
    // directory of the test run does not matter. A file that cannot be opened records a failure
    // but does not stop the test; the caller's own check of the parsed result does that.
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The mean absolute difference of the worst of the three colour channels, 0..255.
double worstChannelError(const QImage &a, const QImage &b)
{
    // Both images go to 32 bits a pixel first, so that a scan line can be read as an array of QRgb
    // whatever the PNG or the renderer used. The loops take their bounds from the first image
    // alone: callers must check that the sizes are equal, and not empty, before calling.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sums[3] = {};
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sums[0] += std::abs(qRed(p[col]) - qRed(q[col]));
            sums[1] += std::abs(qGreen(p[col]) - qGreen(q[col]));
            sums[2] += std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    // The channels are averaged apart, so an error in one is not thinned out by the other two: a
    // page off by 9 in red only gives 9, not 3.
    return *std::max_element(std::begin(sums), std::end(sums)) / (double(x.width()) * x.height());
}

// The name is the stem of the fixture files: "review" stands for review.swf and the references
// review-1.png to review-6.png. The page count must match both the deck and the number of
// references.
struct Deck
{
    const char *name;
    int pages;
};
constexpr Deck decks[] = {{"review", 6}, {"shapes", 3}};

TEST(SwfFixtures, EveryPageMatchesWhatAViewerDrawsFromThePdf)
{
    for (const Deck &deck : decks) {
        const auto result = swf::Document::parse(fixture(QString::fromLatin1(deck.name) + u".swf"_s));
        ASSERT_TRUE(result.document) << deck.name << ": " << result.message.toStdString();
        const swf::Renderer renderer(result.document);
        ASSERT_EQ(renderer.pageCount(), deck.pages) << deck.name;
        for (int page = 1; page <= deck.pages; ++page) {
            QImage reference;
            ASSERT_TRUE(reference.loadFromData(fixture(u"%1-%2.png"_s.arg(QLatin1String(deck.name)).arg(page))));
            const QImage drawn = renderer.render(page, 960);
            // This has to stop the test, since the comparison below walks both images by the size
            // of the first.
            ASSERT_EQ(drawn.size(), reference.size()) << deck.name << " page " << page;
            // The limit is on a mean over the page: at 960 by 540, a block of 96 by 54 pixels off
            // by 255 in one channel adds 2.55.
            EXPECT_LE(worstChannelError(drawn, reference), 4.0) << deck.name << " page " << page;
        }
    }
}

TEST(SwfFixtures, OtherFormsOfTheSameDeckDrawTheSamePages)
{
    struct Form
    {
        const char *signature;
        int version;
    };
    // Uncompressed as older converters write them, and the newer compression.
    const Form forms[] = {{"FWS", 5}, {"FWS", 9}, {"CWS", 6}, {"ZWS", 13}};
    for (const Deck &deck : decks) {
        const QByteArray original = fixture(QString::fromLatin1(deck.name) + u".swf"_s);
        // The original deck is the yardstick here, drawn by the same renderer, so the pages below
        // must be equal to the pixel and need no tolerance.
        const swf::Renderer expected(swf::Document::parse(original).document);
        const swftest::ParsedMovie parsed = swftest::splitMovie(original);
        for (const Form &form : forms) {
            const QByteArray file = swftest::joinMovie(parsed, form.version, form.signature);
            ASSERT_TRUE(file.startsWith(form.signature));
            const auto result = swf::Document::parse(file);
            ASSERT_TRUE(result.document) << form.signature << ": " << result.message.toStdString();
            EXPECT_EQ(result.document->version(), form.version);
            // The view makes this compare characters; two plain char pointers would compare
            // addresses.
            EXPECT_EQ(result.document->compressed(), QByteArrayView(form.signature) != "FWS");
            const swf::Renderer renderer(result.document);
            ASSERT_EQ(renderer.pageCount(), deck.pages);
            for (int page = 1; page <= deck.pages; ++page)
                EXPECT_EQ(renderer.render(page, 480), expected.render(page, 480))
                    << deck.name << " as " << form.signature << " page " << page;
        }
    }
}

TEST(SwfFixtures, PagesKeepTheStageAspectAtAnyWidth)
{
    const swf::Renderer renderer(swf::Document::parse(fixture(u"review.swf"_s)).document);
    EXPECT_EQ(renderer.render(1, 1920).size(), QSize(1920, 1080));
    // 333 * 9 / 16 is 187.3 and rounds down; 1000 * 9 / 16 is 562.5 and rounds up to the 563
    // below.
    EXPECT_EQ(renderer.render(2, 333).size(), QSize(333, 187));
    // Where the height is rounded, the dark title page still reaches its last row.
    const QImage rounded = renderer.render(1, 1000);
    ASSERT_EQ(rounded.size(), QSize(1000, 563));
    // Row 562 is the last of 563, and the stage at its exact scale would end halfway down it.
    EXPECT_LT(rounded.pixelColor(10, 562).lightness(), 100);
    // The deck has six pages counted from 1, so 0 and 7 are the nearest numbers outside it. The
    // widths after them sit just past either end of the accepted range; each case gives a null
    // image.
    EXPECT_TRUE(renderer.render(0, 960).isNull());
    EXPECT_TRUE(renderer.render(7, 960).isNull());
    EXPECT_TRUE(renderer.render(1, 0).isNull());
    EXPECT_TRUE(renderer.render(1, swf::Renderer::maxWidth + 1).isNull());
}

} // namespace
