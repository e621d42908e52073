// Routes every WM_COMMAND of the main window through its row of the command
// table to the operation that carries it out, then refreshes the menu and
// toolbar.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AccountForm;
struct AppSettings;
class DocumentKey;
struct SettingsRecord;

// commandWord: the command number in the low word, the list's notification
// code in the high word.
void DoCommand(HWND window, WPARAM commandWord, HWND control, const AccountForm& form,
               AccountDocument& document, DocumentKey& key, SettingsRecord& settings);

// The shell's own commands: IDM_EXIT, IDM_MINIMIZE and IDM_TOP_MOST.
int RequestExit(HWND window);
int MinimizeMainWindow(HWND window);
int ToggleTopMost(HWND window, AppSettings& settings);
