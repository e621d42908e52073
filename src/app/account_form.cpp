#include "app/account_form.h"

#include "accounts/account_list.h"
#include "app/form_layout.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/dpi_scale.h"

namespace {

// Shared by all captions, so GetDlgItem cannot tell them apart; CreateControl uses it to recognise
// a caption.
const int kCaptionId = -1;

struct FormControl {
    const char* className;
    int id;
    const char* text;
    DWORD style;
    HWND AccountForm::*kept; // where the form keeps it; none for a caption
};

// SS_NOPREFIX shows an ampersand in a password or name as it is; without it the character would
// vanish and underline the next one.
const DWORD kField = SS_SUNKEN | SS_NOPREFIX;

const FormControl kControls[] = {
    {"Static", kCaptionId, " Account", 0, nullptr},
    {"ComboBox", IDC_ACCOUNT_LIST, "", WS_VSCROLL | CBS_DROPDOWNLIST, &AccountForm::list},
    {"Static", kCaptionId, "User Name", 0, nullptr},
    {"Static", IDC_USER_NAME, "", kField, &AccountForm::userName},
    {"Static", kCaptionId, "Password", 0, nullptr},
    {"Static", IDC_PASSWORD, "", kField, &AccountForm::password},
    {"Static", kCaptionId, "Web Site", 0, nullptr},
    {"Static", IDC_WEB_SITE, "", kField, &AccountForm::webSite},
    {"Static", kCaptionId, "Comments", 0, nullptr},
    {"Static", IDC_COMMENTS, "", kField, &AccountForm::comments},
};

static_assert(sizeof kControls / sizeof kControls[0] == kFormControlCount,
              "one place for each control");

HFONT FontOrStock(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

HWND CreateControl(HWND window, const FormControl& c, const LayoutRect& at, HFONT font) {
    HWND control = CreateWindowExA(
        0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, at.x, at.y, at.width, at.height,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), App.instance, nullptr);
    if (!control)
        return nullptr;
    // The window is not shown yet: its first paint draws the new font.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrStock(font)), FALSE);
    // Captions draw in the disabled text colour; the list waits for a
    // document (a new list is empty already).
    if (c.id == kCaptionId || c.id == IDC_ACCOUNT_LIST)
        EnableWindow(control, FALSE);
    return control;
}

} // namespace

HFONT MakeFormFont(int dpi) {
    if (dpi == kBaseDpi)
        return nullptr;
    return CreateFontA(-FontPixelsForDpi(8, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

int CreateForm(HWND window, AccountForm& form, const FormLayout& layout, HFONT font) {
    form.window = window;
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl& c = kControls[i];
        HWND control = CreateControl(window, c, layout.controls[i], font);
        if (!control)
            return ErrorBox(window, IDS_PRODUCT, kMsgChildWindowFailed, c.id,
                            static_cast<int>(GetLastError()));
        if (c.kept)
            form.*c.kept = control;
    }
    return 1;
}

void PlaceForm(HWND window, const FormLayout& layout, HFONT font) {
    // The captions have no number of their own: the form's controls are the
    // children other than the toolbar, in the order they were made.
    int i = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child && i < kFormControlCount;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == IDC_TOOLBAR)
            continue;
        const LayoutRect& at = layout.controls[i++];
        SetWindowPos(child, nullptr, at.x, at.y, at.width, at.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(FontOrStock(font)), TRUE);
    }
}
