/*
 * Formats into a local buffer first, because the Windows calls take finished text.
 */
#include "ui/dialog_text.h"

#include "ui/strings.h"
#include "win/text_ops.h"

void SetDlgItemFormat(HWND dialog, int control, const char* format, ...) {
    char text[kStringBufferSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    SetDlgItemTextA(dialog, control, text);
}

void SetWindowFormat(HWND window, const char* format, ...) {
    char text[kStringBufferSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    SetWindowTextA(window, text);
}

void FocusDlgItem(HWND dialog, int control, const char* text) {
    if (text)
        SetDlgItemTextA(dialog, control, text);
    // Selects positions 0 to 256, so that typing replaces the rejected entry; it must follow the
    // new text, since setting text resets the selection.
    SendDlgItemMessageA(dialog, control, EM_SETSEL, 0, 256);
    SetFocus(GetDlgItem(dialog, control));
}
