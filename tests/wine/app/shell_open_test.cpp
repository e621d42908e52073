// The program as the shell starts it: registered by its own settings save,
// opened through start.exe the way a double click opens a document, and a
// second open handing over to the instance that runs.
//
// The program has no settings root of its own choosing, so the started
// instances read and write the real one ("Software\Orvane\Cofferly for
// Windows 95/NT" in this prefix), and the shell registration is left
// pointing at the build's cofferly.exe, as any run of the program leaves it.
#include "wine/support/shell_fixture.h"

#include "document/account_document.h"
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "settings/settings_io.h"
#include "settings/settings_root.h"
#include "win/app_values.h"
#include "wine/support/temp_folder.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

const char kPassword[] = "open sesame";
const char kPromptCaption[] = "Document Access Password";
const int kPasswordEdit = 101;

std::string FullProgramPath() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string tests(path, length);
    std::string relative = tests.substr(0, tests.rfind('\\')) + "\\..\\cofferly.exe";
    char full[MAX_PATH];
    GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
    return full;
}

DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// Polls (pumping this thread's messages) until find returns a window.
template <typename Find> HWND WaitFor(Find find, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = find())
            return found;
        if (GetTickCount() - start > ms)
            return nullptr;
        Pump(20);
    }
}

// The captions and texts of another process's open windows, for a failure.
std::string WindowsOf(DWORD processId) {
    struct Listing {
        DWORD processId;
        std::string text;
    } listing = {processId, ""};
    EnumWindows(
        [](HWND w, LPARAM context) CALLBACK -> BOOL {
            auto* l = reinterpret_cast<Listing*>(context);
            if (ProcessOf(w) == l->processId && IsWindowVisible(w)) {
                l->text += "[" + WindowText(w);
                for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                    l->text += " | " + WindowText(c);
                l->text += "] ";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listing));
    return listing.text;
}

int CountMainWindows() {
    int count = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "CofferlyAppClass", nullptr); w;
         w = FindWindowExA(nullptr, w, "CofferlyAppClass", nullptr))
        ++count;
    return count;
}

// Runs start.exe with arguments; with wait, returns its exit code (which
// /wait makes the started program's), else ~0u once start.exe has ended.
DWORD RunStart(const std::string& arguments, bool wait) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    std::string command =
        "\"" + std::string(system) + "\\start.exe\" " + (wait ? "/wait " : "") + arguments;
    DWORD exitCode;
    RunPumping(command, 20000, &exitCode);
    return wait ? exitCode : ~0u;
}

std::set<DWORD> ProgramProcesses() {
    std::set<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, "cofferly.exe") == 0)
            found.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Every cofferly.exe that starts while this lives is ended with it: closed
// the user's way (answering the exit question if it comes), else terminated.
class StartedPrograms {
  public:
    StartedPrograms() : before_(ProgramProcesses()) {}
    ~StartedPrograms() {
        for (DWORD id : ProgramProcesses())
            if (!before_.count(id))
                End(id);
    }
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

  private:
    static void End(DWORD id) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process)
            return;
        for (HWND w = FindWindowExA(nullptr, nullptr, "CofferlyAppClass", nullptr); w;
             w = FindWindowExA(nullptr, w, "CofferlyAppClass", nullptr))
            if (ProcessOf(w) == id)
                PostMessageA(w, WM_CLOSE, 0, 0);
        DWORD start = GetTickCount();
        while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT && GetTickCount() - start < 5000) {
            HWND question = GetForegroundWindow();
            if (question && ProcessOf(question) == id &&
                WindowText(question) == " Exit Cofferly for Windows 95/NT")
                PostMessageA(question, WM_COMMAND, IDOK, 0);
            Pump(0);
        }
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
        }
        CloseHandle(process);
    }

    std::set<DWORD> before_;
};

// Registers the build's program the way its settings save does, under a
// private settings root so that this process's settings go nowhere.
void RegisterProgram(const std::string& program) {
    char savedRoot[kSettingsPathSize];
    char savedModule[sizeof App.modulePath];
    snprintf(savedRoot, sizeof savedRoot, "%s", SettingsRoot);
    snprintf(savedModule, sizeof savedModule, "%s", App.modulePath);
    char root[128];
    snprintf(root, sizeof root, "Software\\Cofferly Tests\\shell-open-%lu", GetCurrentProcessId());
    SetSettingsRoot(root);
    snprintf(App.modulePath, sizeof App.modulePath, "%s", program.c_str());
    CharLowerA(App.modulePath); // as start-up takes it
    SaveSettings(ProgramSettings);
    RegDeleteTreeA(HKEY_CURRENT_USER, root);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Cofferly Tests"); // refused while others use it
    SetSettingsRoot(savedRoot);
    snprintf(App.modulePath, sizeof App.modulePath, "%s", savedModule);
}

void WriteAccounts(const std::string& path) {
    static AccountDocument document;
    std::memset(&document, 0, sizeof document);
    snprintf(document.fileName, sizeof document.fileName, "%s", path.c_str());
    document.header.passwordDigest = PasswordDigest(kPassword);
    document.recordCount = 1;
    document.records[0] = Account("Bank", "jo", "secret", "www.example.org");
    DialogPositions places = {};
    ASSERT_TRUE(WriteDocument(nullptr, document, ProgramKey, places));
}

