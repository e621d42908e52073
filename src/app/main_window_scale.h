// The main window at one DPI: what it makes for it, and the new layout when
// Windows moves it to a monitor of another DPI.
#pragma once
#include <windows.h>

struct ProgramRecords;
struct WindowScale;

// A scale for dpi, its font and toolbar images made.
void MakeWindowScale(WindowScale& scale, int dpi);

// At WM_DPICHANGED: the form placed and lettered at dpi, the toolbar made
// again at its sizes, and the window moved to the rectangle Windows
// suggests. Returns 1, or 0 after a message when the toolbar cannot be made.
int RescaleMainWindow(HWND window, ProgramRecords& program, int dpi, const RECT& suggested);
