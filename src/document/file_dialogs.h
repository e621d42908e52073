// The common open and save dialogs of the file commands.
#pragma once
#include <windows.h>

struct WindowPosition;

// Each dialog opens at place, kept on the screen, and records its place
// there when a file is chosen.

// path (kFileNameSize characters) gives the initial folder and receives the
// chosen file. readOnly, when given, ticks the dialog's read-only box and
// receives its state; without it the box is hidden. True on OK.
bool AskOpenFileName(HWND owner, char* path, unsigned filterNumber, unsigned titleNumber,
                     int* readOnly, WindowPosition& place);

// path (kFileNameSize characters) is proposed whole and receives the chosen
// name; a name typed without an extension gets the default one. The dialog
// itself asks before an existing file is replaced. True on OK.
bool AskSaveFileName(HWND owner, char* path, unsigned filterNumber, unsigned titleNumber,
                     unsigned extensionNumber, WindowPosition& place);
