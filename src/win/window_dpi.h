// The DPI windows are laid out at: the system's, or one window's where
// Windows gives each monitor its own (Windows 10 1607 and later).
#pragma once
#include <windows.h>

int SystemDpi();
// The window's own DPI, or the system's where Windows has no such call.
int WindowDpi(HWND window);
