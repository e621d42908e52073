// The account form of the main window: the list, the four fields and their
// captions, built when the window is created.
#pragma once
#include <windows.h>

struct AccountForm;
struct FormLayout;

// The controls' font at dpi: the stock ANSI_VAR_FONT's face at its 8 points
// for that DPI; none at 96 DPI, where the stock font itself serves.
HFONT MakeFormFont(int dpi);

// The list, the four fields and their captions, the ones that show the
// document kept in form (emptied by the caller beforehand), at the places of
// layout in font (the stock font when none). Returns 1, or 0 after
// kMsgChildWindowFailed for the control that could not be made.
int CreateForm(HWND window, AccountForm& form, const FormLayout& layout, HFONT font);
// Moves the form's controls to the places of layout and gives them font.
void PlaceForm(HWND window, const FormLayout& layout, HFONT font);
