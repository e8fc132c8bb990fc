// Damaged and hostile documents: each ends in a clear error of the right
// kind, or loads with the damaged tag left out; none crashes or hangs.

#include "SwfBuilder.h"

#include "platform/swf/Renderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace swftest;
using Error = swf::Document::Error;

namespace {

const QRect stage(QPoint(0, 0), QPoint(2000, 2000));

QByteArray square(int id)
{
    return defineShape(32, id, ShapeWriter(3).solidFill(Qt::red).beginRecords().rectangle(stage, 0, 1, 0).finish());
}

TEST(SwfDamaged, BrokenFilesEndInAnErrorOfTheirKind)
{
    const QByteArray good = movie(square(1) + place2(1, 1) + showFrame(), stage, 10, "CWS");
    const QByteArray goodLzma = movie(square(1) + place2(1, 1) + showFrame(), stage, 13, "ZWS");
    QByteArray damagedZlib = good;
    damagedZlib[12] = char(~damagedZlib[12]);
    damagedZlib[13] = char(~damagedZlib[13]);
    QByteArray tagPastEnd = movie(tag(2, QByteArray(10, 'x')), stage);
    tagPastEnd.chop(6); // the end tag and most of the shape
    Bits noArea;
    noArea.rect(QRect(QPoint(0, 0), QPoint(0, 0))).u16(0).u16(1);

    struct Case
    {
        const char *what;
        QByteArray file;
        Error error;
    };
    const Case cases[] = {
        {"nothing", {}, Error::Truncated},
        {"a header cut short", "FWS\x0a", Error::Truncated},
        {"another kind of file", "%PDF-1.7 and then some", Error::Malformed},
        {"zlib data cut short", good.left(good.size() / 2), Error::Truncated},
        {"damaged zlib data", damagedZlib, Error::Malformed},
        {"lzma data cut short", goodLzma.left(goodLzma.size() - 8), Error::Truncated},
        {"lzma header cut short", goodLzma.left(14), Error::Truncated},
        {"a tag longer than the file", tagPastEnd, Error::Truncated},
        {"a stage without area",
         QByteArray("FWS\x0a\x20\x00\x00\x00", 8) + noArea.data() + tag(1, {}),
         Error::Malformed},
        {"no frames", movie(square(1), stage), Error::Malformed},
    };
    for (const Case &c : cases) {
        const auto result = swf::Document::parse(c.file);
        EXPECT_FALSE(result.document) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what << ": " << result.message.toStdString();
        EXPECT_FALSE(result.message.isEmpty()) << c.what;
    }
}

TEST(SwfDamaged, LimitsStopDocumentsThatGrowTooLarge)
{
    swf::Limits small;
    small.maxBytes = 4096;
    // A few kilobytes of zlib that unpack to a megabyte, in both compressions.
    const QByteArray padding = tag(77, QByteArray(1 << 20, ' '));
    for (const char *signature : {"CWS", "ZWS"}) {
        const auto result = swf::Document::parse(movie(padding + showFrame(), stage, 13, signature), small);
        EXPECT_EQ(result.error, Error::TooLarge) << signature;
    }

    swf::Limits fewPlacements;
    fewPlacements.maxPlacements = 100;
    QByteArray frames = square(1);
    for (int depth = 1; depth <= 20; ++depth)
        frames += place2(depth, 1);
    for (int i = 0; i < 6; ++i)
        frames += showFrame();
    EXPECT_EQ(swf::Document::parse(movie(frames, stage), fewPlacements).error, Error::TooLarge);
    EXPECT_TRUE(swf::Document::parse(movie(frames, stage)).document);
}

TEST(SwfDamaged, DamagedTagsAreSkippedAndTheRestIsDrawn)
{
    ShapeWriter unknownFill(3);
    unknownFill.solidFill(Qt::blue);
    QByteArray badFill = unknownFill.beginRecords().rectangle(stage, 0, 1, 0).finish();
    badFill[1] = char(0x77); // a fill style type that does not exist
    swf::Limits fewRecords;
    fewRecords.maxShapeRecords = 3;

    const QByteArray tags = defineShape(32, 2, QByteArray("\x01\x00", 2)) // records cut short
        + defineShape(32, 3, badFill)                                     // unknown fill type
        + tag(48, QByteArray("\x04\x00\x08\x00\x00\xff\xff", 7))          // glyph offsets past the end
        + tag(33, QByteArray("\x05\x00\x00", 3))                          // text cut short
        + tag(39, QByteArray("\x06\x00\x01\x00\x3f\x00", 6))              // sprite with a tag past its end
        + tag(26, QByteArray("\x06", 1))                                  // placement cut short
        + square(1) + place2(1, 2) + place2(2, 3) + place2(3, 1) + place2(4, 6) + showFrame();
    const auto result = swf::Document::parse(movie(tags, stage));
    ASSERT_TRUE(result.document) << result.message.toStdString();
    for (int id : {2, 3, 5, 6})
        EXPECT_EQ(result.document->character(quint16(id)), nullptr) << id;
    const QImage page = swf::Renderer(result.document).render(1, 50);
    EXPECT_EQ(page.pixelColor(25, 25), QColor(Qt::red));

    // More edges than allowed: the shape is left out.
    const auto limited = swf::Document::parse(movie(square(1) + place2(1, 1) + showFrame(), stage), fewRecords);
    ASSERT_TRUE(limited.document);
    EXPECT_EQ(limited.document->character(1), nullptr);
}

TEST(SwfDamaged, SpritesThatMultiplyAreCutOffAtTheDrawingBudget)
{
    // A sprite that places itself forty times: forty to the power of the
    // nesting limit, unless drawing stops at the budget.
    QByteArray inner = place2(1, 1);
    for (int depth = 2; depth <= 41; ++depth)
        inner += place2(depth, 10);
    Bits sprite;
    sprite.u16(10).u16(1).bytes(inner + showFrame() + tag(0, {}));
    swf::Limits limits;
    limits.maxDrawnObjects = 20000;
    const auto result =
        swf::Document::parse(movie(square(1) + tag(39, sprite.data()) + place2(1, 10) + showFrame(), stage), limits);
    ASSERT_TRUE(result.document);
    QElapsedTimer timer;
    timer.start();
    const QImage page = swf::Renderer(result.document).render(1, 50);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(page.pixelColor(25, 25), QColor(Qt::red));
}

TEST(SwfDamaged, FuzzerFindingsStayMended)
{
    // The fuzzer's seeds and whatever it once tripped over: each reads or
    // fails cleanly, and what reads draws at the size it claims.
    const QDir corpus(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/corpus/swf"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto result = swf::Document::parse(file.readAll());
        if (!result.document) {
            EXPECT_FALSE(result.message.isEmpty()) << name.toStdString();
            continue;
        }
        const swf::Renderer renderer(result.document);
        const QSize size = renderer.pageSize(64);
        const QImage page = renderer.render(1, 64);
        EXPECT_EQ(page.isNull(), size.height() > swf::Renderer::maxWidth) << name.toStdString();
        if (!page.isNull()) {
            EXPECT_EQ(page.size(), size) << name.toStdString();
        }
    }
}

} // namespace
