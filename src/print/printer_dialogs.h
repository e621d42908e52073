// The printer font and the printer choice, picked in the platform's dialogs.
#pragma once
#include <windows.h>

struct PrinterFont;

// Lets the user choose the printer font among the screen fonts, opening on
// the stored face and size. OK stores the size in whole points (positive);
// Cancel leaves the record as it was. Returns 1 for OK, else 0.
int ChoosePrinterFont(HWND mainWindow, PrinterFont& font);

// The print-setup dialog on the shared printer record, so that the next
// Print preselects the printer chosen here. Returns 1 for OK, else 0.
int PrinterSetup(HWND mainWindow);
