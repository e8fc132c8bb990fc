// Small documents built tag by tag, for the drawing the fixture decks lack:
// every shape tag, how edges with two fill styles resolve, line styles,
// gradients, colour transforms, the display list from frame to frame, masks.
// Stages are 2000 twips square, drawn 100 pixels wide: 20 twips a pixel.

#include "SwfBuilder.h"

#include "platform/swf/Renderer.h"

#include <gtest/gtest.h>

using namespace swftest;

namespace {

const QColor red(230, 40, 40), blue(40, 60, 220), green(30, 160, 60);

std::shared_ptr<const swf::Document> read(const QByteArray &tags, int version = 10)
{
    const auto result = swf::Document::parse(movie(tags, QRect(QPoint(0, 0), QPoint(2000, 2000)), version));
    EXPECT_TRUE(result.document) << result.message.toStdString();
    return result.document;
}

QImage draw(const QByteArray &tags, int page = 1)
{
    const auto document = read(tags);
    return document ? swf::Renderer(document).render(page, 100) : QImage();
}

::testing::AssertionResult near(const QImage &image, int x, int y, QColor expected, int tolerance = 6)
{
    const QColor got = image.pixelColor(x, y);
    if (std::abs(got.red() - expected.red()) <= tolerance && std::abs(got.green() - expected.green()) <= tolerance &&
        std::abs(got.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << got.name().toStdString() << ", not "
                                         << expected.name().toStdString();
}

// A filled rectangle as shape `id`, in the given shape tag.
QByteArray rectangle(int id, QRect r, QColor colour, int code = 32)
{
    const int version = code == 2 ? 1 : code == 22 ? 2 : code == 32 ? 3 : 4;
    return defineShape(code, id, ShapeWriter(version).solidFill(colour).beginRecords().rectangle(r, 0, 1, 0).finish());
}

const QRect everything(QPoint(0, 0), QPoint(2000, 2000));

TEST(SwfDrawing, EveryShapeTagFillsItsArea)
{
    for (int code : {2, 22, 32, 83}) {
        const QImage page =
            draw(rectangle(1, QRect(QPoint(400, 400), QPoint(1600, 1600)), red, code) + place2(1, 1) + showFrame());
        EXPECT_TRUE(near(page, 50, 50, red)) << "tag " << code;
        EXPECT_TRUE(near(page, 10, 10, Qt::white)) << "tag " << code;
        EXPECT_TRUE(near(page, 85, 50, Qt::white)) << "tag " << code;
    }
}

TEST(SwfDrawing, EdgesWithAFillOnEitherSideResolveIntoAreas)
{
    // A square cut down the middle: the middle edge has one colour on each
    // side, and each half's other edges carry their colour on one side only.
    // Fill 0 lies left of an edge's direction, fill 1 right of it; with y
    // pointing down, the left of an edge going down is east.
    ShapeWriter split(3);
    split.solidFill(red).solidFill(blue).beginRecords();
    split.change(2, 1, -1, QPoint(1000, 0)).line(0, 2000);
    split.change(0, 2, -1, QPoint(1000, 0)).line(1000, 0).line(0, 2000).line(-1000, 0);
    split.change(1, 0, -1, QPoint(1000, 0)).line(-1000, 0).line(0, 2000).line(1000, 0);
    const QImage halves = draw(defineShape(32, 1, split.finish()) + place2(1, 1) + showFrame());
    EXPECT_TRUE(near(halves, 25, 50, red));
    EXPECT_TRUE(near(halves, 75, 50, blue));

    // One square as four loose edges, two going round each way, so that only
    // reversing the edges with the fill on their other side links them up.
    ShapeWriter loose(3);
    loose.solidFill(green).beginRecords();
    loose.change(0, 1, -1, QPoint(500, 500)).line(1000, 0);
    loose.change(1, 0, -1, QPoint(500, 500)).line(0, 1000);
    loose.change(0, 1, -1, QPoint(1500, 500)).line(0, 1000);
    loose.change(1, 0, -1, QPoint(500, 1500)).line(1000, 0);
    const QImage square = draw(defineShape(32, 1, loose.finish()) + place2(1, 1) + showFrame());
    EXPECT_TRUE(near(square, 50, 50, green));
    EXPECT_TRUE(near(square, 30, 30, green));
    EXPECT_TRUE(near(square, 10, 10, Qt::white));
}

TEST(SwfDrawing, OverlappingContoursFollowTheFillRule)
{
    // Two squares one inside the other, both drawn the same way round.
    const auto nested = [](int version) {
        ShapeWriter shape(version);
        shape.solidFill(green).beginRecords();
        shape.rectangle(QRect(QPoint(0, 0), QPoint(2000, 2000)), 0, 1, 0);
        shape.rectangle(QRect(QPoint(500, 500), QPoint(1500, 1500)), 0, 1, 0);
        return shape.finish();
    };
    const QImage evenOdd = draw(defineShape(32, 1, nested(3)) + place2(1, 1) + showFrame());
    EXPECT_TRUE(near(evenOdd, 10, 10, green));
    EXPECT_TRUE(near(evenOdd, 50, 50, Qt::white));
    const QImage nonZero = draw(defineShape(83, 1, nested(4), 0x04) + place2(1, 1) + showFrame());
    EXPECT_TRUE(near(nonZero, 50, 50, green));
}

TEST(SwfDrawing, LineStylesGiveWidthCapsAndHairlines)
{
    // Horizontal lines ending at x = 1000 (pixel 50), 200 twips (10 pixels) wide.
    const auto stroke = [](int cap, int width) {
        ShapeWriter shape(4);
        shape.lineStyle2(width, Qt::black, cap, 0).beginRecords().change(-1, -1, 1, QPoint(200, 1000)).line(800, 0);
        return draw(defineShape(83, 1, shape.finish()) + place2(1, 1) + showFrame());
    };
    const QImage flat = stroke(1, 200), square = stroke(2, 200);
    EXPECT_TRUE(near(flat, 30, 47, Qt::black));   // within the width
    EXPECT_TRUE(near(flat, 30, 40, Qt::white));   // outside it
    EXPECT_TRUE(near(flat, 53, 50, Qt::white));   // no cap past the end
    EXPECT_TRUE(near(square, 53, 50, Qt::black)); // half the width past the end
    const QImage hairline = stroke(1, 0);
    const QColor hair = hairline.pixelColor(30, 50).lightness() < hairline.pixelColor(30, 49).lightness()
        ? hairline.pixelColor(30, 50)
        : hairline.pixelColor(30, 49);
    EXPECT_LT(hair.lightness(), 160) << "a width of 0 still draws one pixel";
    EXPECT_TRUE(near(hairline, 30, 46, Qt::white));

    // Lines far thinner than a pixel stay in sight, as a third of a pixel does.
    const auto ink = [](const QImage &image) {
        int sum = 0;
        for (int y = 44; y < 56; ++y)
            sum += 255 - image.pixelColor(30, y).lightness();
        return sum;
    };
    const int third = ink(stroke(1, 7)), tenth = ink(stroke(1, 2));
    EXPECT_GT(third, 40);
    EXPECT_NEAR(tenth, third, third / 4.0);

    // Line style 1: round ends, in the colour of the style.
    ShapeWriter round(3);
    round.lineStyle(200, blue).beginRecords().change(-1, -1, 1, QPoint(200, 1000)).line(800, 0);
    const QImage roundEnds = draw(defineShape(32, 1, round.finish()) + place2(1, 1) + showFrame());
    EXPECT_TRUE(near(roundEnds, 52, 50, blue, 40));
    EXPECT_TRUE(near(roundEnds, 54, 54, Qt::white, 40));
}

TEST(SwfDrawing, GradientsSpanTheirSquare)
{
    // The gradient square of ±16384 scaled to the stage: x from 0 to 2000.
    const double scale = 1000.0 / 16384;
    const auto gradient = [&](int type, double focal = 0) {
        ShapeWriter shape(type == 0x13 ? 4 : 3);
        shape.gradientFill(type, {{0, red}, {255, blue}}, scale, scale, 1000, 1000, 0, focal).beginRecords();
        shape.rectangle(everything, 0, 1, 0);
        return draw(defineShape(type == 0x13 ? 83 : 32, 1, shape.finish()) + place2(1, 1) + showFrame());
    };
    const QImage linear = gradient(0x10);
    EXPECT_TRUE(near(linear, 1, 50, red, 12));
    EXPECT_TRUE(near(linear, 98, 50, blue, 12));
    EXPECT_TRUE(near(linear, 50, 10, QColor(135, 50, 130), 12));
    const QImage radial = gradient(0x12);
    EXPECT_TRUE(near(radial, 50, 50, red, 12));
    EXPECT_TRUE(near(radial, 50, 1, blue, 12));
    // A focal point at the right moves the first colour there.
    const QImage focal = gradient(0x13, 0.9);
    EXPECT_TRUE(near(focal, 94, 50, red, 30));
    EXPECT_GT(focal.pixelColor(20, 50).blue(), focal.pixelColor(80, 50).blue());
}

TEST(SwfDrawing, ColourTransformsWithAndWithoutAlpha)
{
    const QByteArray shape = rectangle(1, everything, QColor(200, 100, 0));
    // The first placement tag: colour factors, no alpha.
    Bits first;
    first.u16(1).u16(1).matrix().ub(0, 1).ub(1, 1).ub(10, 4).sb(128, 10).sb(256, 10).sb(256, 10);
    EXPECT_TRUE(near(draw(shape + tag(4, first.data()) + showFrame()), 50, 50, QColor(100, 100, 0)));
    // The second: half alpha and an offset of 50 to blue.
    Bits second;
    second.u8(0x02 | 0x08).u16(1).u16(1).ub(1, 1).ub(1, 1).ub(10, 4);
    second.sb(256, 10).sb(256, 10).sb(256, 10).sb(128, 10).sb(0, 10).sb(0, 10).sb(50, 10).sb(0, 10);
    EXPECT_TRUE(near(draw(shape + tag(26, second.data()) + showFrame()), 50, 50, QColor(227, 177, 152)));
}

TEST(SwfDrawing, EachFrameHasItsOwnDisplayList)
{
    Bits removeFirst;
    removeFirst.u16(1).u16(1);
    Bits hide; // the third placement tag: visible flag off
    hide.u8(0x01).u8(0x20).u16(2).u8(0);
    Bits move; // move depth 1 right by half the stage
    move.u8(0x01 | 0x04).u16(1).matrix(1, 1, 0, 0, 1000, 0);
    const QByteArray tags = rectangle(1, QRect(QPoint(0, 0), QPoint(1000, 2000)), red) +
        rectangle(2, QRect(QPoint(0, 0), QPoint(1000, 2000)), blue) + rectangle(3, everything, green) + place2(1, 1) +
        showFrame()                                               // 1: red on the left
        + tag(5, removeFirst.data()) + place2(1, 2) + showFrame() // 2: the depth used again
        + tag(26, move.data()) + showFrame()                      // 3: moved
        + place2(2, 3) + tag(70, hide.data()) + showFrame();      // 4: green placed, hidden
    const auto document = read(tags);
    ASSERT_EQ(document->frameCount(), 4);
    const swf::Renderer renderer(document);
    EXPECT_TRUE(near(renderer.render(1, 100), 25, 50, red));
    EXPECT_TRUE(near(renderer.render(2, 100), 25, 50, blue));
    EXPECT_TRUE(near(renderer.render(3, 100), 25, 50, Qt::white));
    EXPECT_TRUE(near(renderer.render(3, 100), 75, 50, blue));
    EXPECT_TRUE(near(renderer.render(4, 100), 25, 50, Qt::white));
}

TEST(SwfDrawing, MasksCoverTheDepthsUpToTheirsAndNest)
{
    const QByteArray shapes = rectangle(1, QRect(QPoint(0, 0), QPoint(1000, 2000)), Qt::black) // left half
        + rectangle(2, QRect(QPoint(0, 0), QPoint(2000, 1000)), Qt::black)                     // top half
        + rectangle(3, everything, red) + rectangle(4, QRect(QPoint(1200, 1200), QPoint(2000, 2000)), blue) +
        rectangle(5, QRect(QPoint(1600, 1600), QPoint(2000, 2000)), green);
    // The left mask covers depths 2..4, the top one inside it 3..4; depth 5 is free.
    const QImage page =
        draw(shapes + place2(1, 1, 4) + place2(2, 2, 4) + place2(3, 3) + place2(4, 4) + place2(5, 5) + showFrame());
    EXPECT_TRUE(near(page, 25, 25, red));       // inside both masks
    EXPECT_TRUE(near(page, 75, 25, Qt::white)); // outside the left one
    EXPECT_TRUE(near(page, 25, 75, Qt::white)); // outside the top one; masks are never painted
    EXPECT_TRUE(near(page, 70, 70, Qt::white)); // the last masked depth is masked too
    EXPECT_TRUE(near(page, 90, 90, green));     // past the masked depths
}

TEST(SwfDrawing, SpritesShowTheirFirstFrameAndCannotRecurseForever)
{
    const QByteArray inner = place2(1, 1) + showFrame() + place2(2, 2) + showFrame() + tag(0, {});
    Bits sprite;
    sprite.u16(10).u16(2).bytes(inner);
    Bits mover; // sprite 10 placed half the stage to the right
    mover.u8(0x02 | 0x04).u16(1).u16(10).matrix(1, 1, 0, 0, 1000, 0);
    const QImage page =
        draw(rectangle(1, QRect(QPoint(0, 0), QPoint(1000, 2000)), red) + rectangle(2, everything, blue) +
             tag(39, sprite.data()) + tag(26, mover.data()) + showFrame());
    EXPECT_TRUE(near(page, 25, 50, Qt::white));
    EXPECT_TRUE(near(page, 75, 50, red));

    // A sprite that places itself is drawn to the depth limit and no further.
    Bits self;
    self.u16(11).u16(1).bytes(place2(1, 1) + place2(2, 11) + showFrame() + tag(0, {}));
    const QImage loop = draw(rectangle(1, QRect(QPoint(0, 0), QPoint(1000, 2000)), green) + tag(39, self.data()) +
                             place2(1, 11) + showFrame());
    EXPECT_TRUE(near(loop, 25, 50, green));
}

TEST(SwfDrawing, ButtonsAndUnknownCharactersArePlacedAndDrawNothing)
{
    Bits button;
    button.u16(5).u16(0).u8(0);
    const QImage page = draw(tag(7, button.data()) + rectangle(1, QRect(QPoint(0, 0), QPoint(1000, 2000)), red) +
                             place2(1, 5) + place2(2, 99) + place2(3, 1) + showFrame());
    EXPECT_TRUE(near(page, 25, 50, red));
    EXPECT_TRUE(near(page, 75, 50, Qt::white));
}

} // namespace
