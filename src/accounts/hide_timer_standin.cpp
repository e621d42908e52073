/*
 * Once the tick count has passed the document's hide time, this timer callback puts the list back
 * on its first entry, shows no account and zeroes the time, so later ticks do nothing.
 */
#include "accounts/account_list.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/command_state_hook.h"

void CALLBACK HideTimerProc(HWND window, UINT, UINT_PTR, DWORD tickTime) {
    AccountDocument& document = Document;
    if (LiveSettings.Show || !document.Loaded || !document.HideTime ||
        !(tickTime > document.HideTime))
        return;
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 0, 0);
    ShowAccount(window, nullptr);
    document.HideTime = 0;
    RefreshCommandState(window);
}
