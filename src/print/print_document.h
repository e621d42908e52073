// Printing the open document's account list: one job per Print command, every
// copy in it, on the printer the user picks in the platform's print dialog.
#pragma once
#include <windows.h>

#include <memory>

#include "print/print_layout.h"
#include "print/printer_faces.h"
#include "print/regional_profile.h"
#include "win/handles.h"

struct AccountDocument;
struct AppSettings;
struct PrinterFont;

// What the page routines of one job share: the layout, the regional settings
// of its dates and times, and the printer font with the faces of texts it
// lacks, deleted with the record.
struct PrintJob {
    PrintLayout layout;
    RegionalSettings regional;
    GdiObject<HFONT> font;
    std::unique_ptr<PrinterFaces> faces;
};

// Asks for the printer and the copies, then prints the list with the margins,
// header and footer of settings.pageSetup in font. Returns 1 when printed, 0
// when the user cancelled or a step failed (after its error box). An empty
// document is not sent to the printer; the user is told so instead.
int PrintDocument(HWND mainWindow, const AccountDocument& document, const AppSettings& settings,
                  const PrinterFont& font);

// (LOGPIXELSY * points) / 72 on the device, rounded toward zero.
int32_t PointsToPixels(HDC dc, int32_t points);

// Creates the job's font and layout. Margins that leave no room for a line
// are refused here, before the job starts. Returns 1, or 0 after an error box.
int CreatePrintLayout(HWND mainWindow, HDC printer, const AccountDocument& document,
                      const PageSetup& setup, const PrinterFont& font, PrintJob& job);

// One copy of the list; pages are numbered from 1. Returns 1, or 0 after an
// error box.
int PrintAccounts(HDC printer, HWND mainWindow, const AccountDocument& document,
                  const PageSetup& setup, PrintJob& job);

// Begins a page and prints its header / prints its footer and ends the page.
// Return 1, or 0 after an error box.
int StartPrintPage(HDC printer, HWND mainWindow, const AccountDocument& document, int pageNumber,
                   const PageSetup& setup, PrintJob& job);
int EndPrintPage(HDC printer, HWND mainWindow, const AccountDocument& document, int pageNumber,
                 const PageSetup& setup, PrintJob& job);