// The option the started instances read, in the real settings root, for
// as long as this lives; removed afterwards, after the instances have saved.
class RunningWindowOption {
  public:
    explicit RunningWindowOption(DWORD value) {
        key_ = std::string(kDefaultSettingsRoot) + "\\Options";
        RegSetKeyValueA(HKEY_CURRENT_USER, key_.c_str(), kName, REG_DWORD, &value, sizeof value);
    }
    ~RunningWindowOption() { RegDeleteKeyValueA(HKEY_CURRENT_USER, key_.c_str(), kName); }
    RunningWindowOption(const RunningWindowOption&) = delete;
    RunningWindowOption& operator=(const RunningWindowOption&) = delete;

  private:
    static constexpr const char* kName = "OpenInRunningWindow";
    std::string key_;
};

// Answers the next access password prompt; returns the process that asked,
// or 0 when none came.
DWORD AnswerPasswordPrompt() {
    // Shown only once its initialisation, which empties the field, is over.
    HWND prompt = WaitFor(
        [] {
            HWND w = FindWindowA(nullptr, kPromptCaption);
            return w && IsWindowVisible(w) ? w : nullptr;
        },
        20000);
    if (!prompt)
        return 0;
    SendMessageA(GetDlgItem(prompt, kPasswordEdit), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(kPassword));
    char typed[64] = "";
    SendMessageA(GetDlgItem(prompt, kPasswordEdit), WM_GETTEXT, sizeof typed,
                 reinterpret_cast<LPARAM>(typed));
    EXPECT_STREQ(typed, kPassword);
    const DWORD id = ProcessOf(prompt);
    PostMessageA(prompt, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(prompt, IDOK)));
    return id;
}

HWND WaitForTitle(const std::string& title) {
    return WaitFor(
        [&title] {
            HWND w = FindWindowA("CofferlyAppClass", nullptr);
            return w && IsWindowVisible(w) && WindowText(w) == title ? w : nullptr;
        },
        20000);
}

} // namespace

TEST(ShellOpen, OpeningADocumentStartsTheProgramWithItAndASecondOpenHandsOver) {
    ASSERT_EQ(CountMainWindows(), 0) << "another instance would take the start over";
    TempFolder folder;
    // A blank in the name: the registered command must quote the path.
    const std::string document = folder.File("Home Accounts.cfy");
    const std::string other = folder.File("Other.cfy");
    ASSERT_NO_FATAL_FAILURE(WriteAccounts(document));
    ASSERT_NO_FATAL_FAILURE(WriteAccounts(other));
    RegisterProgram(FullProgramPath());

    RunningWindowOption option(0);
    StartedPrograms programs;
    RunStart("\"" + document + "\"", false);
    const DWORD programId = AnswerPasswordPrompt();
    ASSERT_NE(programId, 0u) << "the program did not ask for the document's password";
    EXPECT_NE(programId, GetCurrentProcessId());

    // The title names the document that came on the command line.
    HWND main = WaitForTitle("Home Accounts - Cofferly");
    ASSERT_TRUE(main) << "open: " << WindowsOf(programId);

    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(main) || !IsWindowVisible(main));
    EXPECT_EQ(RunStart("\"" + other + "\"", true), 0u) << "the second instance's exit code";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main)) << "the running instance is shown normally again";
    Pump(200);
    EXPECT_FALSE(FindWindowA(nullptr, kPromptCaption)) << "the second path is not opened";
    EXPECT_EQ(WindowText(main), "Home Accounts - Cofferly") << "the second path is ignored";
    EXPECT_EQ(CountMainWindows(), 1);
    EXPECT_EQ(ProgramProcesses().count(programId), 1u) << "the first instance runs on";
}

TEST(ShellOpen, WithOpenInRunningWindowASecondOpenOpensItsDocumentInTheRunningWindow) {
    ASSERT_EQ(CountMainWindows(), 0) << "another instance would take the start over";
    TempFolder folder;
    const std::string document = folder.File("Home Accounts.cfy");
    const std::string other = folder.File("Other Accounts.cfy");
    ASSERT_NO_FATAL_FAILURE(WriteAccounts(document));
    ASSERT_NO_FATAL_FAILURE(WriteAccounts(other));
    RegisterProgram(FullProgramPath());

    RunningWindowOption option(1);
    StartedPrograms programs;
    RunStart("\"" + document + "\"", false);
    const DWORD programId = AnswerPasswordPrompt();
    ASSERT_NE(programId, 0u) << "the program did not ask for the document's password";
    HWND main = WaitForTitle("Home Accounts - Cofferly");
    ASSERT_TRUE(main) << "open: " << WindowsOf(programId);

    ShowWindow(main, SW_MINIMIZE);
    // The second start ends once the path is taken, before the password is asked.
    EXPECT_EQ(RunStart("\"" + other + "\"", true), 0u) << "the second instance's exit code";
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(AnswerPasswordPrompt(), programId) << "the running instance asks";
    EXPECT_TRUE(WaitForTitle("Other Accounts - Cofferly")) << "open: " << WindowsOf(programId);

    // A start without a path changes nothing.
    DWORD exitCode = 99;
    ASSERT_TRUE(RunPumping("\"" + FullProgramPath() + "\"", 20000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    Pump(200);
    EXPECT_FALSE(FindWindowA(nullptr, kPromptCaption));
    EXPECT_EQ(WindowText(main), "Other Accounts - Cofferly");
    EXPECT_EQ(CountMainWindows(), 1);
    EXPECT_EQ(ProgramProcesses().count(programId), 1u);
}
