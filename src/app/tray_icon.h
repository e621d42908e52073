// The main window's icon in the taskbar's notification area.
#pragma once
#include <windows.h>

enum : UINT { kTrayIconId = 32968, kTrayNotifyMessage = 32968 };
enum : int { kTrayTipLength = 63 };

// Each returns the shell's success flag.
int TrayIconAdd(HWND window, const char* tip);
int TrayIconDelete(HWND window);
// Gives the icon the window's title as its tip; 0 (nothing done) while the
// tray option is off.
int TrayIconModify(HWND window, int taskTray);
// kTrayNotifyMessage: a press of either button brings the window back; the right
// button then asks to close the program. Returns 1.
int TrayNotify(HWND window, UINT iconId, UINT mouseMessage, int topMost);
