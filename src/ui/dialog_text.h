// Formatted text into dialog controls and windows.
#pragma once
#include <windows.h>

// Formats into a text of at most 255 characters and makes it the control's
// text.
void SetDlgItemFormat(HWND dialog, int control, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same for a window's own text.
void SetWindowFormat(HWND window, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sets the control's text when one is given, selects its characters and
// gives it the focus: sends the user back to a field that failed a check.
void FocusDlgItem(HWND dialog, int control, const char* text);
