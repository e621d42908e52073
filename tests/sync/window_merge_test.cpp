// The window's half of one document changed on two devices through two real
// Syncthing instances: tests/sync/window_merge.py starts the pair and the
// other device, and this runs the real program on this side's folder. It
// opens the document, adds an account in the window and leaves it unsaved,
// says so, waits until the other device's change has been delivered, then
// saves and answers Merge.
//
// The two halves meet through files in a folder of the script's:
// "changed" (written here), "delivered" (written there). Without the
// script's environment there is nothing to run.
#include "document/three_answer_box.h"
#include "resources/resource_ids.h"
#include "win/file_checks.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/settings_fixture.h"
#include "wine/support/shell_fixture.h"
#include "wine/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char kPassword[] = "pass word";
const char kPromptCaption[] = "Document Access Password";
const char kAddCaption[] = " Add a New Account";
const char kExitCaption[] = " Exit Cofferly for Windows 95/NT";
const int kPasswordEdit = 101;
// Each step's wait, and the other device's delivery's; the script gives up
// on the whole before these add up.
const DWORD kStepMs = 30000;
const DWORD kDeliveryMs = 60000;

std::string Environment(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// A visible top-level window of the process with this caption for which
// `wanted` holds, or nullptr.
template <typename Wanted> HWND WindowOf(DWORD processId, const char* caption, Wanted wanted) {
    struct Search {
        DWORD processId;
        const char* caption;
        Wanted& wanted;
        HWND found;
    } search = {processId, caption, wanted, nullptr};
    EnumWindows(
        [](HWND w, LPARAM context) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != s->processId || !IsWindowVisible(w) || WindowText(w) != s->caption ||
                !s->wanted(w))
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <typename Wanted>
HWND WaitForWindowOf(DWORD processId, const char* caption, Wanted wanted, DWORD ms = kStepMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = WindowOf(processId, caption, wanted))
            return found;
        if (GetTickCount() - start > ms)
            return nullptr;
        Pump(50);
    }
}

HWND WaitForWindowOf(DWORD processId, const char* caption) {
    return WaitForWindowOf(processId, caption, [](HWND) { return true; });
}

