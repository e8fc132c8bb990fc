// Pictures in every encoding a document may hold them, bitmap fills, and
// embedded fonts with the static texts drawn in them.

#include "SwfBuilder.h"

#include "platform/swf/Renderer.h"

#include <gtest/gtest.h>

using namespace swftest;

namespace {

std::shared_ptr<const swf::Document> read(const QByteArray &tags)
{
    // The stage is the default one of movie(). The drawing tests below rely on it being 2000 twips
    // wide, so that 100 pixels across make 20 twips a pixel.
    const auto result = swf::Document::parse(movie(tags));
    EXPECT_TRUE(result.document) << result.message.toStdString();
    return result.document;
}

QByteArray lossless(int code, int id, int format, int width, int height, const QByteArray &pixels, int paletteSize = 0)
{
    Bits b;
    b.u16(id).u8(format).u16(width).u16(height);
    // Only the palette format has this byte, and it holds the last index, not the count: a palette
    // of 2 is written as 1. It belongs to the plain header, ahead of the compressed data, which
    // starts with the palette itself.
    if (format == 3)
        b.u8(paletteSize - 1);
    return tag(code, b.data() + zlib(pixels));
}

QByteArray bytes(std::initializer_list<int> values)
{
    // Taking ints lets the callers write 255 without a narrowing error; the cast keeps the low
    // eight bits.
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(SwfPictures, LosslessFormatsDecodeToPremultipliedPixels)
{
    struct Case
    {
        const char *what;
        QByteArray tag;
        QPoint at;
        QRgb expected; // premultiplied
    };
    // In the first two cases the palette is red, blue and the second row is 1, 1, 0, so its last
    // pixel is red and its first blue. A reader that missed the padding would start that row at
    // the 7. With alpha, a palette entry ends in its alpha, while a 32-bit pixel begins with it.
    // The 15-bit rows are 2 bytes of colour and 2 of padding, high byte first: 0x001F is pure
    // blue. In the last case red 200 exceeds alpha 100 and is cut to 100.
    const Case cases[] = {
        // 3 pixels wide: each row of indices is padded to 4 bytes (the 7 is padding).
        {"palette, rows padded",
         lossless(20, 1, 3, 3, 2, bytes({255, 0, 0, 0, 0, 255, 0, 1, 0, 7, 1, 1, 0, 7}), 2),
         QPoint(2, 1),
         qRgb(255, 0, 0)},
        {"palette, second row",
         lossless(20, 1, 3, 3, 2, bytes({255, 0, 0, 0, 0, 255, 0, 1, 0, 7, 1, 1, 0, 7}), 2),
         QPoint(0, 1),
         qRgb(0, 0, 255)},
        {"palette with alpha",
         lossless(36, 1, 3, 1, 1, bytes({0, 0, 0, 0, 128, 0, 0, 128, 1, 0, 0, 0}), 2),
         QPoint(0, 0),
         qRgba(128, 0, 0, 128)},
        {"15 bits, rows padded",
         lossless(20, 1, 4, 1, 2, bytes({0x7C, 0x00, 0, 0, 0x00, 0x1F, 0, 0})),
         QPoint(0, 1),
         qRgb(0, 0, 255)},
        {"24 bits", lossless(20, 1, 5, 1, 1, bytes({0, 10, 20, 30})), QPoint(0, 0), qRgb(10, 20, 30)},
        {"32 bits with alpha",
         lossless(36, 1, 5, 1, 1, bytes({128, 64, 32, 16})),
         QPoint(0, 0),
         qRgba(64, 32, 16, 128)},
        {"colour above its alpha",
         lossless(36, 1, 5, 1, 1, bytes({100, 200, 50, 100})),
         QPoint(0, 0),
         qRgba(100, 50, 100, 100)},
    };
    for (const Case &c : cases) {
        const auto document = read(c.tag + showFrame());
        const QImage image = document->bitmap(1);
        ASSERT_FALSE(image.isNull()) << c.what;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied) << c.what;
        // pixel() hands back the stored premultiplied value in this format; pixelColor() would
        // divide the alpha out again.
        EXPECT_EQ(image.pixel(c.at), c.expected) << c.what << ": " << std::hex << image.pixel(c.at);
    }
}

TEST(SwfPictures, JpegInEveryTag)
{
    QImage source(16, 16, QImage::Format_RGB32);
    source.fill(QColor(200, 60, 30));
    const QByteArray whole = jpeg(source);
    // Picture 1 needs both halves: the tables travel in tag 8 and the rest in tag 6, joined only
    // when the picture is decoded.
    const auto [tables, rest] = splitJpeg(whole);
    const QByteArray endStart("\xFF\xD9\xFF\xD8", 4);
    QByteArray alpha(16 * 16, char(100));

    Bits bits, jpeg2, joined, jpeg3, jpeg4;
    bits.u16(1).bytes(rest);
    jpeg2.u16(2).bytes(endStart + whole); // the stray pair in front
    joined.u16(3).bytes(tables + rest);   // tables and picture with a pair between
    ASSERT_TRUE(QByteArray(tables + rest).contains(endStart));
    // The length tells where the JPEG data ends and the compressed alpha, one byte a pixel,
    // begins. Tag 90 has a further 16-bit field after the length, left at 0 below.
    jpeg3.u16(4).u32(quint32(whole.size())).bytes(whole + zlib(alpha));
    jpeg4.u16(5).u32(quint32(whole.size())).u16(0).bytes(whole + zlib(alpha));
    const auto document = read(tag(8, tables) + tag(6, bits.data()) + tag(21, jpeg2.data()) + tag(21, joined.data()) +
                               tag(35, jpeg3.data()) + tag(90, jpeg4.data()) + showFrame());
    for (int id : {1, 2, 3}) {
        const QImage image = document->bitmap(quint16(id));
        ASSERT_EQ(image.size(), QSize(16, 16)) << "picture " << id;
        const QColor colour = image.pixelColor(8, 8);
        // JPEG is lossy, so even a flat colour may come back a few steps off.
        EXPECT_NEAR(colour.red(), 200, 8) << id;
        EXPECT_NEAR(colour.green(), 60, 8) << id;
    }
    for (int id : {4, 5}) {
        const QRgb pixel = document->bitmap(quint16(id)).pixel(8, 8);
        EXPECT_EQ(qAlpha(pixel), 100) << id;
        EXPECT_LE(qRed(pixel), 100) << "a colour is never above its alpha";
        // The colours count as already multiplied by alpha: green stays near 60, where multiplying
        // again would give 60 * 100 / 255, about 24. Red, 200 in the source, is limited to the
        // alpha of 100.
        EXPECT_NEAR(qGreen(pixel), 60, 8) << id;
    }
}

TEST(SwfPictures, BitmapFillsMapPixelsToTwipsAndMayRotate)
{
    // Two pixels, red and blue, stretched over the whole stage without smoothing.
    const QByteArray picture = lossless(20, 1, 5, 2, 1, bytes({0, 255, 0, 0, 0, 0, 0, 255}));
    // The scales are twips per picture pixel: 1000 across for two pixels and 2000 down for one
    // fill the stage exactly.
    const auto fill = [&](double sx, double sy, double r0, double r1, int tx, int type = 0x43) {
        ShapeWriter shape(3);
        shape.bitmapFill(type, 1, sx, sy, tx, 0, r0, r1).beginRecords();
        shape.rectangle(QRect(QPoint(0, 0), QPoint(2000, 2000)), 0, 1, 0);
        const auto document = read(picture + defineShape(32, 2, shape.finish()) + place2(1, 2) + showFrame());
        return swf::Renderer(document).render(1, 100);
    };
    const QImage straight = fill(1000, 2000, 0, 0, 0);
    EXPECT_EQ(straight.pixelColor(25, 50), QColor(255, 0, 0));
    EXPECT_EQ(straight.pixelColor(75, 50), QColor(0, 0, 255));
    // A quarter turn: the picture's x axis runs down the page.
    const QImage turned = fill(0, 0, 1000, -2000, 2000);
    // Here x = 2000 - 2000 * v and y = 1000 * u for a picture point (u, v). The red pixel, u from
    // 0 to 1, fills the top half; without the shift of 2000 the picture would lie left of the
    // stage.
    EXPECT_EQ(turned.pixelColor(50, 25), QColor(255, 0, 0));
    EXPECT_EQ(turned.pixelColor(50, 75), QColor(0, 0, 255));
    // Enlarged four times or more, even a picture meant to be smoothed shows
    // its pixels, as a document viewer draws it.
    const QImage enlarged = fill(1000, 2000, 0, 0, 0, 0x41);
    // The colours meet at column 50, and each picture pixel is 50 columns wide. Two columns from
    // the border, smoothing would still mix red and blue.
    EXPECT_EQ(enlarged.pixelColor(48, 50), QColor(255, 0, 0));
    EXPECT_EQ(enlarged.pixelColor(52, 50), QColor(0, 0, 255));
}

TEST(SwfPictures, SmoothedPicturesEndInTheirOwnColours)
{
    // 40 pixels, the left half red and the right half blue, over the stage:
    // enlarged 2.5 times, so smoothed. A clipped fill ends blue at the right;
    // a repeating one runs on into its red left edge.
    QByteArray pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels += x < 20 ? bytes({0, 255, 0, 0}) : bytes({0, 0, 0, 255});
    const QByteArray picture = lossless(20, 1, 5, 40, 40, pixels);
    const auto page = [&](int type) {
        ShapeWriter shape(3);
        // 50 twips are 2.5 page pixels, below the fourfold enlargement at which smoothing stops,
        // and 40 * 50 = 2000 ends the picture exactly at the stage's edge.
        shape.bitmapFill(type, 1, 50, 50, 0, 0)
            .beginRecords()
            .rectangle(QRect(QPoint(0, 0), QPoint(2000, 2000)), 0, 1, 0);
        return swf::Renderer(read(picture + defineShape(32, 2, shape.finish()) + place2(1, 2) + showFrame()))
            .render(1, 100);
    };
    const QImage clipped = page(0x41);
    EXPECT_EQ(clipped.pixelColor(99, 50), QColor(0, 0, 255));
    EXPECT_EQ(clipped.pixelColor(0, 50), QColor(255, 0, 0));
    // In the repeating fill, the last column is blended with the red of the next copy, so some red
    // must show there.
    EXPECT_GT(page(0x40).pixelColor(99, 50).red(), 20);
}

TEST(SwfPictures, DamagedPicturesAreSkipped)
{
    Bits garbage;
    garbage.u16(1).bytes("\xFF\xD8 this is no picture");
    // The size claims about 17 GB of pixels, with 16 bytes behind it; the next picture needs 4 * 4
    // * 4 = 64 bytes and has 3.
    const QByteArray huge = lossless(36, 2, 5, 65535, 65535, QByteArray(16, '\0'));
    const QByteArray short_ = lossless(36, 3, 5, 4, 4, QByteArray(3, '\0'));
    // read() also expects a document here: a damaged picture must not make the whole parse fail.
    const auto document = read(tag(21, garbage.data()) + huge + short_ + showFrame());
    EXPECT_TRUE(document->bitmap(1).isNull());
    EXPECT_TRUE(document->bitmap(2).isNull());
    EXPECT_TRUE(document->bitmap(3).isNull());
}

// A font of one glyph, a square one em wide standing on the baseline.
QByteArray font(int code, int id)
{
    // Tag 75 measures its glyphs in units 20 times finer, so both squares come out the same size
    // at the same text height.
    const int em = code == 75 ? 20480 : 1024;
    ShapeWriter glyph(0);
    // y points down, so the glyph stands above the baseline at negative y.
    glyph.beginGlyph().rectangle(QRect(QPoint(0, -em), QPoint(em, 0)), 0, 1, -1);
    const QByteArray outline = glyph.finish();
    Bits b;
    b.u16(id);
    // This tag has neither name nor codes, just a table of offsets. With one glyph the table is 2
    // bytes long, so the outline starts at offset 2.
    if (code == 10)
        return tag(code, b.u16(2).data() + outline);
    const bool wideCodes = code == 75;
    // Both offsets count from the start of the table, which is two 16-bit entries: the outline
    // follows at 4, and the character codes at 4 plus the outline's length. Flag 0x04 announces
    // 16-bit codes, so it must agree with the width written next.
    b.u8(wideCodes ? 0x04 : 0).u8(0).u8(1).u8('F').u16(1).u16(4).u16(4 + int(outline.size())).bytes(outline);
    wideCodes ? b.u16('A') : b.u8('A');
    return tag(code, b.data());
}

QByteArray text(int code, int id, int fontId, QColor colour)
{
    Bits b;
    // The matrix puts the start of the baseline at (200, 1000), pixel (10, 50). The last two bytes
    // are the bit widths of a glyph index and an advance, and must match the 1 and 12 used below.
    b.u16(id).rect(QRect(QPoint(0, -400), QPoint(1000, 0))).matrix(1, 1, 0, 0, 200, 1000).u8(1).u8(12);
    // The flags announce a font, a colour and both offsets; those fields must then follow in this
    // order, with the height after them.
    b.u8(0x80 | 0x08 | 0x04 | 0x01 | 0x02).u16(fontId);
    code == 33 ? b.rgba(colour) : b.rgb(colour);
    b.u16(0).u16(0).u16(400).u8(2);
    // Glyph 0 twice, each advancing 600 twips or 30 pixels, which fits 12 signed bits (up to
    // 2047). The zero byte after them ends the records.
    b.ub(0, 1).sb(600, 12).ub(0, 1).sb(600, 12);
    b.u8(0);
    return tag(code, b.data());
}

TEST(SwfText, GlyphsOfEveryFontTagDrawAtTheTextHeight)
{
    // 400 twips high: squares of 20 pixels, 30 pixels apart, at 10 and 40 pixels.
    for (const auto &[fontCode, textCode] : {std::pair{10, 11}, {48, 33}, {75, 33}}) {
        const QColor colour(20, 90, 200);
        const auto document = read(font(fontCode, 1) + text(textCode, 2, 1, colour) + place2(1, 2) + showFrame());
        const QImage page = swf::Renderer(document).render(1, 100);
        // The squares cover columns 10 to 30 and 40 to 60, rows 30 to 50. Column 35 is the gap
        // between them, row 55 lies under the baseline and row 25 over the glyph's top.
        EXPECT_EQ(page.pixelColor(20, 40), colour) << "font tag " << fontCode;
        EXPECT_EQ(page.pixelColor(35, 40), QColor(Qt::white)) << "font tag " << fontCode;
        EXPECT_EQ(page.pixelColor(50, 40), colour) << "font tag " << fontCode;
        EXPECT_EQ(page.pixelColor(20, 55), QColor(Qt::white)) << "below the baseline, " << fontCode;
        EXPECT_EQ(page.pixelColor(20, 25), QColor(Qt::white)) << "above one em, " << fontCode;
    }
}

TEST(SwfText, TextInAnUnknownFontDrawsNothing)
{
    // No font 7 is defined, yet the document must parse and the page must still be drawn, left
    // white where the first glyph would be.
    const auto document = read(text(33, 2, 7, Qt::black) + place2(1, 2) + showFrame());
    const QImage page = swf::Renderer(document).render(1, 100);
    EXPECT_EQ(page.pixelColor(20, 40), QColor(Qt::white));
}

} // namespace
