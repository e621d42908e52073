// The main window's toolbar and its tool tips.
#pragma once
#include <windows.h>

// Creates toolbar 1002 with its 21 entries; shows message 60005 and returns
// 0 when it cannot.
int CreateToolBar(HWND window);
// Shows one button usable or greyed (greyed buttons send no command).
void SetButtonState(HWND toolbar, unsigned command, bool enabled);
// TTN_NEEDTEXTA: the tip is string (command + 1000), or empty while the Tips
// option is off so that no tip appears.
void ToolTipText(NMHDR* notification, int tips);
