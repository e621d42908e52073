// Times whole-process start-up of window programs, from CreateProcess to the
// moment the main window is on the screen and painted:
//
//   startup_timer time RUNS [--settle MS STATUS] CLASS EXE [CLASS EXE ...]
//       starts each program once untimed (first-run work, cold caches), then
//       RUNS times each, the programs taking turns, and prints the medians.
//       A CLASS of "-" stands for a program that shows no window: its start
//       is timed to the end of its process.
//   startup_timer wait CLASS TIMEOUT_MS
//       waits for a shown, painted window of CLASS and prints its screen
//       rectangle as "left top right bottom".
//
// Two completion rules. In the process (this program's own, kept for
// comparison): the first poll where the window of CLASS belonging to the new
// process is visible and not minimised, neither it nor any visible child has
// an update region left, and WaitForInputIdle answers 0 - which under Wine
// it does from a process's first moments, so in effect "nothing left to
// paint". From outside (with --settle): the last change of the screen's
// pixels, as x_settle sees them on the X display, that is followed by MS
// without change; STATUS is the file in which x_settle keeps the time of the
// latest change, read here only to know how long to keep the program running.
// Each start prints "RUN class create painted closed" (performance-counter
// milliseconds, the clock x_settle writes too), from which the outside time
// is worked out against x_settle's log. Each start also records when the new
// process first had any window shown and painted (for the program, its
// splash box) and the process's peak working set at the end of the start.
#include "milliseconds.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const DWORD kStartTimeoutMs = 20000;
const DWORD kExitTimeoutMs = 5000;
const double kSettleTimeoutMs = 10000;

