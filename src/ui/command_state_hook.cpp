/*
 * Holds one process-wide callback: installing another replaces it, and nullptr turns the refresh
 * off.
 */
#include "ui/command_state_hook.h"

namespace {
void (*commandStateHook)(HWND) = nullptr;
} // namespace

void SetCommandStateHook(void (*refresh)(HWND mainWindow)) {
    commandStateHook = refresh;
}

void RefreshCommandState(HWND mainWindow) {
    if (commandStateHook)
        commandStateHook(mainWindow);
}
