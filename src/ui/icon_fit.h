// Icons of a dialog kept in their place at a DPI other than 96. An icon
// static takes the system icon's size, which grows with the DPI, while the
// dialog grows with its font's units, which may grow less: the icon would
// reach over the label or rule beside it. At 96 DPI nothing is touched.
#pragma once
#include <windows.h>

// Moves each icon of the dialog that grew more than the dialog's units up
// or to the left, by no more than the difference, off the controls that a
// 96-DPI icon grown with the units leaves alone.
void PullBackGrownIcons(HWND dialog, int dpi);
