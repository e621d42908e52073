#include "app/menu_update.h"

#include "app/menu_state.h"
#include "app/toolbar.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"

MenuSnapshot CurrentSnapshot(HWND window, const AccountDocument& document,
                             const AppSettings& settings) {
    MenuSnapshot s;
    s.loaded = document.loaded != 0;
    s.modified = document.modified != 0;
    s.readOnly = document.readOnly != 0;
    s.recordCount = document.recordCount;
    s.sortOrder = document.sortOrder;
    s.topMost = settings.topMost != 0;
    int list = static_cast<int>(SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_GETCURSEL, 0, 0));
    unsigned usable = document.recordCount < kMaxRecords ? document.recordCount : kMaxRecords;
    int record = SelectedRecordIndex(list, usable);
    if (record >= 0) {
        const AccountRecord& account = document.records[record];
        s.selected = true;
        s.selectedHasPassword = account.password[0] != '\0';
        s.selectedHasWebSite = account.webSite[0] != '\0';
    }
    return s;
}

MenuStates CurrentMenuStates(HWND window, const AccountDocument& document,
                             const AppSettings& settings) {
    return ComputeMenuStates(CurrentSnapshot(window, document, settings));
}

void UpdateMenus(HWND window, const AccountDocument& document, const AppSettings& settings) {
    MenuStates states = CurrentMenuStates(window, document, settings);
    HMENU menu = GetMenu(window);
    HWND toolbar = GetDlgItem(window, IDC_TOOLBAR);
    for (const CommandState& state : states) {
        // A window without a menu or toolbar skips that part; the other is still updated.
        if (menu) {
            EnableMenuItem(menu, state.command,
                           MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
            CheckMenuItem(menu, state.command,
                          MF_BYCOMMAND | (state.checked ? MF_CHECKED : MF_UNCHECKED));
        }
        // Buttons follow only the enabled state; check marks stay in the menu.
        if (toolbar && state.onToolbar)
            SetButtonState(toolbar, state.command, state.enabled);
    }
}
