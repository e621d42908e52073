/*
 * Carries one print job from the print dialog to EndDoc. PrintDocument obtains the printer's
 * device context, CreatePrintLayout fills a PrintJob with the font, faces, regional settings and
 * page geometry, and PrintAccounts then walks the records, opening and closing pages as the line
 * numbers wrap. The page routines share that PrintJob, so it must be complete before the first
 * page begins. A step that fails shows its error box and hands back zero, which its callers pass
 * upward.
 */
#include "print/print_document.h"

#include "document/account_document.h"
#include "print/header_macros.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/printer_font.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/shell_events.h"
#include "ui/strings.h"
#include "win/app_values.h"
#include "win/utf8_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// The context returned by the print dialog belongs to the caller and is freed with DeleteDC, not
// ReleaseDC. unique_ptr skips the call for a null handle.
struct DeletePrinterDC {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using PrinterDC = std::unique_ptr<std::remove_pointer_t<HDC>, DeletePrinterDC>;

// Callers evaluate this among the arguments of ErrorBox, so the code is read before the box makes
// system calls that could replace it.
int LastError() {
    return static_cast<int>(GetLastError());
}

RECT ToRect(const PixelRect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// Fixed-width fields are drawn up to their terminator or their end, so a
// damaged record never reads past its field. They hold UTF-8; GDI's A calls
// would read them in the system's code page whatever the manifest says.
void DrawInFace(HDC dc, PrinterFaces& faces, const std::wstring& text, RECT& rect, UINT format) {
    // The face is chosen for each text, so one cell may use a fallback while its neighbour keeps
    // the job's font.
    Selection selected(dc, faces.FaceFor(text));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// Size is deduced from the record's array, so the strnlen bound follows the field's declaration; a
// plain pointer does not compile here.
template <size_t Size>
void DrawField(HDC dc, PrinterFaces& faces, const char (&field)[Size], const PixelRect& column,
               UINT ellipsis) {
    RECT rect = ToRect(column);
    std::wstring text = WideFromUtf8(field, strnlen(field, Size));
    // DT_NOPREFIX prints an "&" in a name or password as it is, instead of underlining the next
    // character.
    DrawInFace(dc, faces, text, rect, DT_SINGLELINE | DT_NOPREFIX | ellipsis);
}

// Header and footer keep prefix processing: "&&" is how a user prints "&".
void DrawPageLine(HDC dc, PrinterFaces& faces, const AccountDocument& document, int pageNumber,
                  const char* text, const PixelRect& band, int centred,
                  const RegionalSettings& regional) {
    // The clock is read for each header or footer, so a long job can show different times on its
    // pages.
    std::time_t clock = std::time(nullptr);
    // Stays all zero if localtime returns null, so the macros still get a readable structure.
    std::tm now{};
    if (const std::tm* local = std::localtime(&clock))
        now = *local;
    char line[kExpandedLineSize];
    ExpandMacros(line, sizeof line, text, document.fileName, pageNumber, now, regional);
    // The header's text, the path and the dates all come from A calls, in
    // the code page in force.
    AnsiTextAsUtf8 utf8(line);
    std::wstring wide = WideFromUtf8(utf8.c_str());
    RECT rect = ToRect(band);
    DrawInFace(dc, faces, wide, rect, DT_SINGLELINE | (centred ? DT_CENTER : DT_LEFT));
}

// "MS Sans Serif" is a screen face of bitmaps, which no printer draws: the
// printer gets its outline twin, of the same widths, which a system (or a
// Wine prefix) may point at a face it prints quickly.
void AskForPrintableFace(LOGFONTA& font) {
    static const char bitmapFace[] = "MS Sans Serif";
    static const char outlineTwin[] = "Microsoft Sans Serif";
    // The match is exact and case-sensitive, and other faces pass unchanged. The longer name, 20
    // characters and a terminator, fits the 32 bytes of lfFaceName.
    if (std::strcmp(font.lfFaceName, bitmapFace) == 0)
        snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", outlineTwin);
}

} // namespace

// Forwards to the overload taking a resolution: 10 points at 600 pixels per inch give 600 * 10 /
// 72 = 83.
int32_t PointsToPixels(HDC dc, int32_t points) {
    return PointsToPixels(GetDeviceCaps(dc, LOGPIXELSY), points);
}

int CreatePrintLayout(HWND mainWindow, HDC printer, const AccountDocument& document,
                      const PageSetup& setup, const PrinterFont& font, PrintJob& job) {
    PageMetrics page = {GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES),
                        GetDeviceCaps(printer, LOGPIXELSX), GetDeviceCaps(printer, LOGPIXELSY)};
    // The stored record keeps its size in points; the job asks for pixels.
    LOGFONTA logFont = font.logFont;
    // A negative height asks for character height rather than cell height: a stored 10 at 600
    // pixels per inch becomes -83.
    logFont.lfHeight = LogicalFontHeight(page.logPixelsY, font.logFont.lfHeight);
    // Zero lets the font mapper choose the width that suits the new height; a stored width would
    // distort the face.
    logFont.lfWidth = 0;
    AskForPrintableFace(logFont);
    job.font.reset(CreateFontIndirectA(&logFont));
    if (!job.font)
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrinterFontFailed, document.fileName,
                        font.logFont.lfFaceName, LastError());
    TEXTMETRICA metrics = {};
    {
        // GetTextMetricsA describes the font selected in the context, so the job's font must be in
        // place. If the call fails, the zeroed metrics lead to NoLineHeight below.
        Selection selected(printer, job.font.get());
        GetTextMetricsA(printer, &metrics);
    }
    LOGFONTW like = {};
    // Reads the font back as a wide record, from which PrinterFaces makes fallbacks of the same
    // height and weight.
    GetObjectW(job.font.get(), sizeof like, &like);
    job.faces = std::make_unique<PrinterFaces>(printer, job.font.get(), like);
    FontMetrics fontMetrics = {metrics.tmHeight, metrics.tmExternalLeading, metrics.tmAveCharWidth};
    ReadRegionalSettings(job.regional);
    switch (ComputePrintLayout(page, fontMetrics, setup, job.layout)) {
    case LayoutCheck::Ok: return 1;
    case LayoutCheck::NoLineHeight:
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrinterFontFailed, document.fileName,
                        font.logFont.lfFaceName, LastError());
    case LayoutCheck::NoRoomForLine: break;
    }
    // The height reported to the user; margins that cross, such as a top of 3000 and a bottom of
    // 2900, count as 0 rather than -100.
    int body = job.layout.body.bottom > job.layout.body.top
                   ? job.layout.body.bottom - job.layout.body.top
                   : 0;
    return ErrorBox(mainWindow, IDS_PRODUCT, IDS_PRINT_NO_ROOM, document.fileName, body,
                    static_cast<int>(job.layout.lineHeight));
}

