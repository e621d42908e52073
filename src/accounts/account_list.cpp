#include "accounts/account_list.h"

#include "accounts/account_order.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/command_state_hook.h"

namespace {

const char kNoSelection[] = "No Selection";

// lstrcmpA is WINAPI; the rules take a plain function.
int Collate(const char* a, const char* b) {
    return lstrcmpA(a, b);
}

void FillList(HWND list, const AccountDocument& document) {
    // One batch: storage reserved and no redraw until the list is full.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_INITSTORAGE, document.RecordCount + 1,
                 (document.RecordCount + 1) * sizeof document.Records[0].AccountName);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoSelection));
    for (uint32_t i = 0; i < document.RecordCount; ++i)
        SendMessageA(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(document.Records[i].AccountName));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

} // namespace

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
        FillList(list, document);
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

int SelectedEntry(HWND mainWindow) {
    LRESULT entry = SendDlgItemMessageA(mainWindow, IDC_ACCOUNT_LIST, CB_GETCURSEL, 0, 0);
    return entry < 1 ? 0 : static_cast<int>(entry);
}

void ArmHideTimeAt(AccountDocument& document, const AppSettings& settings, DWORD now) {
    if (settings.Show) {
        document.HideTime = 0;
        return;
    }
    const uint32_t kMsPerSecond = 1000;
    uint32_t deadline = now + settings.TimeOut * kMsPerSecond;
    // 0 means nothing to hide; a deadline that lands on it is kept 1 ms later.
    document.HideTime = deadline ? deadline : 1;
}

void ArmHideTime(AccountDocument& document, const AppSettings& settings) {
    ArmHideTimeAt(document, settings, GetTickCount());
}

bool HideTimePassed(DWORD tickTime, DWORD hideTime) {
    // The signed distance stays right when either count has wrapped.
    return static_cast<int32_t>(tickTime - hideTime) > 0;
}

int AccountSelChange(HWND mainWindow, WPARAM commandWord, AccountDocument& document,
                     const AppSettings& settings) {
    int entry = SelectedEntry(mainWindow);
    if (HIWORD(commandWord) != CBN_SELCHANGE)
        return 1;
    bool valid = entry >= 1 && static_cast<uint32_t>(entry) <= document.RecordCount;
    ShowAccount(mainWindow, valid ? &document.Records[entry - 1] : nullptr);
    ArmHideTime(document, settings);
    return 1;
}

void HideAccountWhenDue(HWND window, AccountDocument& document, const AppSettings& settings,
                        DWORD tickTime) {
    if (settings.Show || !document.Loaded || !document.HideTime ||
        !HideTimePassed(tickTime, document.HideTime))
        return;
    HideShownAccount(window, document);
}

void HideShownAccount(HWND window, AccountDocument& document) {
    if (!document.Loaded)
        return;
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 0, 0);
    ShowAccount(window, nullptr);
    document.HideTime = 0;
    RefreshCommandState(window);
}

int SortAccounts(HWND mainWindow, AccountDocument& document, int order) {
    SortRecords(document.Records, document.RecordCount, order, Collate);
    HWND list = GetDlgItem(mainWindow, IDC_ACCOUNT_LIST);
    FillList(list, document);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    InvalidateRect(list, nullptr, TRUE);
    ShowAccount(mainWindow, nullptr);
    document.Modified = 1;
    document.SortOrder = order;
    SetFocus(list);
    return 1;
}
