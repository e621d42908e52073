// Looks at the program's windows from outside, for the install tests, which
// start the program through the desktop and cannot see its windows from the
// host (they live inside Wine's desktop):
//   program_window open PASSWORD TITLE   answers the password prompt, then
//                                        waits for the main window's TITLE
//   program_window check TITLE           one main window, with TITLE
//   program_window close                 closes every main window
// Exit code 0 when it happened, 1 with what it saw otherwise.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kMainClass[] = "CofferlyAppClass";
const char kPromptCaption[] = "Document Access Password";
const int kPasswordEdit = 101;
const DWORD kWaitMs = 60000;

std::string TextOf(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

int CountMainWindows() {
    int count = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, kMainClass, nullptr); w;
         w = FindWindowExA(nullptr, w, kMainClass, nullptr))
        ++count;
    return count;
}

template <typename Find> HWND WaitFor(Find find) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(50))
        if (HWND found = find())
            return found;
    return nullptr;
}

HWND VisiblePrompt() {
    HWND w = FindWindowA(nullptr, kPromptCaption);
    return w && IsWindowVisible(w) ? w : nullptr;
}

int Open(const char* password, const char* title) {
    HWND prompt = WaitFor(VisiblePrompt);
    if (!prompt) {
        std::printf("no password prompt; main windows: %d\n", CountMainWindows());
        return 1;
    }
    HWND edit = GetDlgItem(prompt, kPasswordEdit);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
    PostMessageA(prompt, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(prompt, IDOK)));
    HWND main = WaitFor([title] {
        HWND w = FindWindowA(kMainClass, nullptr);
        return w && IsWindowVisible(w) && TextOf(w) == title ? w : nullptr;
    });
    if (!main) {
        HWND w = FindWindowA(kMainClass, nullptr);
        std::printf("main window title: \"%s\", wanted \"%s\"\n", w ? TextOf(w).c_str() : "(none)",
                    title);
        return 1;
    }
    return 0;
}

int Check(const char* title) {
    HWND w = FindWindowA(kMainClass, nullptr);
    const int count = CountMainWindows();
    if (count == 1 && TextOf(w) == title)
        return 0;
    std::printf("%d main windows, the first titled \"%s\", wanted one titled \"%s\"\n", count,
                w ? TextOf(w).c_str() : "(none)", title);
    return 1;
}

// Ends what is left after a failure (a refused start waits on its message
// box), so that no stray program meets the suites that run next.
int EndRemainingPrograms() {
    int ended = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, "cofferly.exe") != 0)
            continue;
        if (HANDLE process =
                OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
            ++ended;
        }
    }
    CloseHandle(snapshot);
    return ended;
}

int Close() {
    for (HWND w = FindWindowExA(nullptr, nullptr, kMainClass, nullptr); w;
         w = FindWindowExA(nullptr, w, kMainClass, nullptr))
        PostMessageA(w, WM_CLOSE, 0, 0);
    const bool closed =
        WaitFor([] { return CountMainWindows() == 0 ? GetDesktopWindow() : nullptr; }) != nullptr;
    if (!closed)
        std::printf("a main window is still open: \"%s\"\n",
                    TextOf(FindWindowA(kMainClass, nullptr)).c_str());
    Sleep(500); // the closed program's own exit
    if (const int ended = EndRemainingPrograms()) {
        std::printf("%d program(s) still running were ended\n", ended);
        return 1;
    }
    return closed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "open") == 0)
        return Open(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return Check(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "close") == 0)
        return Close();
    std::fprintf(stderr, "usage: program_window open PASSWORD TITLE | check TITLE | close\n");
    return 2;
}
