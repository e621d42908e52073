#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "settings/settings_io.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showState) {
    // The running instance takes over; this start's command line is dropped.
    if (BringRunningInstanceForward())
        return 0;
    InitApplication(instance);
    if (!InitInstance(LiveSettings) || !ParseCommandLine(commandLine, LiveSettings) ||
        !CreateMainWindow(showState, LiveSettings))
        return 0;
    CloseSplash();
    int exitCode = RunMessageLoop();
    SaveSettingsOnce();
    ExitApplication();
    return exitCode;
}
