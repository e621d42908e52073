#include "accounts/account_list.h"

#include "document/account_document.h"
#include "resources/resource_ids.h"

namespace {

// Setting a text repaints the field at once, even an empty one emptied again
// (as every list refill does).
void SetField(HWND mainWindow, int id, const char* text) {
    HWND field = GetDlgItem(mainWindow, id);
    if (!text[0] && field && GetWindowTextLengthA(field) == 0)
        return;
    SetWindowTextA(field, text);
}

} // namespace

void ShowAccount(HWND mainWindow, const AccountRecord* record) {
    SetField(mainWindow, IDC_USER_NAME, record ? record->LoginName : "");
    SetField(mainWindow, IDC_PASSWORD, record ? record->Password : "");
    SetField(mainWindow, IDC_WEB_SITE, record ? record->WebSite : "");
    SetField(mainWindow, IDC_COMMENTS, record ? record->Comments : "");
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
