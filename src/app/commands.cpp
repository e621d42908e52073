/*
 * Turns a WM_COMMAND of the main window into a call: DoCommand looks the command number up in
 * kRoutes, packs its arguments into a Command and runs the row's handler, which passes on what its
 * operation needs. While the document is locked, rows marked Use::Document open it again and the
 * command itself is dropped. Numbers without a row go to DefWindowProcA. Afterwards the menus are
 * refreshed from the state the command left behind.
 */
#include "app/commands.h"

#include "accounts/account_commands.h"
#include "accounts/account_list.h"
#include "app/document_lock.h"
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

// Gathers the arguments of one DoCommand call so that all handlers share one signature and fit in
// the table. The references lead to the caller's own records, so handlers change the live settings
// and document.
struct Command {
    HWND window;
    WPARAM word; // the list's notification code in the high word
    const AccountForm& form;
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
    // && skips SaveSettings when ChoosePrinterFont returns 0, so only a font that was really
    // chosen is written.
    return ChoosePrinterFont(c.window, c.settings.printerFont) && SaveSettings(c.settings);
}
// Page Setup, Options and Setup open the same options sheet and differ only in the page they pass.
int OptionsOn(const Command& c, int page) {
    if (!ShowOptions(c.window, c.document, c.settings, page))
        return 0;
    // The lock options may have changed, so the idle timer, the input hook and the session watch
    // are started or stopped to match. This also starts the idle time afresh; when ShowOptions
    // returns 0, all of it stays as it was.
    FollowLockOptions(c.window, c.settings.options);
    return 1;
}
int PageSetup(const Command& c) {
    return OptionsOn(c, kPrintingPage);
}
int Options(const Command& c) {
    return OptionsOn(c, kGeneralPage);
}
int Setup(const Command& c) {
    return OptionsOn(c, kExplorerPage);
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
    return CopyPassword(c.form, c.document, c.settings.options.ClipboardClear);
}
int Delete(const Command& c) {
    return DeleteAccount(c.form, c.document);
}
int Edit(const Command& c) {
    return EditSelectedAccount(c.form, c.document, c.settings.options);
}
int Add(const Command& c) {
    return AddAccount(c.form, c.document, c.settings.options);
}
int Visit(const Command& c) {
    return VisitAccountUrl(c.form, c.document, c.settings.options.ClipboardClear);
}
int SortByName(const Command& c) {
    return SortAccounts(c.form, c.document, kSortByAccountName);
}
int SortByLogin(const Command& c) {
    return SortAccounts(c.form, c.document, kSortByLoginName);
}
int SortByPassword(const Command& c) {
    return SortAccounts(c.form, c.document, kSortByPassword);
}
int ListChange(const Command& c) {
    // The only handler that passes the whole command word on: a list sends several notifications
    // under one id, and just the high word tells them apart.
    return AccountSelChange(c.form, c.word, c.document, c.settings.options);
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

// A document command reaching a locked document opens it again instead.
enum class Use { Window, Document };

// The use column matters only while the document is locked. Print, for example, then prints
// nothing: it opens the document again, and the user has to give the command a second time.
// Options has Use::Window and runs at once. A new command that needs the open records wants
// Use::Document.
struct CommandRoute {
    unsigned command;
    int (*handler)(const Command&);
    Use use;
};

// One row per command; the menu state already keeps unusable commands from
// arriving, so no row checks anything.
const CommandRoute kRoutes[] = {
    {IDM_NEW, New, Use::Document},
    {IDM_OPEN, Open, Use::Document},
    {IDM_PROPERTIES, Properties, Use::Document},
    {IDM_SAVE_AS, SaveAs, Use::Document},
    {IDM_FILE_PASSWORD, FilePassword, Use::Document},
    {IDM_READ_ONLY, ReadOnly, Use::Document},
    {IDM_CLOSE, Close, Use::Document},
    {IDM_SAVE, Save, Use::Document},
    {IDM_PAGE_SETUP, PageSetup, Use::Window},
    {IDM_PRINT, Print, Use::Document},
    {IDM_PRINTER_SETUP, PrinterSetupCommand, Use::Window},
    {IDM_PRINTER_FONT, PrinterFontCommand, Use::Window},
    {IDM_OPTIONS, Options, Use::Window},
    {IDM_SETUP, Setup, Use::Window},
    {IDM_EXIT, Exit, Use::Window},
    {IDM_MINIMIZE, Minimize, Use::Window},
    {IDM_TOP_MOST, TopMost, Use::Window},
    {IDM_HELP_CONTENTS, HelpContents, Use::Window},
    {IDM_HELP_SEARCH, HelpSearch, Use::Window},
    {IDM_HELP_ON_HELP, HelpOnHelp, Use::Window},
    {IDM_WEB_SITE, WebSite, Use::Window},
    {IDM_ABOUT, About, Use::Window},
    {IDM_COPY_PASSWORD, Copy, Use::Document},
    {IDM_DELETE_ACCOUNT, Delete, Use::Document},
    {IDM_EDIT_ACCOUNT, Edit, Use::Document},
    {IDM_ADD_ACCOUNT, Add, Use::Document},
    {IDM_VISIT_URL, Visit, Use::Document},
    {IDM_SORT_ACCOUNT, SortByName, Use::Document},
    {IDM_SORT_USER_NAME, SortByLogin, Use::Document},
    {IDM_SORT_PASSWORD, SortByPassword, Use::Document},
    {IDC_ACCOUNT_LIST, ListChange, Use::Window},
};

// The first row with the number wins, so a second row for the same command would never run. Null
// means that no row handles it.
const CommandRoute* FindRoute(unsigned command) {
    for (const CommandRoute& route : kRoutes) {
        if (route.command == command)
            return &route;
    }
    return nullptr;
}

} // namespace

// The handlers' results are dropped here: whether a command succeeded or not, the menus are
// refreshed.
void DoCommand(HWND window, WPARAM commandWord, HWND control, const AccountForm& form,
               AccountDocument& document, DocumentKey& key, SettingsRecord& settings) {
    // The low word alone is the command. An accelerator puts 1 into the high word and a list its
    // notification code; neither may disturb the lookup.
    const CommandRoute* route = FindRoute(LOWORD(commandWord));
    if (route && route->use == Use::Document && DocumentLocked())
        UnlockDocument(window, document, key, settings.options);
    else if (route)
        route->handler(Command{window, commandWord, form, document, key, settings});
    else
        DefWindowProcA(window, WM_COMMAND, commandWord, reinterpret_cast<LPARAM>(control));
    // Exit may have destroyed the window.
    if (IsWindow(window))
        UpdateMenus(window, document, settings.options);
}

int RequestExit(HWND window) {
    // SendMessageA returns only after WM_CLOSE has been handled, so the window can already be gone
    // when this function returns.
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

int MinimizeMainWindow(HWND window) {
    // ShowWindow returns the earlier visibility, not success, so its result is not passed on.
    ShowWindow(window, SW_MINIMIZE);
    return 1;
}

int ToggleTopMost(HWND window, AppSettings& settings) {
    // Flips 0 to 1 and 1 to 0; the window then follows the stored value.
    settings.TopMost ^= 1;
    SetTopMost(window, settings.TopMost);
    return 1;
}
