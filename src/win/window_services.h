// Small window services shared by the main window, the dialogs and the boxes.
#pragma once
#include <windows.h>

// Makes the window topmost or not, without moving, sizing or activating it;
// does nothing without a window.
void SetTopMost(HWND window, int on);

// Centres the window by its outer size on the desktop kept at start-up (the
// desktop window's client area when none was kept), shows it and places it
// behind the topmost windows. Returns 1.
int CenterWindow(HWND window);

// Opens address with the shell's default action (a web site in the user's
// browser); false when the shell reports a failure.
bool ShellOpen(HWND window, const char* address);

struct WindowPosition;

// How far inside the screen's right and bottom edges a remembered place is
// kept: the property sheets and the dialogs, and the file dialogs.
constexpr int kPlaceMargin = 70;
constexpr int kFileDialogPlaceMargin = 35;

// The desktop rectangle kept at start-up, else the desktop window's client
// area.
RECT StartupDesktop();
// The primary screen by its metrics: 0, 0, SM_CXSCREEN, SM_CYSCREEN.
RECT PrimaryScreen();

// Keeps a remembered place on the screen: moves the window, size unchanged,
// to the place's top-left corner, pulled back where needed so that it lies
// at least margin pixels inside screen's right and bottom edges. after and
// flags are SetWindowPos's (SWP_NOSIZE is always added).
void MoveToRememberedPlace(HWND window, const WindowPosition& place, const RECT& screen, int margin,
                           HWND after, UINT flags);

// Records the window's normal position in Top, Left, Height and Width, in
// screen coordinates. Returns 0, keeping the uncorrected values, when the
// taskbar's position cannot be had.
int StorePlacement(HWND window, WindowPosition& position);
// The taskbar's edge: 0 left, 1 top, 2 right, 3 bottom, -1 when the shell
// cannot say. Copies the taskbar's rectangle into rect when one is given.
int TaskbarEdge(HWND window, RECT* rect);
