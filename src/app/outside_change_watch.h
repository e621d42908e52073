// Looking for another device's change of the open document while the
// program runs: soon after the window is activated, and every 30 seconds.
#pragma once
#include <windows.h>

// WM_ACTIVATE: an activation brings the next look forward. The look runs
// from the timer, once the command or box that activated the window is done.
void WatchOutsideChanges(HWND window, bool activated);

// The period of the look, 30 s unless a test makes it shorter.
void SetOutsideChangePeriod(UINT milliseconds);
