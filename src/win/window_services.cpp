/*
 * Wraps user32 and shell32 calls that stack, place and measure windows. StorePlacement reads a
 * window's normal rectangle, asks TaskbarEdge where the taskbar lies and leaves the arithmetic to
 * the placement rules; MoveToRememberedPlace applies a WindowPosition to a window. The desktop
 * rectangle in App is the one piece of program state read here, through StartupDesktop.
 */
#include "win/window_services.h"

#include "win/app_values.h"
#include "win/placement_rules.h"
#include "win/window_position.h"

#include <shellapi.h>

#include <algorithm>

void SetTopMost(HWND window, int on) {
    if (!window)
        return;
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

RECT StartupDesktop() {
    RECT desktop = App.desktop;
    if (IsRectEmpty(&desktop))
        GetClientRect(GetDesktopWindow(), &desktop);
    return desktop;
}

RECT PrimaryScreen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void MoveToRememberedPlace(HWND window, const WindowPosition& place, const RECT& screen, int margin,
                           HWND after, UINT flags) {
    // Only the right and bottom are limited: with right 1920 and margin 70, a left of 1900 becomes
    // 1850, while -200 stays.
    const int left = std::min<int>(place.left, screen.right - margin);
    const int top = std::min<int>(place.top, screen.bottom - margin);
    SetWindowPos(window, after, left, top, 0, 0, flags | SWP_NOSIZE);
}

bool ShellOpen(HWND window, const char* address) {
    // ShellExecute's results up to 32 are error numbers.
    const INT_PTR lastShellError = 32;
    HINSTANCE result = ShellExecuteA(window, nullptr, address, nullptr, nullptr, SW_SHOW);
    return reinterpret_cast<INT_PTR>(result) > lastShellError;
}

int CenterWindow(HWND window) {
    const RECT desktop = StartupDesktop();
    RECT outer;
    GetWindowRect(window, &outer);
    int x = ((desktop.right - desktop.left) - (outer.right - outer.left)) / 2;
    int y = ((desktop.bottom - desktop.top) - (outer.bottom - outer.top)) / 2;
    SetWindowPos(window, HWND_NOTOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    return 1;
}

int StorePlacement(HWND window, WindowPosition& position) {
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement fails unless length is set first.
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    const RECT& normal = placement.rcNormalPosition;
    Placement stored = PlacementFromRect(normal.left, normal.top, normal.right, normal.bottom);

    RECT bar;
    // The rectangle is filled only when the edge is known, so bar must not be read before the
    // check below.
    int side = TaskbarEdge(nullptr, &bar);
    if (side != kTaskbarUnknown) {
        APPBARDATA state = {};
        state.cbSize = sizeof state;
        bool autoHide = (SHAppBarMessage(ABM_GETSTATE, &state) & ABS_AUTOHIDE) != 0;
        // A taskbar 62 pixels wide at the left moves left by 60; one at the right or bottom
        // changes nothing.
        stored =
            CorrectForTaskbar(stored, side, bar.right - bar.left, bar.bottom - bar.top, autoHide);
    }
    // The show field is left as the caller had it.
    position.top = stored.top;
    position.left = stored.left;
    position.height = stored.height;
    position.width = stored.width;
    // Also 1 when the taskbar hides itself and nothing was corrected.
    return side != kTaskbarUnknown;
}

int TaskbarEdge(HWND window, RECT* rect) {
    APPBARDATA bar = {};
    bar.cbSize = sizeof bar;
    bar.hWnd = window;
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar))
        return kTaskbarUnknown;
    if (rect)
        *rect = bar.rc;
    return TaskbarSideOf(bar.rc.left, bar.rc.top, bar.rc.right, bar.rc.bottom);
}
