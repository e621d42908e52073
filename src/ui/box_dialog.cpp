#include "ui/box_dialog.h"

#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/shell_events.h"
#include "ui/strings.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/text_ops.h"
#include "win/window_services.h"

namespace {

BOOL InitOkBox(HWND dialog, const BoxMessage* message) {
    InitBox(dialog, *message);
    return TRUE; // the dialog manager focuses OK
}

BOOL OkBoxCommand(HWND dialog, int command) {
    switch (command) {
    case IDOK: EndDialog(dialog, 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

} // namespace

int FormatBoxText(char* text, unsigned number, va_list arguments) {
    char format[kStringBufferSize];
    if (!GetString(format, number))
        return 0;
    // Uses up arguments, so a caller needs a fresh va_list to format again.
    BoundedFormatV(text, kBoxTextSize, format, arguments);
    return 1;
}

int FormatNumberedBox(char* title, char* text, unsigned titleNumber, unsigned textNumber,
                      va_list arguments) {
    int haveTitle = GetString(title, titleNumber);
    int haveText = FormatBoxText(text, textNumber, arguments);
    return haveTitle && haveText;
}

INT_PTR RunBox(HWND owner, int buttons, DLGPROC procedure, const BoxMessage& message) {
    CloseSplash();
    if (BeepSwitch())
        WarningBeep();
    TemplateBlock block = DialogTmp(buttons);
    if (!block)
        return 0;
    INT_PTR result = DialogBoxIndirectParamA(App.instance, block.Template(), owner, procedure,
                                             reinterpret_cast<LPARAM>(&message));
    block.Release();
    if (owner)
        UpdateWindow(owner);
    return result;
}

void InitBox(HWND dialog, const BoxMessage& message) {
    // The box's record, for whatever looks at the box while it is open.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&message));
    HICON picture = LoadIconA(App.instance, MAKEINTRESOURCEA(message.icon));
    SendDlgItemMessageA(dialog, IDC_BOX_ICON, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
    CenterWindow(dialog);
    SetWindowTextA(dialog, message.caption);
    SetTopMost(dialog, 1);
    SetDlgItemTextA(dialog, IDC_BOX_TEXT, message.text);
}

INT_PTR CALLBACK OkBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // lParam points to the BoxMessage only in this message, so everything the box shows must be
    // set here.
    case WM_INITDIALOG: return InitOkBox(dialog, reinterpret_cast<const BoxMessage*>(lParam));
    // The low word is the control's number; the high word, a notification code, is ignored.
    case WM_COMMAND: return OkBoxCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}
