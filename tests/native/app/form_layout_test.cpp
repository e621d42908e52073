/*
 * Checks the arithmetic that turns lengths laid out for 96 DPI into pixels at other resolutions,
 * and the form layout built on it. The rounding cases come first, then the layout at 96 DPI, then
 * three larger resolutions against known figures. That last test also compares each layout with
 * the one at 96 DPI, so that rectangles apart there must stay apart after rounding.
 */
#include "app/form_layout.h"
#include "win/dpi_scale.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: control 0 ends
// at 40 + 16 = 56, where control 1 begins, and the two count as apart.
bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool SameRect(const LayoutRect& a, const LayoutRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

// The result is value * dpi / 96 to the nearest whole number, halves going away from zero: 1 at
// 144 is 1.5 and gives 2, -1 gives -2, while 1 at 47 is just under a half and gives 0.
TEST(DpiScale, RoundsAsMulDivDoes) {
    struct Case {
        int value, dpi, scaled;
    } cases[] = {
        {369, 96, 369},  {0, 144, 0},
        {1, 120, 1},     {1, 144, 2},
        {2, 120, 3},     {3, 120, 4},
        {16, 120, 20},   {15, 144, 23},
        {311, 120, 389}, {-1, 144, -2},
        {-5, 120, -6},   {275, 192, 550},
        {1, 48, 1},      {1, 47, 0},
        {-3, 72, -2},    {INT_MAX / 2, 192, INT_MAX - 1}, // kept in 64 bits on the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
        EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled);
    }
    // Eight points: the stock font's 13-pixel em at 96 DPI is 11 here, the
    // em height an 8-point font asks for.
    EXPECT_EQ(FontPixelsForDpi(8, 96), 11);
    // A point is 1/72 inch: 8 * 120 / 72 is 13.3 and gives 13. Scaling the rounded 11 of 96 DPI
    // instead would give 14.
    EXPECT_EQ(FontPixelsForDpi(8, 120), 13);
    EXPECT_EQ(FontPixelsForDpi(8, 144), 16);
    EXPECT_EQ(FontPixelsForDpi(8, 192), 21);
}

TEST(FormLayout, At96DpiEveryFigureIsTheFixedOne) {
    const FormLayout l = LayoutForm(96);
    EXPECT_EQ(l.clientWidth, 369);
    EXPECT_EQ(l.clientHeight, 311);
    const LayoutRect controls[kFormControlCount] = {
        {65, 40, 275, 16},  {65, 56, 295, 250}, {65, 85, 275, 16},  {65, 101, 275, 18},
        {65, 125, 275, 16}, {65, 141, 275, 18}, {65, 165, 275, 16}, {65, 181, 275, 18},
        {65, 205, 275, 16}, {65, 221, 275, 80},
    };
    for (int i = 0; i < kFormControlCount; ++i)
        EXPECT_TRUE(SameRect(l.controls[i], controls[i])) << "control " << i;
    const LayoutRect icons[kFormIconCount] = {
        {15, 45, 32, 32}, {15, 90, 32, 32}, {15, 130, 32, 32}, {15, 168, 32, 32}, {15, 210, 32, 32},
    };
    for (int i = 0; i < kFormIconCount; ++i)
        EXPECT_TRUE(SameRect(l.icons[i], icons[i])) << "icon " << i;
    EXPECT_EQ(l.toolbarImage, 16);
    EXPECT_EQ(l.toolbarButtonWidth, 0) << "the toolbar's own button size";
    EXPECT_EQ(l.toolbarButtonHeight, 0);
    EXPECT_EQ(l.lineTop, 2);
    EXPECT_EQ(l.lineThickness, 1);
}

TEST(FormLayout, ScalesEveryFigureAndKeepsTheFormInsideTheClientArea) {
    const FormLayout base = LayoutForm(96);
    struct Case {
        int dpi;
        int clientWidth, clientHeight;
        // Position and size are rounded separately. At 144 DPI 65 and 275 become 97.5 and 412.5,
        // both rounded up, so the right edge is 98 + 413 = 511 and not 510; hence the checks on
        // fit and overlap below.
        LayoutRect comments; // the last field, the one nearest the corner
        LayoutRect keysIcon;
        int toolbarImage, buttonWidth, buttonHeight, lineThickness;
    } cases[] = {
        {120, 461, 389, {81, 276, 344, 100}, {19, 163, 40, 40}, 20, 29, 28, 1},
        {144, 554, 467, {98, 332, 413, 120}, {23, 195, 48, 48}, 24, 35, 33, 2},
        {192, 738, 622, {130, 442, 550, 160}, {30, 260, 64, 64}, 32, 46, 44, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
        const FormLayout l = LayoutForm(c.dpi);
        EXPECT_EQ(l.clientWidth, c.clientWidth);
        EXPECT_EQ(l.clientHeight, c.clientHeight);
        EXPECT_TRUE(SameRect(l.controls[kFormControlCount - 1], c.comments));
        EXPECT_TRUE(SameRect(l.icons[2], c.keysIcon));
        EXPECT_EQ(l.toolbarImage, c.toolbarImage);
        EXPECT_EQ(l.toolbarButtonWidth, c.buttonWidth);
        EXPECT_EQ(l.toolbarButtonHeight, c.buttonHeight);
        EXPECT_EQ(l.lineThickness, c.lineThickness);
        // Rounding never makes two parts meet that are apart at 96 DPI, nor
        // pushes one out of the client area (the list's drop-down aside).
        for (int i = 0; i < kFormControlCount; ++i) {
            const LayoutRect& r = l.controls[i];
            if (i != 1) {
                EXPECT_LE(r.x + r.width, l.clientWidth) << i;
                EXPECT_LE(r.y + r.height, l.clientHeight) << i;
            }
            // Compared with the base and not with false, because control 1 spans 56 to 306 and
            // overlaps the controls below it already at 96 DPI.
            for (int j = i + 1; j < kFormControlCount; ++j)
                EXPECT_EQ(Overlap(r, l.controls[j]), Overlap(base.controls[i], base.controls[j]))
                    << i << " and " << j;
            for (int k = 0; k < kFormIconCount; ++k)
                EXPECT_FALSE(Overlap(r, l.icons[k])) << i << " and icon " << k;
        }
    }
}
