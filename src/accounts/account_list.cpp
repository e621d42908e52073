/*
 * Mirrors the document's records in a combo box and shows the selected one in four fields. Entry 0
 * is "No Selection", so entry n stands for records[n - 1], and the box has to be refilled whenever
 * records change places. Selecting an entry shows its texts and sets a deadline in
 * document.hideTime; timer ticks are compared with it, and once it has passed the form goes back
 * to entry 0. A hideTime of 0 means that nothing is waiting to be hidden.
 */
#include "accounts/account_list.h"

#include "accounts/account_order.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/shell_events.h"
#include "win/utf8_text.h"

namespace {

const char kNoSelection[] = "No Selection";
// What the list reserves for each name: a classic document's width, as
// most names are short.
constexpr size_t kReservedPerName = sizeof ClassicAccountRecord::accountName;

// lstrcmpA is WINAPI; the rules take a plain function.
int Collate(const char* a, const char* b) {
    return lstrcmpA(a, b);
}

void FillList(HWND list, const AccountDocument& document) {
    // One batch: storage reserved and no redraw until the list is full.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    // This drops the selection as well, so callers set it again after filling.
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // One more than the records, for "No Selection". The sizes only reserve memory; longer names
    // still go in.
    SendMessageA(list, CB_INITSTORAGE, document.recordCount + 1,
                 (document.recordCount + 1) * kReservedPerName);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoSelection));
    // The box is made without CBS_SORT, so names stay in table order and entry numbers match the
    // records.
    for (uint32_t i = 0; i < document.recordCount; ++i)
        SendTextMessageUtf8(list, CB_ADDSTRING, 0, document.records[i].accountName);
    // Turning redraw on paints nothing by itself; callers invalidate the list afterwards.
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

} // namespace

namespace {

// Setting a text repaints the field at once, even an empty one emptied again
// (as every list refill does).
void SetField(HWND field, const char* text) {
    if (!text[0] && field && GetWindowTextLengthA(field) == 0)
        return;
    SetWindowTextUtf8(field, text);
}

} // namespace

void ShowAccount(const AccountForm& form, const AccountRecord* record) {
    SetField(form.userName, record ? record->loginName : "");
    SetField(form.password, record ? record->password : "");
    SetField(form.webSite, record ? record->webSite : "");
    SetField(form.comments, record ? record->comments : "");
}

void RefillAccountList(const AccountForm& form, const AccountDocument& document) {
    if (form.list) {
        FillList(form.list, document);
        EnableWindow(form.list, TRUE);
        // Selecting by message sends no CBN_SELCHANGE, so the fields stay empty even when
        // selectedIndex names an account.
        SendMessageA(form.list, CB_SETCURSEL, document.selectedIndex, 0);
        InvalidateRect(form.list, nullptr, TRUE);
    }
    ShowAccount(form, nullptr);
}

void EmptyAccountList(const AccountForm& form) {
    SendMessageA(form.list, CB_RESETCONTENT, 0, 0);
    SendMessageA(form.list, CB_SETCURSEL, 0, 0);
    EnableWindow(form.list, FALSE);
    ShowAccount(form, nullptr);
}

int SelectedEntry(const AccountForm& form) {
    LRESULT entry = SendMessageA(form.list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; that and entry 0 both become 0.
    return entry < 1 ? 0 : static_cast<int>(entry);
}

void ArmHideTimeAt(AccountDocument& document, const AppSettings& settings, DWORD now) {
    if (settings.show) {
        document.hideTime = 0;
        return;
    }
    const uint32_t msPerSecond = 1000;
    // The sum may wrap: at tick 4294967000 a timeOut of 10 gives 9704.
    uint32_t deadline = now + settings.timeOut * msPerSecond;
    // 0 means nothing to hide; a deadline that lands on it is kept 1 ms later.
    document.hideTime = deadline ? deadline : 1;
}

void ArmHideTime(AccountDocument& document, const AppSettings& settings) {
    ArmHideTimeAt(document, settings, GetTickCount());
}

// For a hideTime of 9704, tick 4294967000 gives -10000, not yet passed, and tick 9705 gives 1,
// passed. An equal tick has not passed. This holds while the two are less than 2^31 ms apart,
// about 24 days.
bool HideTimePassed(DWORD tickTime, DWORD hideTime) {
    // The signed distance stays right when either count has wrapped.
    return static_cast<int32_t>(tickTime - hideTime) > 0;
}

int AccountSelChange(const AccountForm& form, WPARAM commandWord, AccountDocument& document,
                     const AppSettings& settings) {
    int entry = SelectedEntry(form);
    if (HIWORD(commandWord) != CBN_SELCHANGE)
        return 1;
    // Entry 0 or a number past the table empties the fields instead of reading outside the
    // records.
    bool valid = entry >= 1 && static_cast<uint32_t>(entry) <= document.recordCount;
    ShowAccount(form, valid ? &document.records[entry - 1] : nullptr);
    ArmHideTime(document, settings);
    return 1;
}

void HideAccountWhenDue(const AccountForm& form, AccountDocument& document,
                        const AppSettings& settings, DWORD tickTime) {
    // A hideTime of 0 must be ruled out before the comparison, which would take it for an ordinary
    // tick count. The show setting is tested here too, as it may have been turned on after the
    // deadline was set.
    if (settings.show || !document.loaded || !document.hideTime ||
        !HideTimePassed(tickTime, document.hideTime))
        return;
    HideShownAccount(form, document);
}

void HideShownAccount(const AccountForm& form, AccountDocument& document) {
    if (!document.loaded)
        return;
    SendMessageA(form.list, CB_SETCURSEL, 0, 0);
    ShowAccount(form, nullptr);
    // Keeps later ticks from hiding again until another selection sets a new deadline.
    document.hideTime = 0;
    RefreshCommandState(form.window);
}

int SortAccounts(const AccountForm& form, AccountDocument& document, int order) {
    // Moves the records themselves, so the old entry numbers no longer fit; the list is rebuilt
    // and the selection dropped.
    SortRecords(document.records, document.recordCount, order, Collate);
    FillList(form.list, document);
    SendMessageA(form.list, CB_SETCURSEL, 0, 0);
    InvalidateRect(form.list, nullptr, TRUE);
    ShowAccount(form, nullptr);
    // Set even when the records were already in this order.
    document.modified = 1;
    document.sortOrder = order;
    SetFocus(form.list);
    return 1;
}
