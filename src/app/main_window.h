// The main window: its class, its procedure and its closing step.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;
class DocumentKey;
struct ProgramRecords;
struct SettingsRecord;
class ShellEvents;

extern const char kMainWindowClass[]; // "CofferlyAppClass"

// The window's lpCreateParams is the ProgramRecords it works on, attached at
// WM_NCCREATE; messages before then go to DefWindowProc.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The records the main window was created over.
ProgramRecords& RecordsOf(HWND mainWindow);
// What the layers below tell the shell, followed for the main window, which
// carries it from WM_NCCREATE; the splash box carries it while it is open.
ShellEvents& ProgramEvents();

// Closes the document (offering to save it), stops the timer, remembers the
// document and the window's place, removes the tray icon and posts the quit
// message. Returns 0, changing nothing, when the user keeps the document.
int CloseMainWindow(HWND window, AccountDocument& document, DocumentKey& key,
                    SettingsRecord& settings);

// The settings saved at the end of the run: after the loop, or already when
// the session ends; whichever comes first saves, the other has nothing to do.
int SaveSettingsOnce(const SettingsRecord& settings);
