// The maker's web site, from the Version page and the Help menu.
#pragma once
#include <windows.h>

extern const char kWebSiteAddress[];

// Opens the address in the user's browser. Returns 1, or 0 after the
// information beep when the shell cannot open it (no message).
int VisitWebSite(HWND window);
