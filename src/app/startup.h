// Start-up and shut-down around the message loop.
#pragma once
#include <windows.h>

struct ProgramRecords;
struct SettingsRecord;

// Fills the application-wide values. Always succeeds.
int InitApplication(HINSTANCE instance);
// Settings, accelerators, the splash box and the main window class. Returns
// 1, or 0 after the failing step's message.
int InitInstance(SettingsRecord& settings);
// Class CofferlyAppClass. Returns 1, or 0 after kMsgWindowClassFailed.
int RegisterMainWindowClass();
// Empty, the setup switch, or one complete document path. Returns 0 to stop.
int ParseCommandLine(const char* commandLine, ProgramRecords& program);
// Creates and shows the main window over program, which must outlive it;
// none after kMsgMainWindowFailed.
HWND CreateMainWindow(int showState, ProgramRecords& program);
// Offers every message to the accelerators first. Returns the quit code.
int RunMessageLoop();
// Releases what InitApplication allocated. Returns 1.
int ExitApplication();
