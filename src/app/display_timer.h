// The one-second timer that hides a shown account again after its timeout.
#pragma once
#include <windows.h>

enum : UINT_PTR { HideTimerId = 32868 };

// Returns 1, or 0 after showing message 60006.
int StartDisplayTimer(HWND window);
// Stops the timer if it runs.
void StopDisplayTimer(HWND window);
bool DisplayTimerRunning();
