/*
 * Runs placePicture() over a table of sizes and zoom modes against one display, comparing both the
 * picture's rectangle and the area it is drawn in.
 */
#include "features/screenshare/PictureFit.h"

#include <gtest/gtest.h>

#include <limits>

using namespace screenshare;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct FitCase
{
    const char *what = nullptr;
    QSizeF source;
    // Stands in when source has a zero, a NaN or an absurd side.
    QSizeF fallback;
    int zoom = 0;
    QRectF picture;
    QSizeF area;
};

TEST(PictureFit, PlacesThePictureForEachModeAndSize)
{
    using namespace ScreenSharingZoomDisplayTypes;
    const QSizeF display(1000, 700);
    // Fitting takes the smaller scale and centres the rest. For 1280x1024 the height decides, 700
    // / 1024, giving 875 wide and (1000 - 875) / 2 = 62.5 at each side. For 1920x1080 the width
    // decides, giving 562.5 high and 68.75 above and below.
    const FitCase cases[] = {
        {"wider than tall, limited by height", {1280, 1024}, {}, FIT_TO_SCREEN, {62.5, 0, 875, 700}, display},
        {"portrait", {768, 1024}, {}, FIT_TO_SCREEN, {237.5, 0, 525, 700}, display},
        {"16:9, limited by width", {1920, 1080}, {}, FIT_TO_SCREEN, {0, 68.75, 1000, 562.5}, display},
        {"actual size scrolls", {1280, 1024}, {}, ACTUAL_SIZE, {0, 0, 1280, 1024}, {1280, 1024}},
        {"unknown size uses the picture's", {0, 0}, {1920, 1080}, FIT_TO_SCREEN, {0, 68.75, 1000, 562.5}, display},
        {"not a number uses the picture's", {nan, nan}, {800, 600}, ACTUAL_SIZE, {0, 0, 800, 600}, {800, 600}},
        {"absurd size uses the picture's", {1e9, 5}, {1920, 1080}, FIT_TO_SCREEN, {0, 68.75, 1000, 562.5}, display},
        {"nothing known places nothing", {0, 1080}, {}, FIT_TO_SCREEN, {}, display},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PicturePlacement placed = placePicture(c.source, c.fallback, display, c.zoom);
        EXPECT_EQ(placed.picture, c.picture);
        EXPECT_EQ(placed.drawArea, c.area);
    }
}

} // namespace
