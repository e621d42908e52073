// Watches an X display from outside the programs that the benchmarks time:
// every change of the screen's pixels, reported through the DAMAGE extension
// and confirmed against a copy of the screen, since drawing the same pixels
// again changes nothing that a user sees.
//
//   x_settle watch LOG STATUS
//       appends "CHANGE ms left top width height" to LOG for each change and
//       keeps "changes ms" of the latest one in STATUS (rewritten in place),
//       until SIGTERM or SIGINT.
//   x_settle run SETTLE_MS TIMEOUT_MS PROGRAM [ARGS...]
//       starts PROGRAM in a process group of its own and waits until the
//       screen has changed and then stayed as it is for SETTLE_MS; prints
//       "RUN first_ms last_ms largest_gap_ms changes exit_ms" (from the
//       start; exit_ms 0 while the program still runs, last_ms 0 when the
//       screen never changed), then ends the program and waits for the screen
//       to settle again.
//
// Times are CLOCK_MONOTONIC_RAW in milliseconds: the clock behind Wine's
// QueryPerformanceCounter, so that the Windows timer's moments and these
// can be compared.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC_RAW, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

class ImageHandle {
  public:
    explicit ImageHandle(XImage* image) : image_(image) {}
    ~ImageHandle() {
        if (image_)
            XDestroyImage(image_);
    }
    ImageHandle(const ImageHandle&) = delete;
    ImageHandle& operator=(const ImageHandle&) = delete;
    XImage* operator->() const { return image_; }
    XImage* get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }

  private:
    XImage* image_;
};

struct Change {
    double at;
    XRectangle box; // the part of the reported damage whose pixels changed
};

// The screen as last seen, and the damage reported since.
class ScreenWatch {
  public:
    bool Open() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            fprintf(stderr, "x_settle: cannot open display %s\n", getenv("DISPLAY"));
            return false;
        }
        int error;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
            fprintf(stderr, "x_settle: the display has no DAMAGE extension\n");
            return false;
        }
        root_ = DefaultRootWindow(display_);
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, root_, &attributes);
        width_ = attributes.width;
        height_ = attributes.height;
        shadow_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
        // Subscribing before the first copy: a change between the two is
        // then reported and compared, never lost.
        damage_ = XDamageCreate(display_, root_, XDamageReportNonEmpty);
        parts_ = XFixesCreateRegion(display_, nullptr, 0);
        XRectangle whole = {0, 0, static_cast<unsigned short>(width_),
                            static_cast<unsigned short>(height_)};
        Compare(whole, true);
        return true;
    }

    ~ScreenWatch() {
        if (display_)
            XCloseDisplay(display_);
    }

    int Connection() const { return ConnectionNumber(display_); }

    // Handles the events that have arrived; appends the changes found.
    void Drain(std::vector<Change>& changes) {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != damageEvent_ + XDamageNotify)
                continue;
            const double at = Now();
            XDamageSubtract(display_, damage_, None, parts_);
            int count = 0;
            XRectangle* boxes = XFixesFetchRegion(display_, parts_, &count);
            XRectangle changed = {};
            bool any = false;
            for (int i = 0; i < count; ++i) {
                if (Compare(boxes[i], false)) {
                    changed = any ? Union(changed, boxes[i]) : boxes[i];
                    any = true;
                }
            }
            if (boxes)
                XFree(boxes);
            if (any)
                changes.push_back({at, changed});
        }
    }

  private:
    static XRectangle Union(const XRectangle& a, const XRectangle& b) {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width);
        const int bottom = std::max(a.y + a.height, b.y + b.height);
        return {static_cast<short>(left), static_cast<short>(top),
                static_cast<unsigned short>(right - left),
                static_cast<unsigned short>(bottom - top)};
    }

    // Reads the box from the screen into the copy; true when any pixel differs.
    bool Compare(XRectangle box, bool first) {
        const int left = std::max(0, static_cast<int>(box.x));
        const int top = std::max(0, static_cast<int>(box.y));
        const int right = std::min(width_, box.x + box.width);
        const int bottom = std::min(height_, box.y + box.height);
        if (right <= left || bottom <= top)
            return false;
        ImageHandle image(XGetImage(display_, root_, left, top, static_cast<unsigned>(right - left),
                                    static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap));
        if (!image)
            return false;
        // Xvfb's 24-bit screens are 32 bits a pixel, read straight from the
        // image; other depths through XGetPixel.
        const bool direct = image->bits_per_pixel == 32;
        bool differs = false;
        for (int y = top; y < bottom; ++y) {
            uint32_t* row = &shadow_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
            const char* line =
                image->data + static_cast<ptrdiff_t>(y - top) * image->bytes_per_line;
            for (int x = left; x < right; ++x) {
                uint32_t pixel;
                if (direct)
                    memcpy(&pixel, line + static_cast<ptrdiff_t>(x - left) * 4, sizeof pixel);
                else
                    pixel = static_cast<uint32_t>(XGetPixel(image.get(), x - left, y - top));
                pixel &= 0xFFFFFFu;
                if (row[x] != pixel) {
                    row[x] = pixel;
                    differs = true;
                }
            }
        }
        return differs && !first;
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    XserverRegion parts_ = 0;
    std::vector<uint32_t> shadow_;
};

