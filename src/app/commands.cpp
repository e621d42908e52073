#include "app/commands.h"

#include "accounts/account_commands.h"
#include "accounts/account_list.h"
#include "app/menu_update.h"
#include "app/splash.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/file_commands.h"
#include "document/file_properties.h"
#include "options/options_sheet.h"
#include "options/web_site.h"
#include "print/print_document.h"
#include "print/printer_dialogs.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_io.h"
#include "ui/help_topic.h"
#include "win/window_services.h"

namespace {

struct Command {
    HWND window;
    WPARAM word; // the list's notification code in the high word
    AccountDocument& document;
    DocumentKey& key;
    SettingsRecord& settings;
};

// Each handler hands one command to the operation that carries it out.
int New(const Command& c) {
    return NewDocument(c.window, c.document, c.key, c.settings.options, c.settings.dialogPositions);
}
int Open(const Command& c) {
    return OpenDocument(c.window, c.document, c.key, c.settings.options,
                        c.settings.dialogPositions);
}
int Properties(const Command& c) {
    return ShowFileProperties(c.window, c.document, c.settings.dialogPositions.PropertyDialog);
}
int Close(const Command& c) {
    return CloseDocument(c.window, c.document, c.key, c.settings.dialogPositions);
}
int Save(const Command& c) {
    return SaveDocument(c.window, c.document, c.key, c.settings.dialogPositions);
}
int SaveAs(const Command& c) {
    return SaveDocumentAs(c.window, c.document, c.key, c.settings.dialogPositions);
}
int FilePassword(const Command& c) {
    return ChangeFilePassword(c.window, c.document, c.key, c.settings.dialogPositions);
}
int ReadOnly(const Command& c) {
    return ToggleReadOnly(c.window, c.document, c.key, c.settings.dialogPositions);
}
int Print(const Command& c) {
    return PrintDocument(c.window, c.document, c.settings.options, c.settings.printerFont);
}
int PrinterSetupCommand(const Command& c) {
    return PrinterSetup(c.window);
}
int PrinterFontCommand(const Command& c) {
    return ChoosePrinterFont(c.window, c.settings.printerFont) && SaveSettings(c.settings);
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
    return ToggleTopMost(c.window, c.settings.options);
}
int About(const Command&) {
    return ShowSplash();
}
int Copy(const Command& c) {
    return CopyPassword(c.window, c.document);
}
int Delete(const Command& c) {
    return DeleteAccount(c.window, c.document);
}
int Edit(const Command& c) {
    return EditSelectedAccount(c.window, c.document, c.settings.options);
}
int Add(const Command& c) {
    return AddAccount(c.window, c.document, c.settings.options);
}
int Visit(const Command& c) {
    return VisitAccountUrl(c.window, c.document);
}
int SortByName(const Command& c) {
    return SortAccounts(c.window, c.document, kSortByAccountName);
}
int SortByLogin(const Command& c) {
    return SortAccounts(c.window, c.document, kSortByLoginName);
}
int SortByPassword(const Command& c) {
    return SortAccounts(c.window, c.document, kSortByPassword);
}
int ListChange(const Command& c) {
    return AccountSelChange(c.window, c.word, c.document, c.settings.options);
}
int HelpContents(const Command& c) {
    UserHelp(c.window, IDM_HELP_CONTENTS, nullptr);
    return 1;
}
int HelpSearch(const Command& c) {
    UserHelp(c.window, IDM_HELP_SEARCH, nullptr);
    return 1;
}
int HelpOnHelp(const Command& c) {
    UserHelp(c.window, IDM_HELP_ON_HELP, nullptr);
    return 1;
}
int WebSite(const Command& c) {
    return VisitWebSite(c.window);
}

struct CommandRoute {
    unsigned command;
    int (*handler)(const Command&);
};

// One row per command; the menu state already keeps unusable commands from
// arriving, so no row checks anything.
const CommandRoute kRoutes[] = {
    {IDM_NEW, New},
    {IDM_OPEN, Open},
    {IDM_PROPERTIES, Properties},
    {IDM_SAVE_AS, SaveAs},
    {IDM_FILE_PASSWORD, FilePassword},
    {IDM_READ_ONLY, ReadOnly},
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
    {IDM_HELP_CONTENTS, HelpContents},
    {IDM_HELP_SEARCH, HelpSearch},
    {IDM_HELP_ON_HELP, HelpOnHelp},
    {IDM_WEB_SITE, WebSite},
    {IDM_ABOUT, About},
    {IDM_COPY_PASSWORD, Copy},
    {IDM_DELETE_ACCOUNT, Delete},
    {IDM_EDIT_ACCOUNT, Edit},
    {IDM_ADD_ACCOUNT, Add},
    {IDM_VISIT_URL, Visit},
    {IDM_SORT_ACCOUNT, SortByName},
    {IDM_SORT_USER_NAME, SortByLogin},
    {IDM_SORT_PASSWORD, SortByPassword},
    {IDC_ACCOUNT_LIST, ListChange},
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
               DocumentKey& key, SettingsRecord& settings) {
    if (const CommandRoute* route = FindRoute(LOWORD(commandWord)))
        route->handler(Command{window, commandWord, document, key, settings});
    else
        DefWindowProcA(window, WM_COMMAND, commandWord, reinterpret_cast<LPARAM>(control));
    // Exit may have destroyed the window.
    if (IsWindow(window))
        UpdateMenus(window, document, settings.options);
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
