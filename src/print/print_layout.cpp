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
    const PixelRect& body = layout.Body;
    int64_t left = body.Left;
    int64_t right = body.Right;
    int64_t top = body.Top;
    int64_t bottom = top + layout.LineHeight;
    int64_t w = layout.CharWidth;
    int64_t column[kPrintColumns] = {kColumnChars * w, kColumnChars * w, kColumnChars * w, 0};
    if (left + 3 * kColumnChars * w + kGapsWidth + kWebSiteRoomChars * w > right) {
        int64_t shared = (right - left - kGapsWidth) / kSharedColumns;
        column[0] = column[1] = column[2] = shared > 0 ? shared : 0;
    }
    int64_t x = left;
    for (int i = 0; i < kWebSiteColumn; ++i) {
        layout.Columns[i] = Rect(x, top, x + column[i], bottom);
        x += column[i] + kColumnGap;
    }
    layout.Columns[kWebSiteColumn] = Rect(x < right ? x : right, top, right, bottom);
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
    int64_t lineHeight = static_cast<int64_t>(font.Height) + font.ExternalLeading;
    layout.LineHeight = Clamp32(lineHeight);
    layout.CharWidth = font.AveCharWidth > 0 ? font.AveCharWidth : 0;
    if (layout.LineHeight <= 0)
        return LayoutCheck::NoLineHeight;

    int64_t top = MarginToPixels(setup.TopMargin, page.LogPixelsY);
    int64_t bottom =
        page.VertRes - static_cast<int64_t>(MarginToPixels(setup.BottomMargin, page.LogPixelsY));
    int64_t left = MarginToPixels(setup.LeftMargin, page.LogPixelsX);
    int64_t right =
        page.HorzRes - static_cast<int64_t>(MarginToPixels(setup.RightMargin, page.LogPixelsX));
    layout.Body = Rect(left, top, right, bottom);
    layout.HeaderBand = Rect(left, 0, right, layout.LineHeight);
    layout.FooterBand =
        Rect(left, static_cast<int64_t>(page.VertRes) - layout.LineHeight, right, page.VertRes);

    int64_t height = layout.Body.Bottom > layout.Body.Top && layout.Body.Right > layout.Body.Left
                         ? static_cast<int64_t>(layout.Body.Bottom) - layout.Body.Top
                         : 0;
    layout.LinesPerPage = Clamp32(height / layout.LineHeight);
    PlaceColumns(layout);
    return layout.LinesPerPage > 0 ? LayoutCheck::Ok : LayoutCheck::NoRoomForLine;
}

LinePlace PlaceOfAccount(const PrintLayout& layout, uint32_t index) {
    uint32_t lines = layout.LinesPerPage > 0 ? static_cast<uint32_t>(layout.LinesPerPage) : 1;
    return {index / lines + 1, index % lines};
}

uint32_t PageCount(const PrintLayout& layout, uint32_t recordCount) {
    if (recordCount == 0)
        return 0;
    return PlaceOfAccount(layout, recordCount - 1).Page;
}

void ColumnsOnLine(const PrintLayout& layout, uint32_t line, PixelRect columns[kPrintColumns]) {
    int64_t down = static_cast<int64_t>(line) * layout.LineHeight;
    for (int i = 0; i < kPrintColumns; ++i) {
        const PixelRect& first = layout.Columns[i];
        columns[i] = Rect(first.Left, first.Top + down, first.Right, first.Bottom + down);
    }
}
