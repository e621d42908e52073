/*
 * Builds the child windows of the account form from the kControls table. CreateForm walks the rows
 * in order, CreateControl makes and prepares one window, and the handle goes into the form member
 * that the row names. The first failure ends the build with an error box; controls made before it
 * remain children of the window and go when it is destroyed.
 */
#include "app/account_form.h"

#include "accounts/account_list.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"

namespace {

// Shared by all captions, so GetDlgItem cannot tell them apart; CreateControl uses it to recognise
// a caption.
const int kCaptionId = -1;

struct FormControl {
    const char* className;
    int id;
    int x, y, width, height;
    const char* text;
    DWORD style;
    HWND AccountForm::*kept; // where the form keeps it; none for a caption
};

// SS_NOPREFIX shows an ampersand in a password or name as it is; without it the character would
// vanish and underline the next one.
const DWORD kField = SS_SUNKEN | SS_NOPREFIX;

// The list's height of 250 includes its dropped-down part; closed, it does not cover the rows
// below.
const FormControl kControls[] = {
    {"Static", kCaptionId, 65, 40, 275, 16, " Account", 0, nullptr},
    {"ComboBox", IDC_ACCOUNT_LIST, 65, 56, 295, 250, "", WS_VSCROLL | CBS_DROPDOWNLIST,
     &AccountForm::list},
    {"Static", kCaptionId, 65, 85, 275, 16, "User Name", 0, nullptr},
    {"Static", IDC_USER_NAME, 65, 101, 275, 18, "", kField, &AccountForm::userName},
    {"Static", kCaptionId, 65, 125, 275, 16, "Password", 0, nullptr},
    {"Static", IDC_PASSWORD, 65, 141, 275, 18, "", kField, &AccountForm::password},
    {"Static", kCaptionId, 65, 165, 275, 16, "Web Site", 0, nullptr},
    {"Static", IDC_WEB_SITE, 65, 181, 275, 18, "", kField, &AccountForm::webSite},
    {"Static", kCaptionId, 65, 205, 275, 16, "Comments", 0, nullptr},
    {"Static", IDC_COMMENTS, 65, 221, 275, 80, "", kField, &AccountForm::comments},
};

HWND CreateControl(HWND window, const FormControl& c) {
    HWND control = CreateWindowExA(
        0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, c.height,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), App.instance, nullptr);
    if (!control)
        return nullptr;
    // The window is not shown yet: its first paint draws the new font.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)),
                 FALSE);
    // Captions draw in the disabled text colour; the list waits for a
    // document (a new list is empty already).
    if (c.id == kCaptionId || c.id == IDC_ACCOUNT_LIST)
        EnableWindow(control, FALSE);
    return control;
}

} // namespace

int CreateForm(HWND window, AccountForm& form) {
    form.window = window;
    for (const FormControl& c : kControls) {
        HWND control = CreateControl(window, c);
        if (!control)
            return ErrorBox(window, IDS_PRODUCT, kMsgChildWindowFailed, c.id,
                            static_cast<int>(GetLastError()));
        if (c.kept)
            form.*c.kept = control;
    }
    return 1;
}
