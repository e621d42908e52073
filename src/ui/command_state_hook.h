// Work that ends outside a command (a timer, a sheet's OK) asks the shell to
// bring the menu and toolbar state up to date through this hook.
#pragma once
#include <windows.h>

void SetCommandStateHook(void (*refresh)(HWND mainWindow));
// Runs the installed hook; nothing before one is installed.
void RefreshCommandState(HWND mainWindow);
