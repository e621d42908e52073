#include "app/commands.h"

#include "accounts/account_commands.h"
#include "accounts/account_list.h"
#include "app/command_table.h"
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
#include "ui/message_boxes.h"
#include "win/window_services.h"

namespace {

// The handlers of the table, over what one WM_COMMAND works on.
class WindowCommands final : public CommandHandlers {
  public:
    WindowCommands(HWND window, const AccountForm& form, AccountDocument& document,
                   DocumentKey& key, SettingsRecord& settings)
        : window_(window), form_(form), document_(document), key_(key), settings_(settings) {}

    int New() override {
        return NewDocument(window_, document_, key_, settings_.options, settings_.dialogPositions);
    }
    int Open() override {
        return OpenDocument(window_, document_, key_, settings_.options, settings_.dialogPositions);
    }
    int Close() override {
        return CloseDocument(window_, document_, key_, settings_.dialogPositions);
    }
    int Properties() override {
        return ShowFileProperties(window_, document_, settings_.dialogPositions.propertyDialog);
    }
    int Save() override {
        return SaveDocument(window_, document_, key_, settings_.dialogPositions);
    }
    int SaveAs() override {
        return SaveDocumentAs(window_, document_, key_, settings_.dialogPositions);
    }
    int PrinterFont() override {
        return ChoosePrinterFont(window_, settings_.printerFont) && SaveSettings(settings_);
    }
    int PageSetup() override { return OptionsOn(kPrintingPage); }
    int PrinterSetup() override { return ::PrinterSetup(window_); }
    int Print() override {
        return PrintDocument(window_, document_, settings_.options, settings_.printerFont);
    }
    int FilePassword() override {
        return ChangeFilePassword(window_, document_, key_, settings_.dialogPositions);
    }
    int Options() override { return OptionsOn(kGeneralPage); }
    int Exit() override { return RequestExit(window_); }
    int CopyPassword() override {
        return ::CopyPassword(form_, document_, settings_.options.clipboardClear);
    }
    int AddAccount() override { return ::AddAccount(form_, document_, settings_.options); }
    int EditAccount() override { return EditSelectedAccount(form_, document_, settings_.options); }
    int DeleteAccount() override { return ::DeleteAccount(form_, document_); }
    int ReadOnly() override {
        return ToggleReadOnly(window_, document_, key_, settings_.dialogPositions);
    }
    int VisitUrl() override {
        return VisitAccountUrl(form_, document_, settings_.options.clipboardClear);
    }
    int SortByName() override { return SortAccounts(form_, document_, kSortByAccountName); }
    int SortByLogin() override { return SortAccounts(form_, document_, kSortByLoginName); }
    int SortByPassword() override { return SortAccounts(form_, document_, kSortByPassword); }
    int Minimize() override { return MinimizeMainWindow(window_); }
    int TopMost() override { return ToggleTopMost(window_, settings_.options); }
    int HelpContents() override { return Help(IDM_HELP_CONTENTS); }
    int HelpSearch() override { return Help(IDM_HELP_SEARCH); }
    int HelpOnHelp() override { return Help(IDM_HELP_ON_HELP); }
    int Setup() override { return OptionsOn(kExplorerPage); }
    int WebSite() override { return VisitWebSite(window_); }
    int About() override { return ShowSplash(); }

  private:
    int OptionsOn(int page) {
        if (!ShowOptions(window_, document_, settings_, page))
            return 0;
        FollowLockOptions(window_, settings_.options);
        return 1;
    }
    int Help(unsigned command) {
        UserHelp(window_, command, nullptr);
        return 1;
    }

    HWND window_;
    const AccountForm& form_;
    AccountDocument& document_;
    DocumentKey& key_;
    SettingsRecord& settings_;
};

// A command the menu would grey is refused the way a greyed accelerator is:
// it can still arrive from another program or a stale toolbar.
void RunCommand(HWND window, const CommandRow& row, const AccountForm& form,
                AccountDocument& document, DocumentKey& key, SettingsRecord& settings) {
    if (!row.usable(CurrentSnapshot(window, document, settings.options))) {
        WarningBeep();
        return;
    }
    if (row.use == CommandUse::Document && DocumentLocked()) {
        UnlockDocument(window, document, key, settings.options);
        return;
    }
    WindowCommands commands(window, form, document, key, settings);
    (commands.*row.run)();
}

} // namespace

void DoCommand(HWND window, WPARAM commandWord, HWND control, const AccountForm& form,
               AccountDocument& document, DocumentKey& key, SettingsRecord& settings) {
    const unsigned command = LOWORD(commandWord);
    if (command == IDC_ACCOUNT_LIST)
        AccountSelChange(form, commandWord, document, settings.options);
    else if (const CommandRow* row = FindCommand(command))
        RunCommand(window, *row, form, document, key, settings);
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
    settings.topMost ^= 1;
    SetTopMost(window, settings.topMost);
    return 1;
}
