// What the notice, error and question boxes share: fetching their texts, the
// steps around the modal dialog and its initialisation. Internal to the boxes.
#pragma once
#include <windows.h>

#include <cstdarg>

// What one box shows; handed to its dialog through the dialog parameter.
struct BoxMessage {
    int icon;
    const char* caption;
    const char* text;  // finished: shown as it is, never used as a format
    int defaultButton; // the question box's default, IDYES or IDNO
    unsigned number;   // the message number, 0 for a text given as such
};

// Fetches the text of number and formats it with the arguments into text
// (kBoxTextSize characters). Returns 0 when the text cannot be fetched.
int FormatBoxText(char* text, unsigned number, va_list arguments);
// The same, after fetching the title of titleNumber into title
// (kStringBufferSize characters). Both are fetched even when one is missing;
// returns 0 when either cannot be.
int FormatNumberedBox(char* title, char* text, unsigned titleNumber, unsigned textNumber,
                      va_list arguments);

// Closes the splash box, beeps when the beep switch is on, runs the box
// template with the given buttons modally, frees the template and repaints
// the owner. Returns the dialog's result, or 0 when the template cannot be
// built.
INT_PTR RunBox(HWND owner, int buttons, DLGPROC procedure, const BoxMessage& message);

// Icon into IDC_BOX_ICON, centred, caption, topmost, text into IDC_BOX_TEXT.
void InitBox(HWND dialog, const BoxMessage& message);

// The dialog of the one-button boxes: OK ends it with 1; Cancel (Esc or the
// close box) with 0.
INT_PTR CALLBACK OkBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