// Waits for X events at most timeoutMs (or until a signal).
void WaitForEvents(const ScreenWatch& screen, int timeoutMs) {
    pollfd watched = {screen.Connection(), POLLIN, 0};
    poll(&watched, 1, std::max(0, timeoutMs));
}

void WriteStatus(int status, size_t changes, double at) {
    char line[64];
    const int length = snprintf(line, sizeof line, "%zu %.3f\n", changes, at);
    // Fixed width, so a reader never sees the end of an older, longer line.
    char padded[40];
    memset(padded, ' ', sizeof padded);
    memcpy(padded, line, std::min(sizeof padded - 1, static_cast<size_t>(length) - 1));
    padded[sizeof padded - 1] = '\n';
    if (pwrite(status, padded, sizeof padded, 0) != static_cast<ssize_t>(sizeof padded))
        perror("x_settle: status");
}

int Watch(const char* logPath, const char* statusPath) {
    ScreenWatch screen;
    if (!screen.Open())
        return 1;
    FILE* log = fopen(logPath, "a");
    const int status = open(statusPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!log || status < 0) {
        fprintf(stderr, "x_settle: cannot write %s or %s\n", logPath, statusPath);
        return 1;
    }
    signal(SIGTERM, RequestStop);
    signal(SIGINT, RequestStop);
    size_t total = 0;
    WriteStatus(status, total, Now());
    std::vector<Change> changes;
    while (!stopRequested) {
        WaitForEvents(screen, 200);
        changes.clear();
        screen.Drain(changes);
        for (const Change& c : changes)
            fprintf(log, "CHANGE %.3f %d %d %d %d\n", c.at, c.box.x, c.box.y, c.box.width,
                    c.box.height);
        if (!changes.empty()) {
            fflush(log);
            total += changes.size();
            WriteStatus(status, total, changes.back().at);
        }
    }
    fclose(log);
    close(status);
    return 0;
}

// Watches until the screen has changed and then held still for settleMs, or
// the deadline passes; returns the changes seen. Stillness counts from the
// latest change, or from quietFrom when there is none (0: only from a
// change or from the child's end).
std::vector<Change> WatchUntilSettled(ScreenWatch& screen, double quietFrom, double settleMs,
                                      double deadline, pid_t child, double* exitAt) {
    std::vector<Change> changes;
    for (;;) {
        const double now = Now();
        if (child > 0 && *exitAt == 0 && waitpid(child, nullptr, WNOHANG) == child)
            *exitAt = now;
        double quietSince = changes.empty() ? quietFrom : changes.back().at;
        if (changes.empty() && child > 0 && *exitAt)
            quietSince = *exitAt;
        if (quietSince > 0 && now - quietSince >= settleMs)
            return changes;
        if (now >= deadline)
            return changes;
        WaitForEvents(screen, 10);
        screen.Drain(changes);
    }
}

void EndProgram(pid_t child) {
    kill(-child, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
}

int Run(double settleMs, double timeoutMs, char** program) {
    ScreenWatch screen;
    if (!screen.Open())
        return 1;
    std::vector<Change> before;
    screen.Drain(before);
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) {
        perror("x_settle: fork");
        return 1;
    }
    if (child == 0) {
        setpgid(0, 0);
        execvp(program[0], program);
        fprintf(stderr, "x_settle: cannot run %s: %s\n", program[0], strerror(errno));
        _exit(127);
    }
    setpgid(child, child);
    double exitAt = 0;
    std::vector<Change> changes =
        WatchUntilSettled(screen, 0, settleMs, start + timeoutMs, child, &exitAt);
    double largestGap = 0;
    for (size_t i = 1; i < changes.size(); ++i)
        largestGap = std::max(largestGap, changes[i].at - changes[i - 1].at);
    const double first = changes.empty() ? 0 : changes.front().at - start;
    const double last = changes.empty() ? 0 : changes.back().at - start;
    const bool settled = Now() < start + timeoutMs;
    printf("RUN %.3f %.3f %.3f %zu %.3f%s\n", first, last, largestGap, changes.size(),
           exitAt ? exitAt - start : 0.0, settled ? "" : " unsettled");
    fflush(stdout);
    if (exitAt == 0)
        EndProgram(child);
    // The screen put back as it was before the next start is timed.
    double ignored = 0;
    WatchUntilSettled(screen, Now(), settleMs, Now() + 5000, 0, &ignored);
    return settled ? 0 : 3;
}

int Usage() {
    fprintf(stderr, "usage: x_settle watch LOG STATUS\n"
                    "       x_settle run SETTLE_MS TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "watch") == 0)
        return Watch(argv[2], argv[3]);
    if (argc >= 5 && strcmp(argv[1], "run") == 0) {
        const double settle = atof(argv[2]), timeout = atof(argv[3]);
        if (settle <= 0 || timeout <= 0)
            return Usage();
        return Run(settle, timeout, argv + 4);
    }
    return Usage();
}
