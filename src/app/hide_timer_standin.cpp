/*
 * Blanks the selection and the account fields once the tick count has passed the document's hide
 * time, unless the settings keep the account shown.
 */
#include "app/menu_update.h"
#include "app/standins.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"

#include <initializer_list>

void CALLBACK HideTimerProc(HWND window, UINT, UINT_PTR, DWORD tickTime) {
    AccountDocument& document = Document;
    if (LiveSettings.Show || !document.Loaded || !document.HideTime ||
        !(tickTime > document.HideTime))
        return;
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 0, 0);
    for (int field : {IDC_USER_NAME, IDC_PASSWORD, IDC_WEB_SITE, IDC_COMMENTS})
        SetDlgItemTextA(window, field, "");
    // Zero means no hide is pending: later ticks return at the first test.
    document.HideTime = 0;
    UpdateMenus(window, document, LiveSettings);
}
