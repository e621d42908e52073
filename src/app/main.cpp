#include "app/document_handover.h"
#include "app/main_window.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/startup.h"
#include "settings/settings_io.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showState) {
    // The running instance takes over; this start's document goes with it
    // only when the option asks for it.
    if (HandOverToRunningInstance(commandLine, LoadOpenInRunningWindow() != 0))
        return 0;
    InitApplication(instance);
    if (!InitInstance(Program.settings) || !ParseCommandLine(commandLine, Program) ||
        !CreateMainWindow(showState, Program))
        return 0;
    CloseSplash();
    int exitCode = RunMessageLoop();
    SaveSettingsOnce(Program.settings);
    ExitApplication();
    return exitCode;
}
