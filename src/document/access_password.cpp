#include "document/access_password.h"

#include "document/cipher.h"
#include "resources/resource_ids.h"
#include "ui/splash_hook.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/window_services.h"

namespace {

enum : uint16_t { kIconControl = 100, kPasswordEdit = 101 };
constexpr uint16_t kNoId = kUnaddressed;
constexpr uint32_t kControl = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kPasswordStyle =
    kControl | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
constexpr uint32_t kLabel = kControl | SS_LEFT;
constexpr uint32_t kDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

const DialogItem kAskItems[] = {
    {kControl | SS_ICON, 8, 6, 18, 20, kIconControl, kStaticClass, "#1001"},
    {kLabel, 34, 12, 32, 8, kNoId, kStaticClass, "&Password"},
    {kPasswordStyle, 70, 10, 90, 14, kPasswordEdit, kEditClass, " "},
    {kControl | SS_ETCHEDHORZ, 5, 30, 210, 1, kNoId, kStaticClass, " "},
    {kLabel, 34, 36, 117, 16, kNoId, kStaticClass,
     "Please enter your access password\rfor this document before continuing."},
    {kControl | BS_DEFPUSHBUTTON | WS_TABSTOP, 175, 10, 36, 14, IDOK, kButtonClass, "OK"},
    {kControl | BS_PUSHBUTTON | WS_TABSTOP, 175, 38, 36, 14, IDCANCEL, kButtonClass, "Cancel"},
};

void InitPasswordDialog(HWND dialog) {
    SendDlgItemMessageA(
        dialog, kIconControl, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_DOCUMENT))), 0);
    SendDlgItemMessageA(dialog, kPasswordEdit, EM_LIMITTEXT, 255, 0);
    SetDlgItemTextA(dialog, kPasswordEdit, "");
    SetTopMost(dialog, 1);
}

void AcceptPassword(HWND dialog) {
    // Only the first 254 characters are taken, so the same typing always
    // gives the same digest.
    char text[255];
    GetDlgItemTextA(dialog, kPasswordEdit, text, sizeof text);
    uint32_t digest = PasswordDigest(text);
    SecureZeroMemory(text, sizeof text);
    EndDialog(dialog, static_cast<INT_PTR>(digest));
}

INT_PTR CALLBACK AskPasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: InitPasswordDialog(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: AcceptPassword(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, kPasswordCancelled); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

int64_t AskAccessPassword(HWND owner) {
    CloseSplash();
    const DialogHeader header = {kDialogStyle, 0, 36, 24, 220, 60, "Document Access Password"};
    TemplateBlock block =
        BuildDialogTemplate(header, kAskItems, sizeof kAskItems / sizeof kAskItems[0]);
    if (!block)
        return kPasswordCancelled;
    INT_PTR result =
        DialogBoxIndirectParamA(App.instance, block.Template(), owner, AskPasswordProc, 0);
    return result == -1 ? kPasswordCancelled : static_cast<int64_t>(result);
}
