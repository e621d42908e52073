// Page 0: display time, password length and the general switches. Its data
// is the whole working copy. ReadOnly has no box here and is left as it is:
// storing the page must not quietly switch off an option it does not show.
#include "options/sheet_pages.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_rules.h"
#include "ui/help_topic.h"
#include "ui/message_boxes.h"

namespace {

// A negative entry is never in range.
bool InRange(int value, const NumberRange& range) {
    return value >= 0 && range.Holds(static_cast<uint32_t>(value));
}

void Tick(HWND page, int box, int on) {
    CheckDlgButton(page, box, on ? BST_CHECKED : BST_UNCHECKED);
}

int Ticked(HWND page, int box) {
    return IsDlgButtonChecked(page, box) == BST_CHECKED ? 1 : 0;
}

bool FillGeneral(HWND page) {
    const AppSettings& s = PageData<AppSettings>(page);
    SetDlgItemInt(page, IDC_TIMEOUT, s.timeOut, FALSE);
    EnableWindow(GetDlgItem(page, IDC_TIMEOUT), !s.show);
    Tick(page, IDC_TOOL_TIPS, s.tips);
    Tick(page, IDC_TASK_TRAY, s.taskTray);
    Tick(page, IDC_DARK_BACKGROUND, s.gray);
    Tick(page, IDC_ALWAYS_SHOW, s.show);
    Tick(page, IDC_SOUNDS, s.sounds);
    Tick(page, IDC_AUTO_LOAD, s.autoLoad);
    Tick(page, IDC_AUTO_SAVE, s.autoSave);
    Tick(page, IDC_CONFIRM_EXIT, s.confirm);
    SetDlgItemInt(page, IDC_RANDOM_SIZE, s.randomSize, FALSE);
    return true;
}

bool Refuse(HWND page, int field, unsigned previous, unsigned message) {
    SetDlgItemInt(page, field, previous, FALSE);
    ErrorBox(page, IDS_PRODUCT, message);
    return false;
}

bool StoreGeneral(HWND page) {
    AppSettings& s = PageData<AppSettings>(page);
    BOOL isNumber = FALSE;
    int timeOut = static_cast<int>(GetDlgItemInt(page, IDC_TIMEOUT, &isNumber, TRUE));
    s.show = Ticked(page, IDC_ALWAYS_SHOW);
    s.tips = Ticked(page, IDC_TOOL_TIPS);
    s.taskTray = Ticked(page, IDC_TASK_TRAY);
    s.gray = Ticked(page, IDC_DARK_BACKGROUND);
    if (!s.show && (!isNumber || !InRange(timeOut, kTimeOutRule.range)))
        return Refuse(page, IDC_TIMEOUT, s.timeOut, IDS_BAD_TIMEOUT);
    s.timeOut = isNumber ? static_cast<uint32_t>(timeOut) : 0;

    int size = static_cast<int>(GetDlgItemInt(page, IDC_RANDOM_SIZE, &isNumber, TRUE));
    if (!isNumber || !InRange(size, kRandomLengthRange))
        return Refuse(page, IDC_RANDOM_SIZE, s.randomSize, IDS_BAD_RANDOM_SIZE);
    s.randomSize = static_cast<uint32_t>(size);
    s.sounds = Ticked(page, IDC_SOUNDS);
    s.autoLoad = Ticked(page, IDC_AUTO_LOAD);
    s.autoSave = Ticked(page, IDC_AUTO_SAVE);
    s.confirm = Ticked(page, IDC_CONFIRM_EXIT);
    return true;
}

WindowPosition* GeneralPlace(HWND page) {
    return &PageData<AppSettings>(page).optionsSheet;
}

// The box is not automatic: the click flips the option itself, and the
// time-out field is only open while the details are hidden again.
INT_PTR FlipAlwaysShow(HWND page) {
    AppSettings& s = PageData<AppSettings>(page);
    s.show = !s.show;
    Tick(page, IDC_ALWAYS_SHOW, s.show);
    EnableWindow(GetDlgItem(page, IDC_TIMEOUT), !s.show);
    return TRUE;
}

INT_PTR OnCommand(HWND page, WPARAM wParam) {
    if (LOWORD(wParam) == IDC_ALWAYS_SHOW && HIWORD(wParam) == BN_CLICKED)
        return FlipAlwaysShow(page);
    return FALSE;
}

} // namespace

const PageBehaviour kGeneralPageBehaviour = {kHelpGeneralPage, FillGeneral, StoreGeneral,
                                             GeneralPlace,     OnCommand,   true};
