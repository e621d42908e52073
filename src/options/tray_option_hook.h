// A changed tray option takes effect when the sheet closes; the icon belongs
// to the shell, which installs how to follow the option.
#pragma once
#include <windows.h>

void SetTrayOptionHook(void (*follow)(HWND mainWindow, int taskTray));
// Runs the installed hook; nothing before one is installed.
void FollowTrayOption(HWND mainWindow, int taskTray);
