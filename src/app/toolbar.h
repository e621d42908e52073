// The main window's toolbar and its tool tips.
#pragma once
#include <windows.h>

#include "app/menu_state.h"

// Creates toolbar IDC_TOOLBAR with the buttons of the command table, each
// enabled, or in its state in first when given; shows kMsgChildWindowFailed
// and returns 0 when it cannot.
int CreateToolBar(HWND window, const MenuStates* first = nullptr);
// Shows one button usable or greyed (greyed buttons send no command).
void SetButtonState(HWND toolbar, unsigned command, bool enabled);
// TTN_NEEDTEXTA: the tip is string (command + 1000), or empty while the Tips
// option is off so that no tip appears.
void ToolTipText(NMHDR* notification, int tips);
