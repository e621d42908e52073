#include "accounts/account_list.h"

#include "document/account_document.h"
#include "resources/resource_ids.h"

void ShowAccount(HWND mainWindow, const AccountRecord* record) {
    SetDlgItemTextA(mainWindow, IDC_USER_NAME, record ? record->LoginName : "");
    SetDlgItemTextA(mainWindow, IDC_PASSWORD, record ? record->Password : "");
    SetDlgItemTextA(mainWindow, IDC_WEB_SITE, record ? record->WebSite : "");
    SetDlgItemTextA(mainWindow, IDC_COMMENTS, record ? record->Comments : "");
}

void RefillAccountList(HWND mainWindow, const AccountDocument& document) {
    HWND list = GetDlgItem(mainWindow, IDC_ACCOUNT_LIST);
    if (list) {
        // One batch: storage reserved and no redraw until the list is full.
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        SendMessageA(list, CB_INITSTORAGE, document.RecordCount + 1,
                     (document.RecordCount + 1) * sizeof document.Records[0].AccountName);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Selection"));
        for (uint32_t i = 0; i < document.RecordCount; ++i)
            SendMessageA(list, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(document.Records[i].AccountName));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        EnableWindow(list, TRUE);
        SendMessageA(list, CB_SETCURSEL, document.SelectedIndex, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    ShowAccount(mainWindow, nullptr);
}

void EmptyAccountList(HWND mainWindow) {
    HWND list = GetDlgItem(mainWindow, IDC_ACCOUNT_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    EnableWindow(list, FALSE);
    ShowAccount(mainWindow, nullptr);
}
