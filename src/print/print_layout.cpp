#include "print/print_layout.h"

#include <cstdint>

namespace {
// Margins and resolutions come from the user and the driver unchecked; the
// arithmetic runs in 64 bits and the results are held inside 32 bits.
int32_t Clamp32(int64_t value) {
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

PixelRect Rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

// Column widths in average characters and the gaps between columns in
// pixels.
constexpr int64_t kColumnChars = 48;
constexpr int64_t kWebSiteRoomChars = 24; // what the web site needs beside three full columns
constexpr int64_t kColumnGap = 20;
constexpr int64_t kGapsWidth = 3 * kColumnGap;
constexpr int kSharedColumns = 4; // the width three narrowed columns share with the web site
constexpr int64_t kPointsPerInch = 72;
constexpr int64_t kMarginUnitsPerInch = 1000; // margins are stored in thousandths of an inch

// The column edges on the body's first line. Four columns of 48 average
// characters do not fit a Letter or A4 body at ordinary sizes and would push
// the passwords and web sites off the page; then the first three columns
// share the width equally with the web site, which keeps the rest.
void PlaceColumns(PrintLayout& layout) {
    const PixelRect& body = layout.body;
    int64_t left = body.left;
    int64_t right = body.right;
    int64_t top = body.top;
    int64_t bottom = top + layout.lineHeight;
    int64_t w = layout.charWidth;
    int64_t column[kPrintColumns] = {kColumnChars * w, kColumnChars * w, kColumnChars * w, 0};
    if (left + 3 * kColumnChars * w + kGapsWidth + kWebSiteRoomChars * w > right) {
        int64_t shared = (right - left - kGapsWidth) / kSharedColumns;
        column[0] = column[1] = column[2] = shared > 0 ? shared : 0;
    }
    int64_t x = left;
    for (int i = 0; i < kWebSiteColumn; ++i) {
        layout.columns[i] = Rect(x, top, x + column[i], bottom);
        x += column[i] + kColumnGap;
    }
    layout.columns[kWebSiteColumn] = Rect(x < right ? x : right, top, right, bottom);
}
} // namespace

int32_t PointsToPixels(int logPixelsY, int32_t points) {
    return Clamp32(static_cast<int64_t>(logPixelsY) * points / kPointsPerInch);
}

int32_t LogicalFontHeight(int logPixelsY, int32_t storedHeight) {
    int64_t points = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
    return Clamp32(-(static_cast<int64_t>(logPixelsY) * points / kPointsPerInch));
}

int32_t MarginToPixels(int32_t margin, int pixelsPerInch) {
    return Clamp32(static_cast<int64_t>(margin) * pixelsPerInch / kMarginUnitsPerInch);
}

LayoutCheck ComputePrintLayout(const PageMetrics& page, const FontMetrics& font,
                               const PageSetup& setup, PrintLayout& layout) {
    layout = PrintLayout{};
    int64_t lineHeight = static_cast<int64_t>(font.height) + font.externalLeading;
    layout.lineHeight = Clamp32(lineHeight);
    layout.charWidth = font.aveCharWidth > 0 ? font.aveCharWidth : 0;
    if (layout.lineHeight <= 0)
        return LayoutCheck::NoLineHeight;

    int64_t top = MarginToPixels(setup.topMargin, page.logPixelsY);
    int64_t bottom =
        page.vertRes - static_cast<int64_t>(MarginToPixels(setup.bottomMargin, page.logPixelsY));
    int64_t left = MarginToPixels(setup.leftMargin, page.logPixelsX);
    int64_t right =
        page.horzRes - static_cast<int64_t>(MarginToPixels(setup.rightMargin, page.logPixelsX));
    layout.body = Rect(left, top, right, bottom);
    layout.headerBand = Rect(left, 0, right, layout.lineHeight);
    layout.footerBand =
        Rect(left, static_cast<int64_t>(page.vertRes) - layout.lineHeight, right, page.vertRes);

    int64_t height = layout.body.bottom > layout.body.top && layout.body.right > layout.body.left
                         ? static_cast<int64_t>(layout.body.bottom) - layout.body.top
                         : 0;
    layout.linesPerPage = Clamp32(height / layout.lineHeight);
    PlaceColumns(layout);
    return layout.linesPerPage > 0 ? LayoutCheck::Ok : LayoutCheck::NoRoomForLine;
}

LinePlace PlaceOfAccount(const PrintLayout& layout, uint32_t index) {
    uint32_t lines = layout.linesPerPage > 0 ? static_cast<uint32_t>(layout.linesPerPage) : 1;
    return {index / lines + 1, index % lines};
}

uint32_t PageCount(const PrintLayout& layout, uint32_t recordCount) {
    if (recordCount == 0)
        return 0;
    return PlaceOfAccount(layout, recordCount - 1).page;
}

void ColumnsOnLine(const PrintLayout& layout, uint32_t line, PixelRect columns[kPrintColumns]) {
    int64_t down = static_cast<int64_t>(line) * layout.lineHeight;
    for (int i = 0; i < kPrintColumns; ++i) {
        const PixelRect& first = layout.columns[i];
        columns[i] = Rect(first.left, first.top + down, first.right, first.bottom + down);
    }
}
