#include "cli/interruption_watch.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <memory>
#include <windows.h>
#else
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

#ifdef _WIN32
namespace {

// The console's control events come on a thread of their own: the handler
// only notes them, and the waiting thread undoes what it holds.
HANDLE interrupted = nullptr;

BOOL WINAPI NoteControl(DWORD) {
    if (interrupted)
        SetEvent(interrupted);
    // Closing the console ends the process once this returns: time for the
    // waiting thread to clear what it holds.
    Sleep(1000);
    return TRUE;
}

struct CloseKernelHandle {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<void, CloseKernelHandle>;

} // namespace

// A console or pipe read cannot be given a timeout, so a thread of its own
// reads, one byte at a time and only when asked: nothing is taken from the
// input while a command of the session reads its answers there. A read
// left waiting when the session ends keeps this alive until it returns,
// or until the process ends.
struct InterruptionWatch::ByteReader {
    explicit ByteReader(int input) : fd(input) {}
    int fd;
    KernelHandle wanted{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    KernelHandle read{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    KernelHandle thread;
    volatile LONG owners = 2; // the watch and the thread
    volatile LONG leaving = 0;
    int got = 0;
    char byte = 0;
    bool asked = false; // by the watch's thread only

    static void Release(ByteReader* reader) {
        if (InterlockedDecrement(&reader->owners) == 0)
            delete reader;
    }

    static DWORD WINAPI Run(void* context) {
        ByteReader* reader = static_cast<ByteReader*>(context);
        while (WaitForSingleObject(reader->wanted.get(), INFINITE) == WAIT_OBJECT_0 &&
               !reader->leaving) {
            reader->got = _read(reader->fd, &reader->byte, 1);
            SetEvent(reader->read.get());
        }
        Release(reader);
        return 0;
    }
};

InterruptionWatch::InterruptionWatch() {
    interrupted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(NoteControl, TRUE);
}

InterruptionWatch::~InterruptionWatch() {
    SetConsoleCtrlHandler(NoteControl, FALSE);
    if (interrupted)
        CloseHandle(interrupted);
    interrupted = nullptr;
    if (reader_) {
        InterlockedExchange(&reader_->leaving, 1);
        SetEvent(reader_->wanted.get());
        ByteReader::Release(reader_);
    }
}

bool InterruptionWatch::Wait(unsigned seconds) {
    if (!interrupted || WaitForSingleObject(interrupted, seconds * 1000u) != WAIT_OBJECT_0)
        return true;
    signal_ = "Ctrl+C";
    return false;
}

int InterruptionWatch::ReadByte(int fd, unsigned idleSeconds, char& c) {
    if (!reader_) {
        std::unique_ptr<ByteReader> reader(new ByteReader(fd));
        if (!reader->wanted || !reader->read)
            return -1;
        reader->thread.reset(CreateThread(nullptr, 0, ByteReader::Run, reader.get(), 0, nullptr));
        if (!reader->thread)
            return -1;
        reader_ = reader.release();
    }
    if (!reader_->asked) {
        reader_->asked = true;
        SetEvent(reader_->wanted.get());
    }
    HANDLE waits[2] = {reader_->read.get(), interrupted};
    const DWORD waited = WaitForMultipleObjects(interrupted ? 2 : 1, waits, FALSE,
                                                idleSeconds ? idleSeconds * 1000u : INFINITE);
    if (waited == WAIT_TIMEOUT)
        return 0;
    if (waited != WAIT_OBJECT_0)
        return -1;
    reader_->asked = false;
    c = reader_->byte;
    return reader_->got < 0 ? -1 : reader_->got == 0 ? 2 : 1;
}

LineWait InterruptionWatch::ReadLine(int fd, unsigned idleSeconds, SecretString& line) {
    line.clear();
    bool any = false;
    char c;
    for (;;) {
        const int waited = ReadByte(fd, idleSeconds, c);
        if (waited == 0)
            return LineWait::IdleTimeout;
        const int got = waited == 2 ? 0 : waited;
        if (interrupted && WaitForSingleObject(interrupted, 0) == WAIT_OBJECT_0) {
            signal_ = "Ctrl+C";
            return LineWait::Interrupted;
        }
        if (got < 0)
            return LineWait::Failed;
        if (got == 0)
            return any ? LineWait::Line : LineWait::End;
        any = true;
        if (c == '\n')
            break;
        if (c != '\r')
            line.push_back(c);
    }
    c = 0;
    return LineWait::Line;
}
#else
namespace {

sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

static_assert(sizeof(sigset_t) <= 128);

InterruptionWatch::InterruptionWatch() {
    // Blocked and read from a descriptor: nothing runs in a handler, and a
    // signal that comes between two checks waits for the next one.
    const sigset_t set = Watched();
    sigset_t previous;
    blocked_ = pthread_sigmask(SIG_BLOCK, &set, &previous) == 0;
    memcpy(previous_, &previous, sizeof previous);
    fd_ = signalfd(-1, &set, SFD_CLOEXEC);
}

InterruptionWatch::~InterruptionWatch() {
    if (fd_ >= 0)
        close(fd_);
    if (blocked_) {
        sigset_t previous;
        memcpy(&previous, previous_, sizeof previous);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

int InterruptionWatch::Await(int input, int milliseconds) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {input, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, input >= 0 ? 2 : 1, milliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return -1;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (read(fd_, &info, sizeof info) == sizeof info) {
                const int number = static_cast<int>(info.ssi_signo);
                signal_ = number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : "SIGHUP";
            }
            return -1;
        }
        return ready == 0 ? 0 : 1;
    }
}

bool InterruptionWatch::Wait(unsigned seconds) {
    if (fd_ < 0) {
        ::sleep(seconds);
        return true;
    }
    return Await(-1, static_cast<int>(seconds * 1000u)) == 0;
}

LineWait InterruptionWatch::ReadLine(int fd, unsigned idleSeconds, SecretString& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (fd_ >= 0) {
            const int waited = Await(fd, idleSeconds ? static_cast<int>(idleSeconds * 1000u) : -1);
            if (waited == 0)
                return LineWait::IdleTimeout;
            if (waited < 0)
                return signal_.empty() ? LineWait::Failed : LineWait::Interrupted;
        }
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LineWait::Failed;
        if (got == 0)
            return any ? LineWait::Line : LineWait::End;
        any = true;
        if (c == '\n')
            return LineWait::Line;
        line.push_back(c);
    }
}
#endif
