#include "print/print_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
PageSetup Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    PageSetup setup{};
    setup.leftMargin = left;
    setup.topMargin = top;
    setup.rightMargin = right;
    setup.bottomMargin = bottom;
    return setup;
}

const PageSetup kDefaultMargins = Margins(500, 750, 500, 750);

// Letter at 600 dpi, 8 by 11 printable inches; a 100-pixel line.
const PageMetrics kLetter600 = {4800, 6600, 600, 600};

void ExpectRect(const PixelRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}
} // namespace

TEST(PointsToPixels, RoundsTowardZeroAndTakesTheStoredSizesMagnitude) {
    EXPECT_EQ(PointsToPixels(600, 10), 83);
    EXPECT_EQ(PointsToPixels(300, 10), 41);
    EXPECT_EQ(PointsToPixels(96, 10), 13);
    EXPECT_EQ(PointsToPixels(72, 12), 12);
    EXPECT_EQ(LogicalFontHeight(600, -10), -83);
    EXPECT_EQ(LogicalFontHeight(600, 12), -100);
    EXPECT_EQ(LogicalFontHeight(2400, INT32_MIN), INT32_MIN);
}

TEST(PrintLayout, DefaultMarginsAt600Dpi) {
    PrintLayout layout;
    ASSERT_EQ(ComputePrintLayout(kLetter600, {90, 10, 20}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    EXPECT_EQ(layout.lineHeight, 100);
    ExpectRect(layout.body, 300, 450, 4500, 6150);
    EXPECT_EQ(layout.linesPerPage, 57);
    // 48 average characters each, 20-pixel gaps, the web site to the edge.
    ExpectRect(layout.columns[0], 300, 450, 1260, 550);
    ExpectRect(layout.columns[1], 1280, 450, 2240, 550);
    ExpectRect(layout.columns[2], 2260, 450, 3220, 550);
    ExpectRect(layout.columns[3], 3240, 450, 4500, 550);
    ExpectRect(layout.headerBand, 300, 0, 4500, 100);
    ExpectRect(layout.footerBand, 300, 6500, 4500, 6600);
}

TEST(PrintLayout, UnequalResolutionsConvertEachMarginWithItsOwn) {
    PrintLayout layout;
    ASSERT_EQ(ComputePrintLayout({2400, 6600, 300, 600}, {90, 10, 5}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    ExpectRect(layout.body, 150, 450, 2250, 6150);
}

TEST(PrintLayout, NarrowColumnsShareTheBodyWhenTheWebSiteWouldNotFit) {
    // Letter at 300 dpi with a 10-point font: 48 characters of 18 pixels
    // would push the third column past the right edge.
    PrintLayout layout;
    ASSERT_EQ(ComputePrintLayout({2400, 3150, 300, 300}, {47, 2, 18}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    ExpectRect(layout.body, 150, 225, 2250, 2925);
    EXPECT_EQ(layout.linesPerPage, 55);
    ExpectRect(layout.columns[0], 150, 225, 660, 274);
    ExpectRect(layout.columns[1], 680, 225, 1190, 274);
    ExpectRect(layout.columns[2], 1210, 225, 1720, 274);
    ExpectRect(layout.columns[3], 1740, 225, 2250, 274);
}

TEST(PrintLayout, WideColumnsStayUntilTheWebSiteHasLessThan24Characters) {
    // Body 300 to 4560: 168 characters of 25 pixels and the gaps fill it
    // exactly; one pixel less and the first three columns share the width.
    PrintLayout layout;
    ComputePrintLayout({4860, 6600, 600, 600}, {90, 10, 25}, kDefaultMargins, layout);
    EXPECT_EQ(layout.columns[3].left, 300 + 144 * 25 + 60);
    ComputePrintLayout({4859, 6600, 600, 600}, {90, 10, 25}, kDefaultMargins, layout);
    EXPECT_EQ(layout.columns[0].right, 300 + (4259 - 60) / 4);
    EXPECT_EQ(layout.columns[3].right, 4559);
}

TEST(PrintLayout, ABodyTooNarrowForTheGapsKeepsEveryColumnUpright) {
    PrintLayout layout;
    ASSERT_EQ(ComputePrintLayout({650, 6600, 600, 600}, {90, 10, 20}, kDefaultMargins, layout),
              LayoutCheck::Ok); // body 300 to 350
    for (const PixelRect& column : layout.columns) {
        EXPECT_LE(column.left, column.right);
        EXPECT_LE(column.right, 350);
    }
    // The shared width is the body less the gaps, in four: 0 here, and 1
    // for a body of 64 pixels.
    for (int32_t width : {50, 64}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(ComputePrintLayout({600 + width, 6600, 600, 600}, {90, 10, 20}, kDefaultMargins,
                                     layout),
                  LayoutCheck::Ok);
        const int32_t shared = width == 64 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(layout.columns[i].right - layout.columns[i].left, shared) << i;
    }
}

TEST(PrintLayout, RefusesAFontWithoutHeightOrABodyWithoutALine) {
    struct Case {
        PageMetrics page;
        FontMetrics font;
        PageSetup margins;
        LayoutCheck check;
        int32_t lines;
    } cases[] = {
        {kLetter600, {0, 0, 20}, kDefaultMargins, LayoutCheck::NoLineHeight, 0},
        {kLetter600, {-5, 0, 20}, kDefaultMargins, LayoutCheck::NoLineHeight, 0},
        // The margins take 3000 and 3501 of the 6600 pixels: 99 left, less than
        // a line; 3000 and 3499 leave room for one.
        {kLetter600, {90, 10, 20}, Margins(500, 5000, 500, 5835), LayoutCheck::NoRoomForLine, 0},
        {kLetter600, {90, 10, 20}, Margins(500, 5000, 500, 5833), LayoutCheck::Ok, 1},
        {kLetter600, {90, 10, 20}, Margins(4000, 750, 4000, 750), LayoutCheck::NoRoomForLine, 0},
        {kLetter600, {90, 10, 20}, Margins(500, 20000, 500, 0), LayoutCheck::NoRoomForLine, 0},
        {{4800, 6600, 2400, 2400},
         {90, 10, 20},
         Margins(0, INT32_MAX, 0, INT32_MAX),
         LayoutCheck::NoRoomForLine,
         0},
        {{0, 0, 0, 0}, {90, 10, 20}, kDefaultMargins, LayoutCheck::NoRoomForLine, 0},
        // Negative margins reach past the printable area, which is allowed.
        {kLetter600, {90, 10, 20}, Margins(-250, -250, -250, -250), LayoutCheck::Ok, 69},
        {{4800, 6600, 2400, 2400},
         {1, 0, 20},
         Margins(0, INT32_MIN, 0, INT32_MIN),
         LayoutCheck::Ok,
         INT32_MAX},
    };
    for (const Case& c : cases) {
        PrintLayout layout;
        EXPECT_EQ(ComputePrintLayout(c.page, c.font, c.margins, layout), c.check)
            << c.margins.topMargin << " " << c.margins.bottomMargin;
        EXPECT_EQ(layout.linesPerPage, c.lines) << c.margins.topMargin;
    }
}

TEST(PrintLayout, PageBreaksAfterEveryFullPage) {
    PrintLayout layout;
    ASSERT_EQ(ComputePrintLayout(kLetter600, {90, 10, 20}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    const uint32_t L = 57;
    EXPECT_EQ(PageCount(layout, 0), 0u);
    EXPECT_EQ(PageCount(layout, 1), 1u);
    EXPECT_EQ(PageCount(layout, L), 1u);
    EXPECT_EQ(PageCount(layout, L + 1), 2u);
    EXPECT_EQ(PageCount(layout, 1024), 18u);

    LinePlace last = PlaceOfAccount(layout, L - 1);
    LinePlace next = PlaceOfAccount(layout, L);
    EXPECT_EQ(last.page, 1u);
    EXPECT_EQ(last.line, L - 1);
    EXPECT_EQ(next.page, 2u);
    EXPECT_EQ(next.line, 0u);

    // The page's last line ends on the body's bottom edge.
    PixelRect columns[kPrintColumns];
    ColumnsOnLine(layout, last.line, columns);
    ExpectRect(columns[3], 3240, 6050, 4500, 6150);
    ColumnsOnLine(layout, next.line, columns);
    ExpectRect(columns[0], 300, 450, 1260, 550);
}

TEST(PrintLayout, DegenerateFontsAndPagesGiveNoLinesRatherThanOne) {
    PrintLayout layout;
    // Margins that meet: no body, even for a line one pixel high.
    EXPECT_EQ(ComputePrintLayout(kLetter600, FontMetrics{1, 0, 10}, Margins(4000, 3300, 4000, 3300),
                                 layout),
              LayoutCheck::NoRoomForLine);
    EXPECT_EQ(layout.linesPerPage, 0);
    // A font without an average width gives none, not a guessed one.
    EXPECT_EQ(ComputePrintLayout(kLetter600, FontMetrics{100, 0, 0}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    EXPECT_EQ(layout.charWidth, 0);
    EXPECT_EQ(ComputePrintLayout(kLetter600, FontMetrics{100, 0, 1}, kDefaultMargins, layout),
              LayoutCheck::Ok);
    EXPECT_EQ(layout.charWidth, 1);
}
