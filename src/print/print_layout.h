// The arithmetic of a printed account list: font size in device pixels, the
// body, header and footer areas, the four columns and the page breaks, from
// the plain numbers the printer reports. All lengths are device pixels.
#pragma once
#include "settings/app_settings.h"

#include <cstdint>

// HORZRES, VERTRES, LOGPIXELSX and LOGPIXELSY of the printer.
struct PageMetrics {
    int horzRes;
    int vertRes;
    int logPixelsX;
    int logPixelsY;
};

// The printer font's text metrics on the printer.
struct FontMetrics {
    int height;          // tmHeight
    int externalLeading; // tmExternalLeading
    int aveCharWidth;    // tmAveCharWidth
};

struct PixelRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

enum : int { kPrintColumns = 4 }; // account name, login name, password, web site
enum : int { kWebSiteColumn = kPrintColumns - 1 };

struct PrintLayout {
    int32_t lineHeight;
    int32_t charWidth;
    PixelRect body; // the printable area less the margins
    int32_t linesPerPage;
    PixelRect columns[kPrintColumns]; // on the first line of the body
    PixelRect headerBand;             // one line at the top of the printable area
    PixelRect footerBand;             // one line at its bottom
};

enum class LayoutCheck {
    Ok,
    NoLineHeight,  // the font has no height on this printer
    NoRoomForLine, // the margins leave less than one line of body
};

// (logPixelsY * points) / 72, rounded toward zero.
int32_t PointsToPixels(int logPixelsY, int32_t points);

// The logical-font height that asks for a stored size in points (its
// magnitude, so that both -10 and 10 mean 10 points) on a device.
int32_t LogicalFontHeight(int logPixelsY, int32_t storedHeight);

// A margin in thousandths of an inch at a resolution in pixels per inch,
// rounded toward zero.
int32_t MarginToPixels(int32_t margin, int pixelsPerInch);

// Fills layout from the printer's metrics, its font and the margins. Only an
// Ok layout may be printed with; the others hold no usable line.
LayoutCheck ComputePrintLayout(const PageMetrics& page, const FontMetrics& font,
                               const PageSetup& setup, PrintLayout& layout);

// Accounts are printed in table order, linesPerPage to a page.
struct LinePlace {
    uint32_t page; // from 1
    uint32_t line; // from 0, on that page
};
LinePlace PlaceOfAccount(const PrintLayout& layout, uint32_t index);

// Pages a list of recordCount accounts fills; 0 for an empty list.
uint32_t PageCount(const PrintLayout& layout, uint32_t recordCount);

// The four column rectangles of a line of the body.
void ColumnsOnLine(const PrintLayout& layout, uint32_t line, PixelRect columns[kPrintColumns]);
