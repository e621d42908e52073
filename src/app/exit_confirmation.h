// The question asked before the program closes on the user's request.
#pragma once
#include <windows.h>

// Returns 1 when the program may close, 0 to keep it open. confirm is the
// Confirm option: 0 closes without asking; the dialog's check box writes it
// back when the user answers Yes. nullptr asks without the check box.
int ConfirmExit(HWND owner, int* confirm);
