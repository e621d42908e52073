// Opens one topic of the program's help file.
#pragma once
#include <windows.h>

// Returns WinHelpA's result, or 0 after message 60104 when there is no help
// file.
int ShowHelpTopic(HWND window, unsigned context);
