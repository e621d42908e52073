#include "app/account_form.h"

#include "app/app_values.h"
#include "app/display_timer.h"
#include "app/title.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/file_checks.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "ui/text_ops.h"

#include <cstring>

namespace {

const int kCaptionId = -1;

struct FormControl {
    const char* className;
    int id;
    int x, y, width, height;
    const char* text;
    DWORD style;
};

const DWORD kField = SS_SUNKEN | SS_NOPREFIX;

const FormControl kControls[] = {
    {"Static", kCaptionId, 65, 40, 275, 16, " Account", 0},
    {"ComboBox", IDC_ACCOUNT_LIST, 65, 56, 295, 250, "", WS_VSCROLL | CBS_DROPDOWNLIST},
    {"Static", kCaptionId, 65, 85, 275, 16, "User Name", 0},
    {"Static", IDC_USER_NAME, 65, 101, 275, 18, "", kField},
    {"Static", kCaptionId, 65, 125, 275, 16, "Password", 0},
    {"Static", IDC_PASSWORD, 65, 141, 275, 18, "", kField},
    {"Static", kCaptionId, 65, 165, 275, 16, "Web Site", 0},
    {"Static", IDC_WEB_SITE, 65, 181, 275, 18, "", kField},
    {"Static", kCaptionId, 65, 205, 275, 16, "Comments", 0},
    {"Static", IDC_COMMENTS, 65, 221, 275, 80, "", kField},
};

HWND CreateControl(HWND window, const FormControl& c) {
    HWND control = CreateWindowExA(
        0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, c.height,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), App.instance, nullptr);
    if (!control)
        return nullptr;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)),
                 TRUE);
    if (c.id == kCaptionId) {
        // Captions draw in the disabled text colour.
        EnableWindow(control, FALSE);
    } else if (c.id == IDC_ACCOUNT_LIST) {
        SendMessageA(control, CB_RESETCONTENT, 0, 0);
        EnableWindow(control, FALSE);
        SendMessageA(control, CB_SETCURSEL, 0, 0);
    }
    return control;
}

} // namespace

int CreateForm(HWND window, const CREATESTRUCTA* creation, AccountDocument& document) {
    AppSettings* passed = creation ? static_cast<AppSettings*>(creation->lpCreateParams) : nullptr;
    AppSettings& settings = passed ? *passed : LiveSettings;

    SetTitle(window, IDS_PRODUCT);
    if (settings.TaskTray)
        TrayIconAdd(window, "Cofferly");
    if (!CreateToolBar(window))
        return 0;

    std::memset(&document, 0, sizeof document);
    BoundedCopy(document.FileName, sizeof document.FileName, settings.FileSpec);

    for (const FormControl& c : kControls) {
        if (!CreateControl(window, c))
            return ErrorBox(window, IDS_PRODUCT, 60005, c.id, static_cast<int>(GetLastError()));
    }
    if (!StartDisplayTimer(window))
        return 0;

    // A remembered file that has gone is passed over without a word.
    if ((settings.CommandLineFile || settings.AutoLoad) && FileExists(document.FileName))
        ReadDocument(window, document, settings);
    return 1;
}
