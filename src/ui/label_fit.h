// Labels widened to show their whole text at a DPI other than 96. A dialog
// grows with its font in whole dialog units, and the scaled face may grow a
// little more than they do, so a label that fits at 96 DPI can lack a few
// pixels at another. At 96 DPI nothing is touched.
#pragma once
#include <windows.h>

// Widens each label, check box and radio button of the dialog whose text is
// wider than its room, into free space only: never past the dialog's edge,
// the frame it lies in or the next control on its line.
void WidenCutLabels(HWND dialog, int dpi);
