#include "options/options_sheet.h"
#include "print/printing_page.h"

#include "document/account_document.h"
#include "options/sheet_pages.h"
#include "options/shortcuts.h"
#include "ui/shell_events.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"

namespace {

enum : int { kPageCount = 5 };

// Runs the sheet on the working copy; true for OK. A sheet that cannot be
// built or shown counts as cancelled, so that nothing is carried out that
// the user never confirmed (the setup start's pending Start-menu request).
bool RunSheet(HWND owner, int startPage, AppSettings& working) {
    PROPSHEETPAGEA pages[kPageCount] = {};
    pages[0].dwSize = sizeof pages[0];
    pages[0].dwFlags = PSP_HASHELP;
    pages[0].hInstance = App.instance;
    pages[0].pszTemplate = MAKEINTRESOURCEA(IDD_GENERAL_PAGE);
    pages[0].pfnDlgProc = PageProc<kGeneralPageBehaviour>;
    pages[0].lParam = reinterpret_cast<LPARAM>(&working);
    TemplateBlock printing;
    if (!FillPrintingPage(pages[1], printing, working.pageSetup))
        return false;
    TemplateBlock setup = BuildSetupPage();
    if (!setup)
        return false;
    pages[2] = IndirectPage(setup, PageProc<kSetupPageBehaviour>, &working.shortcutRequests);
    TemplateBlock version = BuildVersionPage();
    if (!version)
        return false;
    pages[3] = IndirectPage(version, PageProc<kVersionPageBehaviour>, &working.optionsSheet);
    TemplateBlock security = BuildSecurityPage();
    if (!security)
        return false;
    pages[4] = IndirectPage(security, PageProc<kSecurityPageBehaviour>, &working);

    PROPSHEETHEADERA sheet = {};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    sheet.hwndParent = owner;
    sheet.hInstance = App.instance;
    sheet.pszCaption = " Cofferly Options";
    sheet.nPages = kPageCount;
    sheet.nStartPage = startPage >= 0 && startPage < kPageCount ? startPage : 0;
    sheet.ppsp = pages;
    return PropertySheetA(&sheet) > 0;
}

// Without an owner (the setup start) there is no window and no tray icon
// yet: the main window sets them up from the settings when it is created.
void FollowOwner(HWND owner, bool trayChanged, int taskTray) {
    if (!owner)
        return;
    if (trayChanged)
        FollowTrayOption(owner, taskTray);
    InvalidateRect(owner, nullptr, FALSE);
}

} // namespace

int ShowOptions(HWND owner, AccountDocument& document, SettingsRecord& record, int startPage) {
    AppSettings& settings = record.options;
    AppSettings working = settings;
    working.shortcutRequests.sheetPosition = &working.optionsSheet;
    working.pageSetup.sheetPosition = &working.optionsSheet;
    CloseSplash();
    if (!RunSheet(owner, startPage, working))
        return 0;

    bool trayChanged = settings.taskTray != working.taskTray;
    settings = working;
    // The copy's place references would outlive the copy.
    settings.shortcutRequests.sheetPosition = &settings.optionsSheet;
    settings.pageSetup.sheetPosition = &settings.optionsSheet;
    FollowOwner(owner, trayChanged, settings.taskTray);
    SetBeepSwitch(settings.sounds);
    document.autoSave = settings.autoSave;
    document.strongProtection = settings.strongProtection;
    ApplyShortcutRequests(owner, settings.shortcutRequests);
    SaveSettings(record);
    return 1;
}
