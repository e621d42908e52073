/*
 * Puts a text on the desktop clipboard, checks whether it is still there, and empties the
 * clipboard, with one implementation for Windows and one for other systems. On Windows a call
 * opens the clipboard for one hidden window that lasts as long as the process, and scope guards
 * close it and free what it did not take. Elsewhere a call picks the Wayland or X tool afresh and
 * runs it as a child process with the text on a pipe.
 */
#include "cli/clipboard.h"

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>

namespace {

// The clipboard is opened for a window of ours: opened for none, the
// text set after emptying it would have no owner and be refused.
class ClipboardWindow {
  public:
    // A message-only window of the predefined STATIC class: it is not shown and needs no class
    // registration.
    ClipboardWindow()
        : window_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)) {}
    ~ClipboardWindow() {
        if (window_)
            DestroyWindow(window_);
    }
    ClipboardWindow(const ClipboardWindow&) = delete;
    ClipboardWindow& operator=(const ClipboardWindow&) = delete;
    HWND get() const { return window_; }

  private:
    HWND window_;
};

// Keeps the clipboard open for its scope and shuts other programs out meanwhile. Opening can fail,
// so callers test Open() first.
class OpenedClipboard {
  public:
    // Up to 20 tries with 25 ms after each failure: a clipboard that stays busy costs the caller
    // about 500 ms.
    explicit OpenedClipboard(HWND window) {
        // Another program may hold it for a moment.
        for (int i = 0; i < 20 && !(open_ = OpenClipboard(window) != 0); ++i)
            Sleep(25);
    }
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Open() const { return open_; }

  private:
    bool open_ = false;
};

// Owns a global memory block until HandOver. A successful SetClipboardData gives the block to the
// system, so freeing it then would break the clipboard; after a failure it is still ours and the
// destructor frees it.
class GlobalBlock {
  public:
    explicit GlobalBlock(size_t size) : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {}
    ~GlobalBlock() {
        if (handle_)
            GlobalFree(handle_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return handle_; }
    void HandOver() { handle_ = nullptr; }

  private:
    HGLOBAL handle_;
};

// As the program's Copy Password: Windows 10 and later keep a copy made
// with these formats out of the clipboard history and the cloud clipboard.
void KeepOutOfHistory() {
    // The clipboard must be open and already emptied here, since emptying it later would drop
    // these formats too.
    for (const char* format :
         {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory"}) {
        GlobalBlock block(sizeof(DWORD)); // zero-filled: 0 means "no"
        const UINT number = RegisterClipboardFormatA(format);
        if (block.get() && number && SetClipboardData(number, block.get()))
            block.HandOver();
    }
}

// The UTF-16 units of a UTF-8 text, wiped when they go.
std::vector<wchar_t, WipingAllocator<wchar_t>> Wide(const SecretString& text) {
    // One unit for each UTF-8 byte is enough, plus a closing null. A two-byte letter gives 3
    // units: the letter and 2 nulls. CopyToClipboard copies the spare nulls too, so ClipboardHolds
    // can compare the whole vector.
    std::vector<wchar_t, WipingAllocator<wchar_t>> wide(text.size() + 1, L'\0');
    if (!text.empty())
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()));
    return wide;
}

// Made at first use and kept until exit, so the copied text still has a living owner after the
// call returns.
ClipboardWindow& Owner() {
    static ClipboardWindow window;
    return window;
}

} // namespace

bool CopyToClipboard(const SecretString& text, std::string& error) {
    const auto wide = Wide(text);
    // Filled before the clipboard is opened, so running out of memory leaves the old contents in
    // place.
    GlobalBlock block(wide.size() * sizeof(wchar_t));
    void* bytes = block.get() ? GlobalLock(block.get()) : nullptr;
    if (!bytes) {
        error = "no memory for the clipboard";
        return false;
    }
    memcpy(bytes, wide.data(), wide.size() * sizeof(wchar_t));
    GlobalUnlock(block.get());
    OpenedClipboard clipboard(Owner().get());
    if (!clipboard.Open() || !EmptyClipboard()) {
        error = "the clipboard could not be opened";
        return false;
    }
    KeepOutOfHistory();
    // The old contents are gone by now, so a failure here leaves no text behind.
    if (!SetClipboardData(CF_UNICODETEXT, block.get())) {
        error = "the clipboard did not take the password";
        return false;
    }
    block.HandOver();
    return true;
}