int StartPrintPage(HDC printer, HWND mainWindow, const AccountDocument& document, int pageNumber,
                   const PageSetup& setup, PrintJob& job) {
    // Must precede the header, whose output belongs to the page begun here.
    if (StartPage(printer) <= 0)
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrintPageStartFailed, document.fileName,
                        pageNumber, LastError());
    if (setup.showHeader)
        DrawPageLine(printer, *job.faces, document, pageNumber, setup.header, job.layout.headerBand,
                     setup.centerHeader, job.regional);
    return 1;
}

int EndPrintPage(HDC printer, HWND mainWindow, const AccountDocument& document, int pageNumber,
                 const PageSetup& setup, PrintJob& job) {
    // The footer has to be drawn before EndPage, which closes the page to further output.
    if (setup.showFooter)
        DrawPageLine(printer, *job.faces, document, pageNumber, setup.footer, job.layout.footerBand,
                     setup.centerFooter, job.regional);
    if (EndPage(printer) <= 0)
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrintPageEndFailed, document.fileName,
                        pageNumber, LastError());
    return 1;
}

int PrintAccounts(HDC printer, HWND mainWindow, const AccountDocument& document,
                  const PageSetup& setup, PrintJob& job) {
    SetBkMode(printer, OPAQUE);
    SetBkColor(printer, RGB(255, 255, 255));
    SetTextColor(printer, RGB(0, 0, 0));
    Selection selected(printer, job.font.get());
    // A record count above kMaxRecords is cut, so the loop stays within that limit.
    uint32_t count = document.recordCount < kMaxRecords ? document.recordCount : kMaxRecords;
    int page = 0;
    for (uint32_t i = 0; i < count; ++i) {
        LinePlace place = PlaceOfAccount(job.layout, i);
        if (place.line == 0) {
            if (page > 0 && !EndPrintPage(printer, mainWindow, document, page, setup, job))
                return 0;
            page = static_cast<int>(place.page);
            if (!StartPrintPage(printer, mainWindow, document, page, setup, job))
                return 0;
        }
        PixelRect columns[kPrintColumns];
        ColumnsOnLine(job.layout, place.line, columns);
        const AccountRecord& record = document.records[i];
        DrawField(printer, *job.faces, record.accountName, columns[0], DT_END_ELLIPSIS);
        DrawField(printer, *job.faces, record.loginName, columns[1], DT_END_ELLIPSIS);
        DrawField(printer, *job.faces, record.password, columns[2], DT_END_ELLIPSIS);
        // A web site is shortened in the middle, keeping its start and end visible, while the
        // other columns lose their end.
        DrawField(printer, *job.faces, record.webSite, columns[3], DT_PATH_ELLIPSIS);
    }
    // No page was begun for an empty list, so none is ended.
    if (page > 0 && !EndPrintPage(printer, mainWindow, document, page, setup, job))
        return 0;
    return 1;
}

