#include "app/commands.h"

#include "app/menu_update.h"
#include "app/splash.h"
#include "app/standins.h"
#include "app/window_services.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"

namespace {

using CommandHandler = int (*)(HWND window, WPARAM commandWord, AccountDocument& document,
                               AppSettings& settings);

struct CommandRoute {
    unsigned command;
    CommandHandler handler;
};

// One row per command; the menu state already keeps unusable commands from
// arriving, so no row checks anything. Commands whose operations are not in
// the program yet have no row and fall through to DefWindowProcA:
// 101 NewDocument, 102 OpenDocument, 103 ShowFileProperties, 111
// SaveDocumentAs, 120/133/134 ShowOptions on pages 1/0/2, 121 PrintDocument,
// 122 PrinterSetup, 130 ChangeFilePassword, 211 CopyPassword, 213
// DeleteAccount, 222 EditSelectedAccount, 223 AddAccount, 280 ToggleReadOnly,
// 308 VisitAccountUrl, 431 ChoosePrinterFont then SaveSettings, 501-503
// SortAccounts 1-3, 901-903 UserHelp, 997 VisitWebSite, 5001 AccountSelChange.
const CommandRoute kRoutes[] = {
    {IDM_CLOSE,
     [](HWND w, WPARAM, AccountDocument& d, AppSettings&) { return CloseDocument(w, d); }},
    {IDM_SAVE,
     [](HWND w, WPARAM, AccountDocument& d, AppSettings&) { return WriteDocument(w, d); }},
    {IDM_EXIT, [](HWND w, WPARAM, AccountDocument&, AppSettings&) { return RequestExit(w); }},
    {IDM_MINIMIZE,
     [](HWND w, WPARAM, AccountDocument&, AppSettings&) { return MinimizeMainWindow(w); }},
    {IDM_TOP_MOST,
     [](HWND w, WPARAM, AccountDocument&, AppSettings& s) { return ToggleTopMost(w, s); }},
    {IDM_ABOUT, [](HWND, WPARAM, AccountDocument&, AppSettings&) { return ShowSplash(); }},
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
        route->handler(window, commandWord, document, settings);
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
