// A dialog's base units now and at 96 DPI, by which its template's figures
// grow with the DPI.
#pragma once
#include <windows.h>

// The pixels of 4 horizontal and 8 vertical dialog units; zero on failure.
SIZE DialogUnits(HWND dialog);
// The same for the dialog's font at its points at 96 DPI, measured as the
// dialog manager measures a font.
SIZE DialogUnitsAtBaseDpi(HWND dialog, int dpi);
