/*
 * Holds one function pointer for the whole program: setting it replaces the previous one, and null
 * turns following off.
 */
#include "options/tray_option_hook.h"

namespace {
void (*trayOptionHook)(HWND, int) = nullptr;
} // namespace

void SetTrayOptionHook(void (*follow)(HWND mainWindow, int taskTray)) {
    trayOptionHook = follow;
}

void FollowTrayOption(HWND mainWindow, int taskTray) {
    if (trayOptionHook)
        trayOptionHook(mainWindow, taskTray);
}