// One entry of another process's drop-down list. Wine carries this message
// across processes as wide text whichever call sends it, so it is asked so.
std::string EntryOf(HWND list, int entry) {
    wchar_t text[128] = L"";
    if (SendMessageW(list, CB_GETLBTEXTLEN, entry, 0) >= LRESULT(sizeof text / sizeof text[0]))
        return "(too long)";
    SendMessageW(list, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
    char narrow[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

bool WaitForFile(const std::string& path, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!FileExists(path.c_str())) {
        if (GetTickCount() - start > ms)
            return false;
        Pump(100);
    }
    return true;
}

// The program on one document, ended with this: closed the user's way
// (answering the exit question if it comes), else terminated.
class RunningProgram {
  public:
    explicit RunningProgram(const std::string& document) {
        std::string command = "\"" + ProgramPath() + "\" \"" + document + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_))
            ADD_FAILURE() << "cannot start " << command << ": error " << GetLastError();
    }
    ~RunningProgram() {
        if (!process_.hProcess)
            return;
        if (!Close()) {
            ADD_FAILURE() << "the program did not end when closed";
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    DWORD Id() const { return process_.dwProcessId; }
    bool Started() const { return process_.hProcess != nullptr; }
    HWND Main() const {
        return WindowOf(Id(), "Passwords - Cofferly", [](HWND w) {
            char name[32];
            return GetClassNameA(w, name, sizeof name) && std::string(name) == "CofferlyAppClass";
        });
    }
    bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

  private:
    bool Close() {
        if (HWND main = Main())
            PostMessageA(main, WM_CLOSE, 0, 0);
        const DWORD start = GetTickCount();
        while (!Ended() && GetTickCount() - start < 10000) {
            if (HWND question = WindowOf(Id(), kExitCaption, [](HWND) { return true; }))
                PostMessageA(question, WM_COMMAND, IDOK, 0);
            Pump(50);
        }
        return Ended();
    }

    PROCESS_INFORMATION process_ = {};
};

} // namespace

TEST(WindowMerge, AnUnsavedChangeAndTheOtherDevicesDeliveredOneAreMergedAtTheSave) {
    const std::string document = Environment("COFFERLY_SYNC_DOCUMENT");
    const std::string signals = Environment("COFFERLY_SYNC_SIGNALS");
    if (document.empty() || signals.empty())
        GTEST_SKIP() << "run by tests/sync/window_merge.py";

    RunningProgram program(document);
    ASSERT_TRUE(program.Started());
    HWND prompt = WaitForWindowOf(program.Id(), kPromptCaption);
    ASSERT_TRUE(prompt) << "the program did not ask for the document's password";
    DialogView(prompt).SetText(kPasswordEdit, kPassword);
    DialogView(prompt).Press(IDOK);
    ASSERT_TRUE(WaitForWindowOf(program.Id(), "Passwords - Cofferly"));

    // An account added in the window's own editor, and left unsaved.
    HWND main = program.Main();
    PostMessageA(main, WM_COMMAND, IDM_ADD_ACCOUNT, 0);
    HWND editor = WaitForWindowOf(program.Id(), kAddCaption);
    ASSERT_TRUE(editor) << "no account editor";
    DialogView(editor).SetText(IDC_EDITOR_ACCOUNT_NAME, "Laptop");
    DialogView(editor).SetText(IDC_EDITOR_PASSWORD, "from a");
    DialogView(editor).Press(IDOK);
    ASSERT_TRUE(WaitForWindowOf(program.Id(), "Passwords - Cofferly",
                                [](HWND w) { return IsWindowEnabled(w) != FALSE; }));
    HWND list = GetDlgItem(main, IDC_ACCOUNT_LIST);
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3) << "No Selection, Bank and Laptop";

    ASSERT_TRUE(WriteWholeFile(signals + "changed", ""));
    ASSERT_TRUE(WaitForFile(signals + "delivered", kDeliveryMs))
        << "the other device's change was not delivered";

    // The save finds the file changed since it was read, and merges it.
    PostMessageA(main, WM_COMMAND, IDM_SAVE, 0);
    HWND question = WaitForWindowOf(
        program.Id(), "Cofferly", [](HWND w) { return GetDlgItem(w, kLeadingAnswer) != nullptr; });
    ASSERT_TRUE(question) << "the save did not ask about the other device's change";
    DialogView asked(question);
    EXPECT_NE(asked.Text(IDC_BOX_TEXT).find("changed outside Cofferly"), std::string::npos)
        << asked.Text(IDC_BOX_TEXT);
    EXPECT_EQ(asked.Text(kLeadingAnswer), "&Merge");
    EXPECT_TRUE(asked.IsDefaultButton(kLeadingAnswer));
    asked.Press(kLeadingAnswer);

    HWND summary = WaitForWindowOf(program.Id(), "Cofferly", [](HWND w) {
        return GetDlgItem(w, kLeadingAnswer) == nullptr && GetDlgItem(w, IDC_BOX_TEXT);
    });
    ASSERT_TRUE(summary) << "no summary after the merge";
    // From this side: the other's new account, and its change of Bank.
    EXPECT_EQ(DialogView(summary).Text(IDC_BOX_TEXT),
              "File: " + document + "\r\rMerged with " + document +
                  ":\r1 added, 1 changed, 0 removed, 0 kept twice.");
    DialogView(summary).Press(IDOK);
    ASSERT_TRUE(WaitForWindowOf(program.Id(), "Passwords - Cofferly",
                                [](HWND w) { return IsWindowEnabled(w) != FALSE; }));

    // The window shows the merged document: its own order, then the other's.
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(EntryOf(list, 1) + "|" + EntryOf(list, 2) + "|" + EntryOf(list, 3),
              "Bank|Laptop|Desktop");
}
