// Times the Print command on 1024 accounts, from the command to the spooled
// job, against a minimal program that prints as many lines with TextOutA on
// the same printer - one call per line, and four (one per column) to show
// what the number of text calls costs - taking turns in one run:
//
//   print_bench [RUNS]
//   print_bench sample     prints one page of 30 accounts, for the README
//
// Both confirm the same print dialog through a thread timer, so the dialog
// costs both the same. Run by tools/bench-print.sh with a private queue.
#include "document/account_document.h"
#include "print/print_document.h"
#include "settings/app_settings.h"
#include "settings/printer_font.h"
#include "win/app_values.h"

#include "milliseconds.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void FillAccounts(AccountDocument& document) {
    std::strcpy(document.fileName, "C:\\Bench\\accounts.cfy");
    document.loaded = 1;
    document.recordCount = kMaxRecords;
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        AccountRecord& r = document.records[i];
        snprintf(r.accountName, sizeof r.accountName, "Account %04u at an example shop", i);
        snprintf(r.loginName, sizeof r.loginName, "user.%04u@example.org", i);
        snprintf(r.password, sizeof r.password, "pw-%08x-%04u", i * 2654435761u, i);
        snprintf(r.webSite, sizeof r.webSite, "https://www.example.org/accounts/%04u/login", i);
    }
}

void Defaults(AppSettings& settings, PrinterFont& font) {
    PageSetup& setup = settings.pageSetup;
    setup.topMargin = setup.bottomMargin = 750;
    setup.leftMargin = setup.rightMargin = 500;
    setup.showHeader = setup.centerHeader = setup.showFooter = setup.centerFooter = 1;
    std::strcpy(setup.header, "File: $F - $D - $T");
    std::strcpy(setup.footer, "- Page $P -");
    std::strcpy(font.logFont.lfFaceName, "MS Sans Serif");
    font.logFont.lfHeight = -10;
    font.logFont.lfWeight = 400;
    font.logFont.lfPitchAndFamily = 34;
}

BOOL CALLBACK ConfirmPrint(HWND window, LPARAM) {
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && IsWindowEnabled(window) && std::strcmp(caption, "Print") == 0)
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), ConfirmPrint, 0);
}

// The yardstick: the same dialog and the same font, then one TextOutA per
// account, or per column, at the same lines per page.
bool MinimalPrint(HWND owner, const AccountDocument& document, PRINTDLGA& dialog, int calls) {
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION;
    dialog.nFromPage = dialog.nToPage = 0xFFFF;
    dialog.nCopies = 1;
    if (!PrintDlgA(&dialog))
        return false;
    HDC dc = dialog.hDC;
    LOGFONTA logFont = {};
    std::strcpy(logFont.lfFaceName, "MS Sans Serif");
    logFont.lfHeight = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = CreateFontIndirectA(&logFont);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    int line = metrics.tmHeight + metrics.tmExternalLeading;
    int top = GetDeviceCaps(dc, LOGPIXELSY) * 3 / 4;
    int left = GetDeviceCaps(dc, LOGPIXELSX) / 2;
    int lines = (GetDeviceCaps(dc, VERTRES) - 2 * top) / line;
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "minimal";
    bool ok = StartDocA(dc, &info) > 0;
    for (uint32_t i = 0; ok && i < document.recordCount; ++i) {
        if (i % lines == 0) {
            if (i > 0)
                EndPage(dc);
            StartPage(dc);
        }
        const AccountRecord& r = document.records[i];
        const char* texts[] = {r.accountName, r.loginName, r.password, r.webSite};
        int y = top + static_cast<int>(i % lines) * line;
        for (int column = 0; column < calls; ++column)
            TextOutA(dc, left + column * 500, y, texts[column],
                     static_cast<int>(std::strlen(texts[column])));
    }
    if (ok) {
        EndPage(dc);
        EndDoc(dc);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    dialog.hDC = nullptr;
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "RESULT name median p95 max", for the table of tools/bench.sh.
void Report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    std::printf("RESULT %s %.3f %.3f %.3f\n", name, Median(values),
                values[std::min(n - 1, n * 95 / 100)], values.back());
}

void LetTheQueueSettle() {
    // The queue's filters run after each job; give them the machine back
    // before the next timing.
    Sleep(2000);
}

} // namespace

int main(int argc, char** argv) {
    bool sample = argc > 1 && std::strcmp(argv[1], "sample") == 0;
    int runs = argc > 1 && !sample ? std::atoi(argv[1]) : 7;
    if (runs < 1)
        runs = 1;
    static AccountDocument document;
    static AppSettings settings;
    static PrinterFont font;
    FillAccounts(document);
    Defaults(settings, font);
    HWND owner = CreateWindowExA(0, "STATIC", "print bench", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    SetTimer(nullptr, 0, 5, OnTimer);
    if (sample) {
        document.recordCount = 30;
        return PrintDocument(owner, document, settings, font) ? 0 : 1;
    }
    PRINTDLGA minimalDialog = {};
    std::vector<double> cofferly, minimal, minimal4;
    for (int run = 0; run <= runs; ++run) {
        double times[3];
        for (int program = 0; program < 3; ++program) {
            double start = Now();
            bool ok = program == 0
                          ? PrintDocument(owner, document, settings, font) != 0
                          : MinimalPrint(owner, document, minimalDialog, program == 1 ? 1 : 4);
            times[program] = Now() - start;
            if (!ok) {
                std::fprintf(stderr, "printing failed\n");
                return 1;
            }
            LetTheQueueSettle();
        }
        if (run == 0)
            continue; // warm-up
        cofferly.push_back(times[0]);
        minimal.push_back(times[1]);
        minimal4.push_back(times[2]);
        std::printf(
            "run %d: cofferly %.1f ms, minimal %.1f ms, minimal with 4 calls a line %.1f ms\n", run,
            times[0], times[1], times[2]);
    }
    double c = Median(cofferly);
    double m = Median(minimal);
    double m4 = Median(minimal4);
    std::printf("median: cofferly %.1f ms, minimal %.1f ms, minimal with 4 calls a line %.1f ms\n",
                c, m, m4);
    std::printf("ratio cofferly / minimal: %.3f (target at most 1.20: %s)\n", c / m,
                c / m <= 1.20 ? "met" : "NOT met");
    std::printf("ratio cofferly / minimal with 4 calls a line: %.3f\n", c / m4);
    Report("print", cofferly);
    Report("print_minimal", minimal);
    Report("print_minimal4", minimal4);
    DestroyWindow(owner);
    return 0;
}
