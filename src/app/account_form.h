// The account form of the main window: the list, the four fields and their
// captions, built when the window is created.
#pragma once
#include <windows.h>

struct AccountForm;

// The list, the four fields and their captions, the ones that show the
// document kept in form (emptied by the caller beforehand). Returns 1, or 0
// after kMsgChildWindowFailed for the control that could not be made.
int CreateForm(HWND window, AccountForm& form);
