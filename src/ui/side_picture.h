// The side picture of the account editor and the Options pages at a DPI
// other than 96: the template's picture keeps its 96-DPI pixels, while the
// dialog grows with its font's units.
#pragma once
#include <windows.h>

// Gives each picture static of the dialog the side picture grown as the
// dialog's units grow, from the one drawn at or above the DPI, made smaller
// where it has to be. At 96 DPI nothing is touched.
void ScaleSidePictures(HWND dialog, int dpi);
