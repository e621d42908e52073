// The program's three shell shortcuts: in the Start menu's "Orvane" group,
// on the desktop and in the Startup folder.
#pragma once
#include <windows.h>

struct ShortcutRequests;

// Places, as numbers; any other number counts as the Start menu when the
// folder is looked up.
enum ShortcutPlace : int { kStartMenuPlace = 0, kDesktopPlace = 1, kStartupPlace = 2 };
enum : unsigned { kShortcutPathSize = 256 };

// The place's folder from the user's shell-folder table, without a trailing
// backslash (the Start menu's with "\Orvane" appended), into buffer of
// kShortcutPathSize characters. Returns 0 when there is none or it does not
// fit.
int ShortcutFolder(int place, char* buffer);
// The folder with "\Cofferly.lnk"; 0 as ShortcutFolder.
int ShortcutPath(int place, char* buffer);
bool ShortcutExists(int place);
// Each returns 1, or 0 (after a message, unless the place has no folder).
int CreateShortcut(HWND owner, int place);
int DeleteShortcut(HWND owner, int place);
// Creations first, then removals; one failure does not stop the others.
// Clears every request. Returns 1.
int ApplyShortcutRequests(HWND owner, ShortcutRequests& requests);
