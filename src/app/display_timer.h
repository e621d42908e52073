// The one-second timer that hides a shown account again after its timeout.
#pragma once
#include <windows.h>

// Returns 1, or 0 after showing kMsgTimerFailed.
int StartDisplayTimer(HWND window);
// Stops the timer if it runs.
void StopDisplayTimer(HWND window);
bool DisplayTimerRunning();
