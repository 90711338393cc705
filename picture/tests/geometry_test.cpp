/*
 * Checks, from tables of picture sizes and fits, the arithmetic that places a picture on a 512x480
 * screen. One test takes the kept part and its place from planLayout and the decode reduction from
 * largestReduction; the other takes the percentages lost from cutAway. No picture is decoded: a
 * size and a fit go in, numbers come out, and each row stands on its own.
 */
#include "picture/geometry.h"

#include <gtest/gtest.h>

namespace korvel::picture {
namespace {

struct LayoutCase {
    const char* name;
    int width, height;
    Fit fit;
    // kept is in the picture's own pixels, screen in those of the 512x480 screen.
    Rect kept, screen;
    int reduction;
};

TEST(Geometry, KeptPartPlaceOnScreenAndDecodeReduction) {
    // The screen counts as 4:3, so its pixels are not square: 800x300 contained takes 480 *
    // 300/800 * 4/3 = 240 rows, not 192. A picture of exactly 512x480 still fills it whole.
    const Rect fullScreen{0, 0, 512, 480};
    // Odd margins round down: 300x800 covered keeps 300 * 3/4 = 225 rows from (800 - 225) / 2 =
    // 287.
    const LayoutCase cases[] = {
        {"screen size, any fit, pixel for pixel", 512, 480, Fit::kContain, {0, 0, 512, 480}, fullScreen, 1},
        {"4:3 fills the screen", 640, 480, Fit::kCover, {0, 0, 640, 480}, fullScreen, 1},
        {"wide cover keeps the centre", 800, 300, Fit::kCover, {200, 0, 400, 300}, fullScreen, 1},
        {"tall cover keeps the centre", 300, 800, Fit::kCover, {0, 287, 300, 225}, fullScreen, 1},
        {"wide contain: bars above and below", 800, 300, Fit::kContain, {0, 0, 800, 300}, {0, 120, 512, 240}, 1},
        {"tall contain: bars left and right", 300, 800, Fit::kContain, {0, 0, 300, 800}, {184, 0, 144, 480}, 1},
        {"stretch takes everything", 800, 300, Fit::kStretch, {0, 0, 800, 300}, fullScreen, 1},
        {"a line still gets a pixel", 1000, 1, Fit::kContain, {0, 0, 1000, 1}, {0, 239, 512, 1}, 1},
        {"one pixel covers the screen", 1, 1, Fit::kCover, {0, 0, 1, 1}, fullScreen, 1},
        {"large photo: the cut part decides", 5000, 3000, Fit::kCover, {500, 0, 4000, 3000}, fullScreen, 2},
        {"large photo contained: the whole width", 5000, 3000, Fit::kContain, {0, 0, 5000, 3000}, {0, 48, 512, 384}, 2},
        {"sixteen times the screen", 8192, 7680, Fit::kStretch, {0, 0, 8192, 7680}, fullScreen, 8},
        {"one row short of an eighth", 8192, 7679, Fit::kStretch, {0, 0, 8192, 7679}, fullScreen, 4},
        {"square photo: a quarter of its cut is 1000x750", 4000, 4000, Fit::kCover, {0, 500, 4000, 3000}, fullScreen, 2},
        {"eight times the screen", 4096, 3840, Fit::kStretch, {0, 0, 4096, 3840}, fullScreen, 4},
        {"just enough for a half", 2048, 1920, Fit::kStretch, {0, 0, 2048, 1920}, fullScreen, 2},
        {"one short of a half", 2047, 1920, Fit::kStretch, {0, 0, 2047, 1920}, fullScreen, 1},
        {"a full-HD wallpaper is decoded whole", 1920, 1080, Fit::kCover, {240, 0, 1440, 1080}, fullScreen, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = planLayout(c.width, c.height, c.fit);
        EXPECT_TRUE(layout.kept == c.kept)
            << layout.kept.x << "," << layout.kept.y << " " << layout.kept.width << "x" << layout.kept.height;
        EXPECT_TRUE(layout.screen == c.screen)
            << layout.screen.x << "," << layout.screen.y << " " << layout.screen.width << "x" << layout.screen.height;
        // The reduced kept part must still be twice its place on screen in both directions.
        // 5000x3000 contained needs 1024x768; a quarter gives 1250x750, too few rows, so the
        // answer is 2.
        EXPECT_EQ(largestReduction(c.width, c.height, c.fit), c.reduction);
    }
}

TEST(Geometry, CoverCutsAwayTheRestOfItsLongerSideInWholePercent) {
    struct Case {
        int width, height;
        Fit fit;
        // Rounded to the nearest percent of the picture's side: 300x800 loses 575 of 800 rows,
        // 71.875, hence 72. So 100 can appear although a pixel column is kept, as for 30000x1.
        int widthPercent, heightPercent;
    };
    const Case cases[] = {
        {640, 480, Fit::kCover, 0, 0},   {512, 480, Fit::kCover, 0, 0},    {800, 300, Fit::kCover, 50, 0},
        {300, 800, Fit::kCover, 0, 72},  {1920, 1080, Fit::kCover, 25, 0}, {3000, 2000, Fit::kCover, 11, 0},
        {641, 480, Fit::kCover, 0, 0},   {800, 300, Fit::kContain, 0, 0},  {300, 800, Fit::kStretch, 0, 0},
        {30000, 1, Fit::kCover, 100, 0},
    };
    for (const Case& c : cases) {
        const Cut cut = cutAway(c.width, c.height, c.fit);
        EXPECT_EQ(cut.widthPercent, c.widthPercent) << c.width << "x" << c.height;
        EXPECT_EQ(cut.heightPercent, c.heightPercent) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace korvel::picture
