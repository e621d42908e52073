// Page 4, "Security": how new passwords key a document, the clipboard, the
// lock and hiding on minimising. Its data is the whole working copy.
#include "options/sheet_pages.h"
#include "ui/dialog_styles.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_rules.h"
#include "ui/help_topic.h"
#include "ui/message_boxes.h"
#include "ui/template_block.h"

namespace {

using namespace DialogStyles;

// Each control that the code below reads or writes has an IDC_ number of its own; captions, the
// picture and the rule lines are kUnaddressed. A number field sits beneath its check box and is
// followed by its unit text: the field at 132 is 22 wide and ends at 154, so the text starts at
// 157.
const DialogItem kSecurityItems[] = {
    {kPicture, 7, 7, 104, 159, kUnaddressed, kStaticClass, "#1999"},
    {kCheckBox, 120, 10, 193, 10, IDC_STRONG_PROTECTION, kButtonClass,
     "Protect documents with &strong encryption"},
    {kPlain, 132, 24, 181, 48, kUnaddressed, kStaticClass,
     "New documents, and documents saved under a new name or given a new password, then open "
     "only with their password. A document of the classic kind is protected when it is next "
     "saved. A protected document stays protected."},
    {kLine, 118, 76, 195, 1, kUnaddressed, kStaticClass, ""},
    {kCheckBox, 120, 82, 193, 10, IDC_CLIPBOARD_CLEAR, kButtonClass, "&Clear the clipboard"},
    {kNumber, 132, 94, 22, 12, IDC_CLIPBOARD_SECONDS, kEditClass, ""},
    {kText, 157, 96, 156, 10, kUnaddressed, kStaticClass, "seconds after copying a password"},
    {kCheckBox, 120, 110, 193, 10, IDC_LOCK_IDLE, kButtonClass, "&Lock the document after"},
    {kNumber, 132, 122, 22, 12, IDC_LOCK_MINUTES, kEditClass, ""},
    {kText, 157, 124, 156, 10, kUnaddressed, kStaticClass, "minutes without use"},
    {kCheckBox, 120, 138, 193, 10, IDC_LOCK_ON_SESSION, kButtonClass,
     "Lock the document when the &session is locked"},
    {kCheckBox, 120, 152, 193, 10, IDC_HIDE_ON_MINIMIZE, kButtonClass,
     "&Hide the shown account when the window is minimised"},
};

// A check box and the number it switches on; 0 stored means off.
struct NumberOption {
    int box;
    int field;
    // A pointer to member lets one loop fill and store both options; a further option of this kind
    // needs its two controls and a row in kNumberOptions.
    uint32_t AppSettings::*value;
    // Held by reference, so the rule must live as long as the table. StoreSecurity accepts only
    // what its range holds.
    const RangeRule& rule; // its range, and the number ticking the box offers
    unsigned badMessage;
};
const NumberOption kNumberOptions[] = {
    {IDC_CLIPBOARD_CLEAR, IDC_CLIPBOARD_SECONDS, &AppSettings::clipboardClear, kClipboardClearRule,
     IDS_BAD_CLIPBOARD_CLEAR},
    {IDC_LOCK_IDLE, IDC_LOCK_MINUTES, &AppSettings::lockIdle, kLockIdleRule, IDS_BAD_LOCK_IDLE},
};

// Any non-zero setting ticks the box, so the integer options can be passed as they are.
void Tick(HWND page, int box, int on) {
    CheckDlgButton(page, box, on ? BST_CHECKED : BST_UNCHECKED);
}

// Yields exactly 1 or 0, the form in which StoreSecurity writes the integer options; any state
// other than checked counts as 0.
int Ticked(HWND page, int box) {
    return IsDlgButtonChecked(page, box) == BST_CHECKED ? 1 : 0;
}

// Ticking offers a number when the field holds none.
void FollowBox(HWND page, const NumberOption& option) {
    // Called after the click, when the box already shows its new state.
    const bool on = Ticked(page, option.box) != 0;
    BOOL isNumber = FALSE;
    GetDlgItemInt(page, option.field, &isNumber, FALSE);
    // Unticking leaves the number in the disabled field, so ticking again brings it back: with 10
    // in the field, off and on still gives 10. Only an empty or unreadable field gets the
    // replacement; a typed 0 counts as a number here and is left for StoreSecurity to judge.
    if (on && !isNumber)
        SetDlgItemInt(page, option.field, option.rule.replacement, FALSE);
    // The field can be edited only while its box is ticked.
    EnableWindow(GetDlgItem(page, option.field), on);
}

// Shows the working copy. It must set ticks, numbers and enabled states together, because later
// changes are followed one click at a time by FollowBox.
bool FillSecurity(HWND page) {
    const AppSettings& s = PageData<AppSettings>(page);
    for (const NumberOption& option : kNumberOptions) {
        const uint32_t value = s.*option.value;
        Tick(page, option.box, value != 0);
        // An option that is off gets an empty field, not a 0: FollowBox would take the 0 for a
        // number and would not offer the replacement on ticking.
        if (value)
            SetDlgItemInt(page, option.field, value, FALSE);
        else
            SetDlgItemTextA(page, option.field, "");
        // Setting a check from code sends no click notification, so FollowBox does not run here
        // and the field's state has to be set directly.
        EnableWindow(GetDlgItem(page, option.field), value != 0);
    }
    Tick(page, IDC_STRONG_PROTECTION, s.strongProtection);
    Tick(page, IDC_LOCK_ON_SESSION, s.lockOnSessionLock);
    Tick(page, IDC_HIDE_ON_MINIMIZE, s.hideOnMinimize);
    return true;
}

// Writes the page into the working copy, or returns false at the first bad number. Options before
// that one are then already written, but only to the copy, which ShowOptions takes over on OK
// alone.
bool StoreSecurity(HWND page) {
    AppSettings& s = PageData<AppSettings>(page);
    for (const NumberOption& option : kNumberOptions) {
        if (!Ticked(page, option.box)) {
            // A cleared box stores 0 whatever the disabled field still holds, so a leftover number
            // is neither checked nor kept.
            s.*option.value = 0;
            continue;
        }
        BOOL isNumber = FALSE;
        const UINT value = GetDlgItemInt(page, option.field, &isNumber, FALSE);
        if (!isNumber || !option.rule.range.Holds(value)) {
            // The option has not been overwritten yet, so this is the last accepted number. It
            // goes back into the field before the message; if the option was off (0), the rule's
            // replacement goes in instead, as 0 would contradict the ticked box.
            const uint32_t previous = s.*option.value;
            SetDlgItemInt(page, option.field, previous ? previous : option.rule.replacement, FALSE);
            ErrorBox(page, IDS_PRODUCT, option.badMessage);
            return false;
        }
        s.*option.value = value;
    }
    s.strongProtection = Ticked(page, IDC_STRONG_PROTECTION);
    s.lockOnSessionLock = Ticked(page, IDC_LOCK_ON_SESSION);
    s.hideOnMinimize = Ticked(page, IDC_HIDE_ON_MINIMIZE);
    return true;
}

WindowPosition* SecurityPlace(HWND page) {
    return &PageData<AppSettings>(page).optionsSheet;
}

INT_PTR OnCommand(HWND page, WPARAM wParam) {
    // The number fields send notifications through the same message, so anything but a click is
    // turned away first.
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    for (const NumberOption& option : kNumberOptions) {
        if (LOWORD(wParam) == option.box) {
            FollowBox(page, option);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// The header's extern declaration gives this constant external linkage; without that include it
// would be private to this file and options_sheet.cpp could not link to it.
const PageBehaviour kSecurityPageBehaviour = {kHelpSecurityPage, FillSecurity, StoreSecurity,
                                              SecurityPlace,     OnCommand,    true};

// The page refers to the returned block, so RunSheet keeps it in a local variable until the sheet
// has closed. An empty block makes RunSheet give up the whole sheet.
TemplateBlock BuildSecurityPage() {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Security"};
    return BuildDialogTemplate(header, kSecurityItems,
                               sizeof kSecurityItems / sizeof kSecurityItems[0]);
}
