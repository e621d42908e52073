/*
 * Runs the program from start to exit; a start step that fails ends it with 0, before the message
 * loop and the saving of settings.
 */
#include "app/main_window.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showState) {
    // The running instance takes over; this start's command line is dropped.
    if (BringRunningInstanceForward())
        return 0;
    InitApplication(instance);
    if (!InitInstance(Program.settings) || !ParseCommandLine(commandLine, Program) ||
        !CreateMainWindow(showState, Program))
        return 0;
    CloseSplash();
    int exitCode = RunMessageLoop();
    // Has no effect if the session's end has already saved them.
    SaveSettingsOnce(Program.settings);
    ExitApplication();
    return exitCode;
}