// Keeps this thread's own window answering while it waits.
void PumpFor(DWORD ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// Under Wine the desktop process ends with the last window and starts again
// with the next one; a window of our own keeps it running between starts,
// as a real desktop always is.
HWND HoldDesktop() {
    return CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "startup_timer", WS_POPUP, 0, 0, 1, 1,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

class Handle {
  public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (handle_)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

struct Search {
    const char* className;
    DWORD processId; // 0 for any process
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    char name[256];
    if (!GetClassNameA(window, name, sizeof name) || lstrcmpiA(name, search->className) != 0)
        return TRUE;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (search->processId && owner != search->processId)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindProgramWindow(const char* className, DWORD processId) {
    Search search = {className, processId, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CheckChildPainted(HWND child, LPARAM context) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(context) = false;
        return FALSE;
    }
    return TRUE;
}

struct FirstPaint {
    DWORD processId;
    bool found;
};

BOOL CALLBACK MatchPaintedWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<FirstPaint*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) ||
        GetUpdateRect(window, nullptr, FALSE))
        return TRUE;
    search->found = true;
    return FALSE;
}

// Whether any top-level window of the process is on the screen and painted.
bool AnyWindowPainted(DWORD processId) {
    FirstPaint search = {processId, false};
    EnumWindows(MatchPaintedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ShownAndPainted(HWND window) {
    if (!IsWindowVisible(window) || IsIconic(window) || GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool painted = true;
    EnumChildWindows(window, CheckChildPainted, reinterpret_cast<LPARAM>(&painted));
    return painted;
}

// Polls until the window is shown and painted and its process idle, or the
// timeout passes (none then).
HWND WaitUntilPainted(const char* className, DWORD processId, HANDLE process, DWORD timeoutMs,
                      double* visibleAt, double* firstPaintAt) {
    const DWORD start = GetTickCount();
    *visibleAt = 0;
    *firstPaintAt = 0;
    while (GetTickCount() - start < timeoutMs) {
        if (*firstPaintAt == 0 && processId && AnyWindowPainted(processId))
            *firstPaintAt = Now();
        HWND window = FindProgramWindow(className, processId);
        if (window && IsWindowVisible(window) && *visibleAt == 0)
            *visibleAt = Now();
        if (window && ShownAndPainted(window) && WaitForInputIdle(process, 0) == 0)
            return window;
        if (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            return nullptr; // it ended without ever showing the window
        PumpFor(1);
    }
    return nullptr;
}

struct Target {
    std::string className;
    std::string path;
    std::vector<double> painted;
    std::vector<double> visible;
    std::vector<double> firstPaint;
    std::vector<double> peakMiB;
    bool HasWindow() const { return className != "-"; }
    const char* Name() const { return HasWindow() ? className.c_str() : "ExitAtOnce"; }
};

// The time of the screen's latest change, as x_settle keeps it in its
// status file ("changes ms"); 0 when it cannot be read.
class ScreenStatus {
  public:
    ScreenStatus(const char* path, double settleMs)
        : file_(path ? CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                     : INVALID_HANDLE_VALUE),
          settleMs_(settleMs) {}
    ~ScreenStatus() {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }
    ScreenStatus(const ScreenStatus&) = delete;
    ScreenStatus& operator=(const ScreenStatus&) = delete;
    bool Open() const { return file_ != INVALID_HANDLE_VALUE; }
    double LatestChange() const {
        char text[64] = "";
        DWORD got = 0;
        if (!Open() || SetFilePointer(file_, 0, nullptr, FILE_BEGIN) != 0 ||
            !ReadFile(file_, text, sizeof text - 1, &got, nullptr))
            return 0;
        text[got] = '\0';
        const char* space = strchr(text, ' ');
        return space ? atof(space + 1) : 0;
    }
    // Keeps this thread answering until the screen has not changed for the
    // settle time since `from` (or the timeout passes); false on the timeout.
    bool WaitUntilStill(double from) const {
        if (!Open())
            return true;
        const double deadline = Now() + kSettleTimeoutMs;
        while (Now() < deadline) {
            const double quietSince = std::max(from, LatestChange());
            if (Now() - quietSince >= settleMs_)
                return true;
            PumpFor(5);
        }
        return false;
    }

  private:
    HANDLE file_;
    double settleMs_;
};

void EndProgram(HWND window, HANDLE process) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, kExitTimeoutMs) != WAIT_OBJECT_0) {
        fprintf(stderr, "startup_timer: no exit after WM_CLOSE; terminating\n");
        TerminateProcess(process, 1);
        WaitForSingleObject(process, kExitTimeoutMs);
    }
}

// A program that shows no window, timed to its end.
bool TimeOneExit(Target& target, bool record, const ScreenStatus& screen) {
    std::string command = "\"" + target.path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const double begin = Now();
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        fprintf(stderr, "startup_timer: cannot start %s (error %lu)\n", target.path.c_str(),
                GetLastError());
        return false;
    }
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    while (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
        PumpFor(0);
    const double end = Now();
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory))
        memory.PeakWorkingSetSize = 0;
    if (record) {
        target.painted.push_back(end - begin);
        target.visible.push_back(end - begin);
        target.firstPaint.push_back(end - begin);
        target.peakMiB.push_back(static_cast<double>(memory.PeakWorkingSetSize) / 1048576.0);
        printf("RUN %s %.3f %.3f %.3f\n", target.Name(), begin, end, end);
    }
    screen.WaitUntilStill(end);
    return true;
}

// One start; false when the window never came.
bool TimeOneStart(Target& target, bool record, const ScreenStatus& screen) {
    if (!target.HasWindow())
        return TimeOneExit(target, record, screen);
    std::string command = "\"" + target.path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const double begin = Now();
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        fprintf(stderr, "startup_timer: cannot start %s (error %lu)\n", target.path.c_str(),
                GetLastError());
        return false;
    }
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    double visibleAt, firstPaintAt;
    HWND window = WaitUntilPainted(target.className.c_str(), info.dwProcessId, info.hProcess,
                                   kStartTimeoutMs, &visibleAt, &firstPaintAt);
    const double end = Now();
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory))
        memory.PeakWorkingSetSize = 0;
    if (!window) {
        fprintf(stderr, "startup_timer: %s showed no painted %s window\n", target.path.c_str(),
                target.className.c_str());
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, kExitTimeoutMs);
        return false;
    }
    // The program runs on until the screen has held still, so that the
    // outside rule sees the last change it makes (the splash box closing,
    // the form repainted).
    const bool still = screen.WaitUntilStill(end);
    const double closed = Now();
    if (!still)
        fprintf(stderr, "startup_timer: the screen never held still after %s\n",
                target.path.c_str());
    if (record) {
        target.painted.push_back(end - begin);
        target.visible.push_back(visibleAt - begin);
        target.firstPaint.push_back((firstPaintAt ? firstPaintAt : end) - begin);
        target.peakMiB.push_back(static_cast<double>(memory.PeakWorkingSetSize) / 1048576.0);
        printf("RUN %s %.3f %.3f %.3f%s\n", target.Name(), begin, end, closed,
               still ? "" : " unsettled");
    }
    EndProgram(window, info.hProcess);
    // Let the ended process's windows and the server settle before the next.
    PumpFor(100);
    screen.WaitUntilStill(Now());
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

