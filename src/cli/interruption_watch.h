// The signals that end a command early (SIGINT, SIGTERM, SIGHUP; Ctrl+C,
// Ctrl+Break and closing the console on Windows), held while a command
// owns something to undo, so that it undoes it before it ends: the
// clipboard it filled, the session's key.
#pragma once
#include "cli/secret_memory.h"

#include <string>

enum class LineWait { Line, End, IdleTimeout, Interrupted, Failed };

class InterruptionWatch {
  public:
    // From here on those signals are only noted, for this thread.
    InterruptionWatch();
    // They take their usual course again.
    ~InterruptionWatch();
    InterruptionWatch(const InterruptionWatch&) = delete;
    InterruptionWatch& operator=(const InterruptionWatch&) = delete;

    // Waits `seconds`; false when a signal came first.
    bool Wait(unsigned seconds);
    // One line from `fd` without its end; IdleTimeout when nothing came for
    // `idleSeconds` (0: no limit). Byte by byte, so that nothing after the
    // line is taken.
    LineWait ReadLine(int fd, unsigned idleSeconds, SecretString& line);
    // The signal that came, by name ("SIGINT"); empty when none.
    const std::string& Signal() const { return signal_; }

  private:
    std::string signal_;
#ifdef _WIN32
    struct ByteReader;
    ByteReader* reader_ = nullptr; // shared with its thread, which may outlive the watch
    // One byte within `idleSeconds` (0: no limit), Ctrl+C ending the wait
    // at once: 1 read, 2 the end of
    // the input, 0 timed out, -1 a signal or failure.
    int ReadByte(int fd, unsigned idleSeconds, char& c);
#else
    int fd_ = -1;
    bool blocked_ = false;
    unsigned char previous_[128] = {};
    // Polls the input (or none, -1) and the signals for `milliseconds`
    // (-1: no limit): 1 input ready, 0 timed out, -1 a signal or failure.
    int Await(int input, int milliseconds);
#endif
};