bool ClipboardHolds(const SecretString& text) {
    const auto wide = Wide(text);
    OpenedClipboard clipboard(Owner().get());
    HANDLE data = clipboard.Open() ? GetClipboardData(CF_UNICODETEXT) : nullptr;
    const wchar_t* held = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (!held)
        return false;
    // The size check keeps memcmp inside the block. The closing null is compared too, so a held
    // "abcd" does not pass for "abc".
    const size_t room = GlobalSize(data) / sizeof(wchar_t);
    const bool same =
        room >= wide.size() && !memcmp(held, wide.data(), wide.size() * sizeof(wchar_t));
    GlobalUnlock(data);
    return same;
}

bool ClearClipboard() {
    OpenedClipboard clipboard(Owner().get());
    return clipboard.Open() && EmptyClipboard();
}
#else
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

// Argument lists for one tool, each ended by the null pointer that posix_spawnp needs.
struct Tool {
    std::vector<const char*> copy, paste, clear;
};

bool OnPath(const char* name) {
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // The end position counts as a start, so the last folder is tried too: in "/usr/bin:/bin" the
    // starts are 0 and 9, and 14 ends the loop.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Wayland's own tool when the session is Wayland's, else X's.
const Tool* ChosenTool() {
    // Without --no-newline the pasted text could gain a newline and fail the exact comparison in
    // ClipboardHolds.
    static const Tool wayland{{"wl-copy", nullptr},
                              {"wl-paste", "--no-newline", nullptr},
                              {"wl-copy", "--clear", nullptr}};
    // X is cleared by copying an empty text, hence the same arguments for clear as for copy.
    static const Tool x{{"xclip", "-selection", "clipboard", "-in", nullptr},
                        {"xclip", "-selection", "clipboard", "-out", nullptr},
                        {"xclip", "-selection", "clipboard", "-in", nullptr}};
    // Wayland is tried first because such a session often sets DISPLAY as well, for X programs.
    if (getenv("WAYLAND_DISPLAY") && OnPath("wl-copy"))
        return &wayland;
    if (getenv("DISPLAY") && OnPath("xclip"))
        return &x;
    return nullptr;
}

// Runs the tool with `input` on its standard input, or its standard output
// read into `output`; the other streams go to /dev/null, so that a tool
// that stays to serve the clipboard does not hold our pipes.
bool Run(const std::vector<const char*>& argv, const SecretString* input, SecretString* output) {
    int fds[2];
    // Close-on-exec keeps our end of the pipe out of the tool, which would otherwise hold its own
    // input open and wait forever for its end. The copies made by adddup2 stay open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, input ? 1 : 0, "/dev/null",
                                     input ? O_WRONLY : O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, input ? fds[0] : fds[1], input ? 0 : 1);
    // The tool takes its signals as usual, whatever this thread holds back
    // while it waits to clear the clipboard.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child;
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes,
                                     const_cast<char* const*>(argv.data()), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The tool has its own copy. If we kept the write end, the read loop below would not see the
    // end of the output.
    close(input ? fds[0] : fds[1]);
    const int ours = input ? fds[1] : fds[0];
    bool ok = spawned == 0;
    if (ok && input) {
        for (size_t put = 0; put < input->size();) {
            const ssize_t part = write(ours, input->data() + put, input->size() - put);
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0) {
                ok = false;
                break;
            }
            put += static_cast<size_t>(part);
        }
    } else if (ok) {
        char block[4096];
        for (;;) {
            const ssize_t got = read(ours, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            // Bounds what is kept: at 65536 bytes one more block still fits, so output ends at
            // 69632 bytes at most.
            if (got <= 0 || output->size() > 65536)
                break;
            output->append(block, static_cast<size_t>(got));
        }
        WipeMemory(block, sizeof block);
    }
    // Must come before waitpid: a copying tool reads until its input ends, and we would wait for
    // each other.
    close(ours);
    int status = 0;
    if (spawned == 0)
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool CopyToClipboard(const SecretString& text, std::string& error) {
    const Tool* tool = ChosenTool();
    if (!tool) {
        error = "no clipboard: clip needs xclip under X (DISPLAY) or wl-copy under Wayland "
                "(WAYLAND_DISPLAY)";
        return false;
    }
    if (!Run(tool->copy, &text, nullptr)) {
        error = std::string(tool->copy[0]) + " failed to take the password";
        return false;
    }
    return true;
}

bool ClipboardHolds(const SecretString& text) {
    const Tool* tool = ChosenTool();
    SecretString held;
    return tool && Run(tool->paste, nullptr, &held) && held == text;
}

bool ClearClipboard() {
    const Tool* tool = ChosenTool();
    const SecretString nothing;
    // The empty text is passed by address because a null input would make Run read the tool's
    // output instead.
    return tool && Run(tool->clear, &nothing, nullptr);
}
#endif
