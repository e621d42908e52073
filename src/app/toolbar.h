// The main window's toolbar and its tool tips.
#pragma once
#include <windows.h>

#include "app/menu_state.h"

struct FormLayout;

// The toolbar's images resampled to side pixels square, in the colours the
// toolbar maps its own bitmap to; none when side is the bitmap's own 16.
// The toolbar draws from it as long as it lives.
HBITMAP MakeToolbarImages(int side);
// Creates toolbar IDC_TOOLBAR with the buttons of the command table, each
// enabled, or in its state in first when given, at the sizes of layout with
// images (the bitmap resource when none); shows kMsgChildWindowFailed and
// returns 0 when it cannot.
int CreateToolBar(HWND window, const FormLayout& layout, HBITMAP images,
                  const MenuStates* first = nullptr);
// Shows one button usable or greyed (greyed buttons send no command).
void SetButtonState(HWND toolbar, unsigned command, bool enabled);
// TTN_NEEDTEXTA: the tip is string (command + 1000), or empty while the Tips
// option is off so that no tip appears.
void ToolTipText(NMHDR* notification, int tips);