int PrintDocument(HWND mainWindow, const AccountDocument& document, const AppSettings& settings,
                  const PrinterFont& font) {
    if (document.recordCount == 0)
        return ErrorBox(mainWindow, IDS_PRODUCT, IDS_PRINT_EMPTY, document.fileName);

    CloseSplash();
    // The printer chosen earlier, here or in Printer Setup, stays in the record.
    PRINTDLGA& dialog = App.printer;
    // Only the fields set here are refreshed; hDevMode and hDevNames, which carry the printer
    // choice, are left as they were.
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.hDC = nullptr;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION;
    // No page range is offered: the whole list is printed.
    const WORD noPage = 0xFFFF;
    dialog.nFromPage = noPage;
    dialog.nToPage = noPage;
    dialog.nCopies = 1;
    if (!PrintDlgA(&dialog))
        return 0;
    // Ownership moves to the local holder, and the shared record's copy is cleared so that it does
    // not keep a handle deleted on return.
    PrinterDC printer(dialog.hDC);
    dialog.hDC = nullptr;
    // Repaints what the dialog covered now, because printing starts before control returns to the
    // message loop.
    UpdateWindow(mainWindow);
    if (!printer)
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrintJobStartFailed, document.fileName,
                        LastError());

    char jobName[kFormatBufferSize];
    FormatString(jobName, IDS_PRINT_JOB, document.fileName);

    const PageSetup& setup = settings.pageSetup;
    // Declared after the printer, so its fonts and faces are destroyed before the context they
    // were made for.
    PrintJob job;
    if (!CreatePrintLayout(mainWindow, printer.get(), document, setup, font, job))
        return 0;

    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = jobName;
    if (StartDocA(printer.get(), &info) <= 0)
        return ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrintJobStartFailed, document.fileName,
                        LastError());
    int result = 1;
    // A count of zero is taken as one. Whole lists are repeated, so 3 copies of a two-page list
    // come out as pages 1, 2, 1, 2, 1, 2.
    unsigned copies = dialog.nCopies > 0 ? dialog.nCopies : 1;
    for (unsigned copy = 0; copy < copies && result; ++copy)
        result = PrintAccounts(printer.get(), mainWindow, document, setup, job);
    // Runs even after a failed copy, since the started job must be closed; a successful EndDoc
    // leaves the earlier failure in result.
    if (EndDoc(printer.get()) <= 0)
        result = ErrorBox(mainWindow, IDS_PRODUCT, kMsgPrintJobEndFailed, document.fileName,
                          LastError());
    return result;
}
