#include "app/startup.h"

#include "app/command_line.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/menu_update.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "settings/settings_root.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "win/file_paths.h"
#include "win/placement_rules.h"
#include "win/text_ops.h"
#include "win/window_dpi.h"

#include <commctrl.h>

namespace {

// Takes the handle by reference so that the caller's copy becomes null and a second release does
// nothing.
void ReleaseGlobal(HGLOBAL& block) {
    if (block)
        GlobalFree(block);
    block = nullptr;
}

} // namespace

int InitApplication(HINSTANCE instance) {
    InitCommonControls();
    App.instance = instance;
    const DWORD room = sizeof App.modulePath - 1;
    // A path that is cut short returns room as its length and a failure returns 0, so the
    // terminator lands inside the buffer either way; a failure leaves an empty path.
    DWORD length = GetModuleFileNameA(nullptr, App.modulePath, room);
    App.modulePath[length < room ? length : room] = '\0';
    CharLowerA(App.modulePath);
    // The help file is expected beside the program under the same name: c:\apps\x.exe gives
    // c:\apps\x.hlp.
    std::string help = PathStripExtension(App.modulePath) + ".hlp";
    BoundedCopy(App.helpPath, sizeof App.helpPath, help.c_str());
    App.buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    App.windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    GetClientRect(GetDesktopWindow(), &App.desktop);
    // The null handles let ExitApplication skip memory blocks that no print dialog has filled in.
    App.printer = PRINTDLGA{};
    // An empty helpPath stands for a missing help file.
    if (!FileExists(App.helpPath))
        App.helpPath[0] = '\0';
    // Whether the guide is there is asked at each use, so that a missing
    // guide's notice names it.
    std::string guide = PathStripExtension(App.modulePath) + ".html";
    BoundedCopy(App.guidePath, sizeof App.guidePath, guide.c_str());
    return 1;
}

int RegisterMainWindowClass() {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = App.instance;
    wc.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_KEYS));
    // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
    wc.hIconSm = static_cast<HICON>(LoadImageA(App.instance, MAKEINTRESOURCEA(IDI_SMALL),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The class structure takes a system colour index plus one in place of a brush; the added one
    // keeps colour 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
    wc.lpszClassName = kMainWindowClass;
    if (!RegisterClassExA(&wc))
        return NoticeBox(kMsgWindowClassFailed, kMainWindowClass, static_cast<int>(GetLastError()));
    return 1;
}

int InitInstance(SettingsRecord& settings) {
    SetSettingsRoot(kDefaultSettingsRoot);
    LoadSettings(settings);
    App.helpViewer = settings.options.helpViewer;
    App.accelerators = LoadAcceleratorsA(App.instance, MAKEINTRESOURCEA(IDA_MAIN));
    if (!App.accelerators)
        return NoticeBox(kMsgAcceleratorsFailed, static_cast<int>(GetLastError()));
    if (!RegisterSplash(App.instance, SystemDpi()))
        return 0;
    return RegisterMainWindowClass();
}

int ParseCommandLine(const char* commandLine, ProgramRecords& program) {
    AppSettings& settings = program.settings.options;
    CommandLineRequest request = InterpretCommandLine(commandLine);
    switch (request.kind) {
    case CommandLineKind::Empty: return 1;
    case CommandLineKind::Setup:
        settings.shortcutRequests.addStartMenu = 1;
        // No owner: the main window does not exist yet.
        ShowOptions(nullptr, program.document, program.settings, kExplorerPage);
        return 1;
    case CommandLineKind::Document:
        BoundedCopy(settings.fileSpec, sizeof settings.fileSpec, request.path.c_str());
        settings.commandLineFile = 1;
        return 1;
    case CommandLineKind::Refused:
        BoundedCopy(settings.fileSpec, sizeof settings.fileSpec, request.path.c_str());
        return NoticeBox(kMsgCommandLineRefused, settings.fileSpec);
    }
    return 0;
}

HWND CreateMainWindow(int showState, ProgramRecords& program) {
    const AppSettings& settings = program.settings.options;
    const FormLayout layout = LayoutForm(SystemDpi());
    OuterSize size =
        MainWindowOuterSize(layout.clientWidth, layout.clientHeight,
                            GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
                            GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYMENU));
    HWND window = CreateWindowExA(settings.topMost ? WS_EX_TOPMOST : 0, kMainWindowClass,
                                  "Cofferly", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX,
                                  settings.mainWindow.left, settings.mainWindow.top, size.width,
                                  size.height, nullptr, nullptr, App.instance, &program);
    if (!window) {
        DWORD error = GetLastError();
        // A refused creation has already posted the quit message; left in
        // the queue it would end the notice box before the user saw it.
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        NoticeBox(kMsgMainWindowFailed, "Cofferly", static_cast<int>(error));
        return nullptr;
    }
    ShowWindow(window, showState == SW_SHOWMAXIMIZED ? SW_RESTORE : showState);
    UpdateWindow(window);
    UpdateMenus(window, program.document, settings);
    SetFocus(program.form.list);
    return window;
}

int RunMessageLoop() {
    MSG message = {};
    // 0 is the quit message and -1 an error: both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) == 1) {
        // A key that the accelerators take has already been turned into its command and must not
        // be dispatched a second time.
        if (!TranslateAcceleratorA(App.mainWindow, App.accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // After an error the last message is not WM_QUIT, so the exit code is 0.
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

int ExitApplication() {
    ReleaseGlobal(App.printer.hDevMode);
    ReleaseGlobal(App.printer.hDevNames);
    return 1;
}
