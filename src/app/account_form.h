// The account form of the main window: the list, the four fields and their
// captions, built when the window is created.
#pragma once
#include <windows.h>

struct AccountDocument;

// WM_CREATE: title, tray icon, toolbar, the cleared document, the controls,
// the display timer and, when asked for, the last document. Returns 1, or 0
// after the failing step has shown its message.
int CreateForm(HWND window, const CREATESTRUCTA* creation, AccountDocument& document);
