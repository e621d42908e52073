#include "app/exit_confirmation.h"

#include "app/splash.h"
#include "resources/resource_ids.h"
#include "ui/dialog_text.h"
#include "ui/strings.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/window_services.h"

namespace {

// The template's texts are formats, filled in when the dialog starts.
constexpr char kExitCaption[] = " Exit %s";
constexpr char kExitQuestion[] =
    "You are about to exit %s.\rAre you sure you want to quit %s at this time?";
constexpr char kExitConfirm[] = "&Always Confirm %s Exits";

// Carries ConfirmExit's pointer into the dialog procedure; a null confirm hides the check box.
struct ExitDialogData {
    int* confirm;
};

TemplateBlock BuildExitTemplate() {
    using namespace TemplateStyle;
    const uint32_t child = kChild | kVisible;
    DialogHeader header = {kPopup | kVisible | kCaption | kModalFrame | kSetFont | kCenter,
                           WS_EX_TOOLWINDOW | WS_EX_STATICEDGE,
                           0,
                           0,
                           230,
                           76,
                           kExitCaption};
    const DialogItem items[] = {
        {child | kStaticIcon, 9, 8, 18, 20, kUnaddressed, kStaticClass, "#1000"},
        {child | SS_LEFT | kStaticNoPrefix, 37, 10, 190, 16, IDC_EXIT_QUESTION, kStaticClass,
         kExitQuestion},
        {child | kTabStop | kDefPushButton, 58, 54, 40, 14, IDOK, kButtonClass, "&Yes"},
        {child | kTabStop | kPushButton, 130, 54, 40, 14, IDCANCEL, kButtonClass, "&No"},
        {child | kTabStop | BS_AUTOCHECKBOX, 50, 35, 135, 8, IDC_EXIT_CONFIRM, kButtonClass,
         kExitConfirm},
    };
    return BuildDialogTemplate(header, items, sizeof items / sizeof items[0]);
}

INT_PTR OnInitDialog(HWND dialog, ExitDialogData* data) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    char product[kStringBufferSize] = "";
    char productLong[kStringBufferSize] = "";
    GetString(product, IDS_PRODUCT);
    GetString(productLong, IDS_PRODUCT_LONG);

    SetWindowFormat(dialog, kExitCaption, productLong);
    SetDlgItemFormat(dialog, IDC_EXIT_QUESTION, kExitQuestion, productLong, product);
    if (data->confirm) {
        SetDlgItemFormat(dialog, IDC_EXIT_CONFIRM, kExitConfirm, product);
        CheckDlgButton(dialog, IDC_EXIT_CONFIRM, *data->confirm ? BST_CHECKED : BST_UNCHECKED);
    } else {
        ShowWindow(GetDlgItem(dialog, IDC_EXIT_CONFIRM), SW_HIDE);
    }
    SetTopMost(dialog, 1);
    return TRUE;
}

INT_PTR OnCommand(HWND dialog, WORD command) {
    // Null until OnInitDialog has stored the pointer, hence the test below.
    auto* data = reinterpret_cast<ExitDialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (command == IDOK) {
        if (data && data->confirm)
            *data->confirm = IsDlgButtonChecked(dialog, IDC_EXIT_CONFIRM) == BST_CHECKED ? 1 : 0;
        EndDialog(dialog, 1);
        return TRUE;
    }
    // Escape arrives as IDCANCEL too. The option stays as it was, even if the box was changed
    // before.
    if (command == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK ExitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<ExitDialogData*>(lParam));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

} // namespace

int ConfirmExit(HWND owner, int* confirm) {
    // Runs even when no question follows.
    CloseSplash();
    if (confirm && !*confirm)
        return 1;
    TemplateBlock block = BuildExitTemplate(); // reports a failure itself
    // Without a template nothing can be asked, and the program stays open.
    if (!block)
        return 0;
    // May live on the stack: the modal call below returns only after the dialog has ended.
    ExitDialogData data = {confirm};
    INT_PTR result = DialogBoxIndirectParamA(App.instance, block.Template(), owner, ExitDialogProc,
                                             reinterpret_cast<LPARAM>(&data));
    // Only the 1 from the Yes button allows the exit; a dialog that could not be created returns
    // -1 or 0 and counts as No.
    return result == 1 ? 1 : 0;
}
