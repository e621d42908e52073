#include "app/commands.h"

#include "app/menu_update.h"
#include "app/splash.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/file_commands.h"
#include "options/options_sheet.h"
#include "print/print_document.h"
#include "print/printer_dialogs.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_io.h"
#include "win/window_services.h"

namespace {

struct Command {
    HWND window;
    WPARAM word; // the list's notification code in the high word
    AccountDocument& document;
    AppSettings& settings;
};

// Each handler hands one command to the operation that carries it out.
int Close(const Command& c) {
    return CloseDocument(c.window, c.document);
}
int Save(const Command& c) {
    return SaveDocument(c.window, c.document);
}
int Print(const Command& c) {
    return PrintDocument(c.window, c.document, c.settings, LivePrinterFont);
}
int PrinterSetupCommand(const Command& c) {
    return PrinterSetup(c.window);
}
int PrinterFontCommand(const Command& c) {
    return ChoosePrinterFont(c.window, LivePrinterFont) && SaveSettings(c.settings);
}
int PageSetup(const Command& c) {
    return ShowOptions(c.window, c.document, c.settings, kPrintingPage);
}
int Options(const Command& c) {
    return ShowOptions(c.window, c.document, c.settings, kGeneralPage);
}
int Setup(const Command& c) {
    return ShowOptions(c.window, c.document, c.settings, kExplorerPage);
}
int Exit(const Command& c) {
    return RequestExit(c.window);
}
int Minimize(const Command& c) {
    return MinimizeMainWindow(c.window);
}
int TopMost(const Command& c) {
    return ToggleTopMost(c.window, c.settings);
}
int About(const Command&) {
    return ShowSplash();
}

struct CommandRoute {
    unsigned command;
    int (*handler)(const Command&);
};

// One row per command; the menu state already keeps unusable commands from
// arriving, so no row checks anything. Commands whose operations are not in
// the program yet have no row and fall through to DefWindowProcA:
// 101 NewDocument, 102 OpenDocument, 103 ShowFileProperties, 111
// SaveDocumentAs, 130 ChangeFilePassword, 211 CopyPassword, 213
// DeleteAccount, 222 EditSelectedAccount, 223 AddAccount, 280
// ToggleReadOnly, 308 VisitAccountUrl, 501-503
// SortAccounts 1-3, 901-903 UserHelp, 997 VisitWebSite, 5001 AccountSelChange.
const CommandRoute kRoutes[] = {
    {IDM_CLOSE, Close},
    {IDM_SAVE, Save},
    {IDM_PAGE_SETUP, PageSetup},
    {IDM_PRINT, Print},
    {IDM_PRINTER_SETUP, PrinterSetupCommand},
    {IDM_PRINTER_FONT, PrinterFontCommand},
    {IDM_OPTIONS, Options},
    {IDM_SETUP, Setup},
    {IDM_EXIT, Exit},
    {IDM_MINIMIZE, Minimize},
    {IDM_TOP_MOST, TopMost},
    {IDM_ABOUT, About},
};

const CommandRoute* FindRoute(unsigned command) {
    for (const CommandRoute& route : kRoutes) {
        if (route.command == command)
            return &route;
    }
    return nullptr;
}

} // namespace

void DoCommand(HWND window, WPARAM commandWord, HWND control, AccountDocument& document,
               AppSettings& settings) {
    if (const CommandRoute* route = FindRoute(LOWORD(commandWord)))
        route->handler(Command{window, commandWord, document, settings});
    else
        DefWindowProcA(window, WM_COMMAND, commandWord, reinterpret_cast<LPARAM>(control));
    // Exit may have destroyed the window.
    if (IsWindow(window))
        UpdateMenus(window, document, settings);
}

int RequestExit(HWND window) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

int MinimizeMainWindow(HWND window) {
    ShowWindow(window, SW_MINIMIZE);
    return 1;
}

int ToggleTopMost(HWND window, AppSettings& settings) {
    settings.TopMost ^= 1;
    SetTopMost(window, settings.TopMost);
    return 1;
}
