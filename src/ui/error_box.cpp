// The error box: a warning triangle, the caller's caption and one OK button.
#include "ui/message_boxes.h"

#include "app/splash.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"
#include "ui/text_ops.h"

namespace {

// Caption of the next error box; only the dialog's initialisation reads it.
char ErrorBoxTitle[kStringBufferSize];

BOOL InitError(HWND dialog, const char* text) {
    InitBox(dialog, IDI_WARNING_TRIANGLE, ErrorBoxTitle, text);
    return TRUE; // the dialog manager focuses OK
}

INT_PTR CALLBACK ErrorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitError(dialog, reinterpret_cast<const char*>(lParam));
    case WM_COMMAND: return OkBoxCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

int ShowError(HWND owner, const char* title, const char* text) {
    BoundedCopy(ErrorBoxTitle, sizeof ErrorBoxTitle, title);
    RunBox(owner, 1, ErrorDialogProc, text);
    return 0;
}

} // namespace

int ErrorBoxText(HWND owner, const char* title, const char* format, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    return ShowError(owner, title, text);
}

int ErrorBox(HWND owner, unsigned titleNumber, unsigned textNumber, ...) {
    CloseSplash();
    char title[kStringBufferSize];
    if (!GetString(title, titleNumber))
        return 0;
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, textNumber);
    int fetched = FormatBoxText(text, textNumber, arguments);
    va_end(arguments);
    return fetched ? ShowError(owner, title, text) : 0;
}
