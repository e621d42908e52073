// Operations of other parts that the shell calls but that are not in the
// program yet. Each has a minimal body in a *_standin.cpp file of this
// folder; replace this include by the real header when the part arrives.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;

// File commands: closes the open document. The stand-in saves a modified,
// writable document when AutoSave is on, else asks Yes (save) or No (drop);
// it returns 0, keeping the document open, only when the save fails.
int CloseDocument(HWND mainWindow, AccountDocument& document);

// Options sheet, opened on one of its pages: the stand-in shows nothing and
// reports a cancel.
enum OptionsPage : int { kGeneralPage = 0, kPrintingPage = 1, kExplorerPage = 2 };
int ShowOptions(HWND owner, AccountDocument& document, AppSettings& settings, int startPage);

// Display timer: hides the shown account once its time has passed.
void CALLBACK HideTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD tickTime);
