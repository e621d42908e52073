// The program's start-up in its steps, each timed, for putting the start-up
// time down to them beside the yardstick's same steps (startup_yardstick
// built with YARDSTICK_STEPS). Runs the entry point's sequence with the
// program's own functions, start-up's and the main window's creation
// opened up into their calls, then pumps until the window is painted and idle, prints one
// "STEP name ms" line per step and ends without saving the settings.
#include "app/document_handover.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/program_records.h"
#include "app/menu_update.h"
#include "app/splash.h"
#include "app/startup.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "settings/settings_root.h"
#include "win/app_values.h"
#include "win/placement_rules.h"
#include "win/window_dpi.h"

#include "startup_steps.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    StepClock clock;
    HandOverToRunningInstance("", LoadOpenInRunningWindow() != 0);
    clock.Step("single_instance");
    InitApplication(instance);
    clock.Step("paths_brushes");
    SetSettingsRoot(kDefaultSettingsRoot);
    LoadSettings(Program.settings);
    App.helpViewer = Program.settings.options.helpViewer;
    clock.Step("settings");
    App.accelerators = LoadAcceleratorsA(App.instance, MAKEINTRESOURCEA(IDA_MAIN));
    clock.Step("accelerators");
    if (!RegisterSplash(App.instance, SystemDpi()))
        return 1;
    clock.Step("splash_shown");
    if (!RegisterMainWindowClass() || !ParseCommandLine("", Program))
        return 1;
    clock.Step("main_class");
    const AppSettings& settings = Program.settings.options;
    const FormLayout layout = LayoutForm(SystemDpi());
    OuterSize size =
        MainWindowOuterSize(layout.clientWidth, layout.clientHeight,
                            GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
                            GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYMENU));
    HWND window = CreateWindowExA(settings.topMost ? WS_EX_TOPMOST : 0, kMainWindowClass,
                                  "Cofferly", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX,
                                  settings.mainWindow.left, settings.mainWindow.top, size.width,
                                  size.height, nullptr, nullptr, App.instance, &Program);
    if (!window)
        return 1;
    clock.Step("main_window_created");
    ShowWindow(window, showState == SW_SHOWMAXIMIZED ? SW_RESTORE : showState);
    clock.Step("main_window_shown");
    UpdateWindow(window);
    clock.Step("main_window_painted");
    UpdateMenus(window, Program.document, settings);
    SetFocus(Program.form.list);
    clock.Step("menus_focus");
    CloseSplash();
    clock.Step("splash_closed");
    PumpUntilIdle();
    clock.Step("repainted_idle");
    clock.Print();
    return 0;
}
