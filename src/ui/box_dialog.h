// What the notice, error and question boxes share: the steps around the
// modal dialog and its initialisation. Internal to the boxes.
#pragma once
#include <windows.h>

#include <cstdarg>

// Fetches the text of number and formats it with the arguments into text
// (kBoxTextSize characters). Returns 0 when the text cannot be fetched.
int FormatBoxText(char* text, unsigned number, va_list arguments);

// Closes the splash box, beeps when the beep switch is on, runs the box
// template with the given buttons modally with the text as its parameter,
// frees the template and repaints the owner. Returns the dialog's result,
// or 0 when the template cannot be built.
INT_PTR RunBox(HWND owner, int buttons, DLGPROC procedure, const char* text);

// Icon into control 100, centred, caption, topmost, text into control 101.
void InitBox(HWND dialog, int icon, const char* caption, const char* text);

// OK ends a one-button box with 1; Cancel (Esc or the close box) with 0.
BOOL OkBoxCommand(HWND dialog, int command);
