// Painting of the account form: the icons beside the fields, the etched line
// under the toolbar and the colours of the list and fields.
#pragma once
#include <windows.h>

struct FormLayout;

void PaintForm(HWND window, const FormLayout& layout);
// A sunken horizontal line of two strokes thickness high: shadow from y,
// highlight below it and up its right end.
void DrawEtchedLine(HDC dc, int left, int y, int right, int thickness);
// The icon side pixels square (the system's icon size, or the nearest image
// the icon has, resampled). Returns 1, or 0 after a notice naming the
// failing call.
int Draw_Icon(HDC dc, unsigned iconId, POINT point, int side);

// Answers WM_CTLCOLOR*: the list and fields on the window colour, or on the
// button face of the form. Other messages get no brush.
HBRUSH CtlColorNormal(HWND window, UINT message, HDC dc);
HBRUSH CtlColorGray(HWND window, UINT message, HDC dc);
// WM_SYSCOLORCHANGE: the window brush follows the new colour.
void RenewWindowBrush();
