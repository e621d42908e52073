#include "ui/shell_events.h"

namespace {
ShellEvents* installed = nullptr;
} // namespace

ShellEvents* SetShellEvents(ShellEvents* events) {
    ShellEvents* before = installed;
    installed = events;
    return before;
}

ShellEvents* InstalledShellEvents() {
    return installed;
}

void RefreshCommandState(HWND mainWindow) {
    if (installed)
        installed->CommandStateChanged(mainWindow);
}

void FollowTrayOption(HWND mainWindow, int taskTray) {
    if (installed)
        installed->TrayOptionChanged(mainWindow, taskTray);
}

void CloseSplash() {
    if (installed)
        installed->CloseSplash();
}
