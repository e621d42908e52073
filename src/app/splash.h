// The splash box shown during start-up and as the About box.
#pragma once
#include <windows.h>

#include "ui/shell_events.h"

// The box's window; none while the box is closed.
extern HWND SplashWindow;

// Destroys the box's window, if any, and forgets it; every dialog and box
// runs it first, through the shell's events (ui/shell_events.h) that the
// box's window carries.
void DestroySplash();

// Measures the picture, registers the box's class and shows the box for the
// time of start-up, the box and its picture scaled for dpi. Returns 1, or 0
// after a message.
int RegisterSplash(HINSTANCE instance, int dpi);
// Opens the box centred on the desktop, or brings an open box forward.
// Returns 1, or 0 after a message.
int ShowSplash();
LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sets picture to 0, 0, width, height of the bitmap. Returns 1, or 0 after a
// notice naming the failing call.
int PicSize(unsigned bitmapId, RECT* picture);
// Draws the bitmap at its natural size with its top-left corner at point.
int DrawPicture(HDC dc, unsigned bitmapId, POINT point);
