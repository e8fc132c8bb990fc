/*
 * Runs the two layout functions over a table of cases and compares each rectangle they return with
 * written-out numbers. A Case picks the function through `grid`, gives the tile count, the area
 * and the settings, and lists the expected rectangles in tile order. One parameterised test serves
 * the whole table, and it needs neither a window nor a meeting.
 */
#include "features/webcams/WebcamLayout.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using webcams::WebcamLayoutSettings;

namespace {

const WebcamLayoutSettings kStrip{8, 0, u"center"_s, u"middle"_s};
// The settings are the gap between columns, the gap between rows, and the horizontal and vertical
// alignment. In the 800 x 600 case a tile is (600 - 25) / 2 = 287.5 high, and the columns start
// 287.5 + 10 apart, at 107.5 and 405.
const WebcamLayoutSettings kGrid{10, 25, u"center"_s, u"middle"_s};

struct Case
{
    const char *what;
    bool grid;
    int count;
    double width;
    double height;
    WebcamLayoutSettings settings;
    QList<QRectF> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// otherwise a failure prints the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *out) { *out << c.what; }

class Layout : public ::testing::TestWithParam<Case>
{};

TEST_P(Layout, PlacesEveryTile)
{
    const Case &c = GetParam();
    const auto placed = c.grid ? webcams::webcamLayoutGrid(c.count, c.width, c.height, c.settings)
                               : webcams::webcamLayoutSmall(c.count, c.width, c.height, c.settings);
    // A different count ends the test here, since the loop uses the same index for both lists.
    ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        EXPECT_DOUBLE_EQ(placed[i].x(), c.expected[i].x()) << c.what << " tile " << i;
        EXPECT_DOUBLE_EQ(placed[i].y(), c.expected[i].y()) << c.what << " tile " << i;
        EXPECT_DOUBLE_EQ(placed[i].width(), c.expected[i].width()) << c.what << " tile " << i;
        EXPECT_DOUBLE_EQ(placed[i].height(), c.expected[i].height()) << c.what << " tile " << i;
    }
}

// Three tiles in the 900 x 120 row take its full height, so each is 160 wide at 4:3; with two gaps
// of 8 the row is 496 wide and starts at (900 - 496) / 2 = 202. In the five-tile grid the second
// row starts at 106 + 128 = 234. Three tiles in a width of 10 with two gaps of 10 get (10 - 20) /
// 3 each, a negative size expected unclamped. Tests are named by index because GoogleTest names
// allow no spaces or commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        Case{"row, height decides",
             false,
             3,
             900,
             120,
             kStrip,
             {{202, 0, 160, 120}, {370, 0, 160, 120}, {538, 0, 160, 120}}},
        Case{"row with room keeps 320 x 240", false, 2, 1000, 300, kStrip, {{176, 30, 320, 240}, {504, 30, 320, 240}}},
        Case{"row, width decides", false, 2, 408, 400, kStrip, {{0, 125, 200, 150}, {208, 125, 200, 150}}},
        Case{"row, unknown alignments go to the edges",
             false,
             1,
             1000,
             300,
             {0, 0, u"middle"_s, u"center"_s},
             {{0, 0, 320, 240}}},
        Case{"row, right and bottom", false, 1, 1000, 300, {0, 0, u"right"_s, u"bottom"_s}, {{680, 60, 320, 240}}},
        Case{"grid, one tile", true, 1, 1000, 700, kGrid, {{340, 190, 320, 320}}},
        Case{"grid, four in 800 x 600",
             true,
             4,
             800,
             600,
             kGrid,
             {{107.5, 0, 287.5, 287.5},
              {405, 0, 287.5, 287.5},
              {107.5, 312.5, 287.5, 287.5},
              {405, 312.5, 287.5, 287.5}}},
        Case{"grid, five shift the second row by half a tile",
             true,
             5,
             1000,
             700,
             kGrid,
             {{106, 81.5, 256, 256},
              {372, 81.5, 256, 256},
              {638, 81.5, 256, 256},
              {234, 362.5, 256, 256},
              {500, 362.5, 256, 256}}},
        Case{"grid, six",
             true,
             6,
             1000,
             700,
             kGrid,
             {{106, 81.5, 256, 256},
              {372, 81.5, 256, 256},
              {638, 81.5, 256, 256},
              {106, 362.5, 256, 256},
              {372, 362.5, 256, 256},
              {638, 362.5, 256, 256}}},
        Case{"grid, seven put the first alone",
             true,
             7,
             1000,
             700,
             kGrid,
             {{340, 190, 320, 320},
              {340, 535, 320, 320},
              {670, 535, 320, 320},
              {1000, 535, 320, 320},
              {1330, 535, 320, 320},
              {1660, 535, 320, 320},
              {1990, 535, 320, 320}}},
        Case{"grid, narrower than the gaps",
             true,
             3,
             10,
             700,
             kGrid,
             {{0, (700 + 10.0 / 3) / 2, -10.0 / 3, -10.0 / 3},
              {10 - 10.0 / 3, (700 + 10.0 / 3) / 2, -10.0 / 3, -10.0 / 3},
              {2 * (10 - 10.0 / 3), (700 + 10.0 / 3) / 2, -10.0 / 3, -10.0 / 3}}},
        Case{"nothing to place", true, 0, 1000, 700, kGrid, {}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

} // namespace
