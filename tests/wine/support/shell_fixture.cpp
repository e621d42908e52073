#include "wine/support/shell_fixture.h"

#include "app/menu_update.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "document/document_key.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/support/settings_fixture.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/window_dpi.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Start-up's one-time steps, without the settings in the registry.
class ShellEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        InitApplication(GetModuleHandleA(nullptr));
        App.accelerators = LoadAcceleratorsA(App.instance, MAKEINTRESOURCEA(IDA_MAIN));
        ASSERT_TRUE(App.accelerators);
        ASSERT_TRUE(RegisterSplash(App.instance, SystemDpi()));
        CloseSplash();
        ASSERT_TRUE(RegisterMainWindowClass());
    }
};

// The variable exists for its initializer, which registers the environment before main runs the
// tests. Googletest owns the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

void TestDefaults(AppSettings& s) {
    std::memset(&s, 0, sizeof s);
    s.mainWindow = {60, 40, 0, 0, 1};
    s.tips = 1;
    s.timeOut = 30;
    s.confirm = 1;
    s.randomSize = 8;
}

// A hook procedure gets no pointer of the caller's, so it finds its log here. Only one CommandLog
// can therefore live at a time.
CommandLog* activeLog = nullptr;

} // namespace

// The loop body comes before the time check, so Pump(0) still handles what is queued. The unsigned
// difference survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
void Pump(unsigned ms) {
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Peeking has removed the quit message. It is posted again so that TakeQuit or an
                // outer loop still sees it.
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps until a message arrives, for 10 ms at most, instead of spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

bool TakeQuit() {
    MSG message;
    // The filter takes WM_QUIT alone and leaves other messages queued.
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::string ListEntryText(HWND list, LRESULT entry) {
    const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, entry, 0);
    if (length < 0)
        return {};
    // CB_GETLBTEXT takes no size: the buffer is the entry's own length.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(strlen(text.c_str()));
    return text;
}

CommandLog::CommandLog(HWND window) : window_(window) {
    activeLog = this;
    // WH_CALLWNDPROC sees messages that are sent, before the window procedure gets them. The
    // thread number limits it to this thread's windows.
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
}

CommandLog::~CommandLog() {
    UnhookWindowsHookEx(hook_);
    activeLog = nullptr;
}

LRESULT CALLBACK CommandLog::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && activeLog && sent->hwnd == activeLog->window_ &&
        sent->message == WM_COMMAND)
        activeLog->commands_.push_back(LOWORD(sent->wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {
// Each test's settings, such as the protected documents that its reads and
// writes note, go below a root of its own.
std::unique_ptr<OwnSettingsRoot> testSettingsRoot;
} // namespace

void MainWindowTest::SetUp() {
    testSettingsRoot = std::make_unique<OwnSettingsRoot>();
    TestDefaults(ProgramSettings.options);
    SetBeepSwitch(0);
    std::memset(&Document, 0, sizeof Document);
    ProgramKey.Clear();
}

void MainWindowTest::TearDown() {
    Destroy();
    CloseSplash();
    testSettingsRoot.reset();
}

HWND MainWindowTest::Create(int showState) {
    window_ = CreateMainWindow(showState, Program);
    EXPECT_TRUE(window_);
    EXPECT_EQ(App.mainWindow, window_);
    return window_;
}

void MainWindowTest::Destroy() {
    if (window_ && IsWindow(window_)) {
        // Changes a test left behind are dropped without the save question,
        // which would otherwise wait for an answer nobody gives.
        Document.modified = 0;
        DestroyWindow(window_);
        EXPECT_TRUE(TakeQuit());
    }
    window_ = nullptr;
}

void MainWindowTest::LoadAccounts(const std::vector<AccountRecord>& records, int selection) {
    Document.loaded = 1;
    Document.recordCount = static_cast<uint32_t>(records.size());
    HWND list = Item(IDC_ACCOUNT_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Selection"));
    for (size_t i = 0; i < records.size(); ++i) {
        Document.records[i] = records[i];
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(records[i].accountName));
    }
    EnableWindow(list, TRUE);
    Select(selection);
}

void MainWindowTest::Select(int entry) {
    SendMessageA(Item(IDC_ACCOUNT_LIST), CB_SETCURSEL, entry, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the menus are brought up to date by
    // hand.
    UpdateMenus(window_, Document, ProgramSettings.options);
}

// A command the menu lacks gives 0xFFFFFFFF, which has all the flag bits set; compare with that
// before testing single flags.
UINT MainWindowTest::MenuState(unsigned command) const {
    return GetMenuState(GetMenu(window_), command, MF_BYCOMMAND);
}

LRESULT MainWindowTest::ButtonState(unsigned command) const {
    return SendMessageA(Item(IDC_TOOLBAR), TB_GETSTATE, command, 0);
}

AccountRecord Account(const char* name, const char* login, const char* password, const char* site) {
    AccountRecord r = {};
    snprintf(r.accountName, sizeof r.accountName, "%s", name);
    snprintf(r.loginName, sizeof r.loginName, "%s", login);
    snprintf(r.password, sizeof r.password, "%s", password);
    snprintf(r.webSite, sizeof r.webSite, "%s", site);
    return r;
}

bool RunPumping(std::string command, DWORD timeoutMs, DWORD* exitCode, const char* desktop) {
    *exitCode = 99;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string desktopName = desktop ? desktop : "";
    if (desktop)
        startup.lpDesktop = &desktopName[0];
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << command << ": error " << GetLastError();
        return false;
    }
    DWORD start = GetTickCount();
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) !=
               WAIT_OBJECT_0 &&
           GetTickCount() - start < timeoutMs)
        Pump(0);
    bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (ended) {
        GetExitCodeProcess(process.hProcess, exitCode);
    } else {
        ADD_FAILURE() << "did not end: " << command;
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

// NIM_MODIFY fails for an icon the shell does not hold, so its result answers the question without
// adding one. The window and kTrayIconId together identify the icon.
bool TrayIconExists(HWND window) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}
