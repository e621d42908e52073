#include "win/picture_sizes.h"

#include <gtest/gtest.h>

// Each DPI takes the drawn scale at or above it, so that the picture is only
// ever scaled down; beyond 200% nothing larger exists.
TEST(PictureSizes, DpiTakesTheDrawnScaleAtOrAboveIt) {
    const struct {
        int dpi, drawn;
    } cases[] = {{72, 96},   {96, 96},   {97, 120},  {120, 120}, {121, 144},
                 {144, 144}, {168, 192}, {192, 192}, {288, 192}};
    for (const auto& c : cases)
        EXPECT_EQ(kPictureDpis[PictureDpiIndex(c.dpi)], c.drawn) << c.dpi;
}

TEST(PictureSizes, IconSideTakesTheCarriedSideAtOrAboveIt) {
    const struct {
        int side, carried;
    } cases[] = {{12, 16}, {16, 16}, {18, 20},  {30, 32},   {32, 32},
                 {36, 40}, {56, 64}, {65, 256}, {256, 256}, {300, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(IconSideAtOrAbove(c.side), c.carried) << c.side;
}
