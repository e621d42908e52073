#include "ui/shell_events.h"

namespace {

constexpr char kEventsProperty[] = "CofferlyShellEvents";

BOOL CALLBACK CloseSplashFrom(HWND window, LPARAM) {
    ShellEvents* events = ShellEventsOf(window);
    if (!events)
        return TRUE;
    events->CloseSplash();
    return FALSE;
}

} // namespace

void AttachShellEvents(HWND window, ShellEvents* events) {
    if (events)
        SetPropA(window, kEventsProperty, events);
    else
        RemovePropA(window, kEventsProperty);
}

ShellEvents* ShellEventsOf(HWND window) {
    return window ? static_cast<ShellEvents*>(GetPropA(window, kEventsProperty)) : nullptr;
}

void RefreshCommandState(HWND mainWindow) {
    if (ShellEvents* events = ShellEventsOf(mainWindow))
        events->CommandStateChanged(mainWindow);
}

void FollowTrayOption(HWND mainWindow, int taskTray) {
    if (ShellEvents* events = ShellEventsOf(mainWindow))
        events->TrayOptionChanged(mainWindow, taskTray);
}

void CloseSplash() {
    EnumThreadWindows(GetCurrentThreadId(), CloseSplashFrom, 0);
}