int TimeStarts(int runs, std::vector<Target>& targets, const ScreenStatus& screen) {
    HWND holder = HoldDesktop();
    for (Target& target : targets) {
        if (!TimeOneStart(target, false, screen))
            return 1;
    }
    for (int round = 0; round < runs; ++round) {
        // Alternating the order keeps a drift in the machine's speed from
        // favouring one program.
        for (size_t i = 0; i < targets.size(); ++i) {
            Target& target = targets[round % 2 ? targets.size() - 1 - i : i];
            if (!TimeOneStart(target, true, screen))
                return 1;
        }
    }
    for (const Target& target : targets) {
        const auto range = std::minmax_element(target.painted.begin(), target.painted.end());
        printf("%-20s painted: median %7.1f ms  min %7.1f  max %7.1f   shown: median %7.1f ms"
               "   (%d runs)\n",
               target.Name(), Median(target.painted), *range.first, *range.second,
               Median(target.visible), runs);
        printf("RESULT start_%s %.2f %.2f %.2f\n", target.Name(), Median(target.painted),
               Percentile95(target.painted), *range.second);
        printf("RESULT first_paint_%s %.2f %.2f 0\n", target.Name(), Median(target.firstPaint),
               Percentile95(target.firstPaint));
        printf("RESULT peak_ws_%s %.3f %.3f 0\n", target.Name(), Median(target.peakMiB),
               Percentile95(target.peakMiB));
    }
    DestroyWindow(holder);
    return 0;
}

int WaitForWindow(const char* className, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    HWND window = nullptr;
    while (!window && GetTickCount() - start < timeoutMs) {
        window = FindProgramWindow(className, 0);
        if (!window)
            Sleep(10);
    }
    if (!window)
        return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    double visibleAt, firstPaintAt;
    const DWORD used = GetTickCount() - start;
    window = WaitUntilPainted(className, processId, process.get(),
                              used < timeoutMs ? timeoutMs - used : 0, &visibleAt, &firstPaintAt);
    if (!window)
        return 1;
    RECT r;
    GetWindowRect(window, &r);
    printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

int Usage() {
    fprintf(stderr,
            "usage: startup_timer time RUNS [--settle MS STATUS] CLASS EXE [CLASS EXE ...]\n"
            "       startup_timer wait CLASS TIMEOUT_MS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "wait")
        return WaitForWindow(argv[2], static_cast<DWORD>(strtoul(argv[3], nullptr, 10)));
    if (argc < 5 || std::string(argv[1]) != "time")
        return Usage();
    int runs = atoi(argv[2]);
    if (runs < 1)
        return Usage();
    int first = 3;
    double settleMs = 0;
    const char* status = nullptr;
    if (std::string(argv[3]) == "--settle") {
        if (argc < 8)
            return Usage();
        settleMs = atof(argv[4]);
        status = argv[5];
        first = 6;
    }
    if ((argc - first) % 2 != 0 || settleMs < 0)
        return Usage();
    ScreenStatus screen(status, settleMs);
    if (status && !screen.Open()) {
        fprintf(stderr, "startup_timer: cannot read %s (error %lu)\n", status, GetLastError());
        return 1;
    }
    std::vector<Target> targets;
    for (int i = first; i + 1 < argc; i += 2)
        targets.push_back(Target{argv[i], argv[i + 1], {}, {}, {}, {}});
    return TimeStarts(runs, targets, screen);
}
