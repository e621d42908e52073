#include "ui/box_dialog.h"

#include "app/app_values.h"
#include "app/splash.h"
#include "app/window_services.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/strings.h"
#include "ui/template_block.h"
#include "ui/text_ops.h"

int FormatBoxText(char* text, unsigned number, va_list arguments) {
    char format[kStringBufferSize];
    if (!GetString(format, number))
        return 0;
    BoundedFormatV(text, kBoxTextSize, format, arguments);
    return 1;
}

INT_PTR RunBox(HWND owner, int buttons, DLGPROC procedure, const char* text) {
    CloseSplash();
    if (BeepSwitch())
        WarningBeep();
    TemplateBlock block = DialogTmp(buttons);
    if (!block)
        return 0;
    INT_PTR result = DialogBoxIndirectParamA(App.instance, block.Template(), owner, procedure,
                                             reinterpret_cast<LPARAM>(text));
    block.Release();
    if (owner)
        UpdateWindow(owner);
    return result;
}

void InitBox(HWND dialog, int icon, const char* caption, const char* text) {
    HICON picture = LoadIconA(App.instance, MAKEINTRESOURCEA(icon));
    SendDlgItemMessageA(dialog, IDC_BOX_ICON, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
    CenterWindow(dialog);
    SetWindowTextA(dialog, caption);
    SetTopMost(dialog, 1);
    SetDlgItemTextA(dialog, IDC_BOX_TEXT, text);
}

BOOL OkBoxCommand(HWND dialog, int command) {
    switch (command) {
    case IDOK: EndDialog(dialog, 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}
