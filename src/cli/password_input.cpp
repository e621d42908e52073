/*
 * Takes a password or a yes-or-no answer from the user. ReadPassword picks the source,
 * ReadFromTerminal for kTerminal and ReadLine for a descriptor, then checks the bytes and hands
 * them over as typed or through NormalizeNfc. On Windows the prompt works on a console handle;
 * elsewhere TerminalWithoutEcho holds echo off while ReadLine reads from the terminal. The signal
 * handler shares the saved settings with that class through two globals, so only one such object
 * may live at a time.
 */
#include "cli/password_input.h"

#include "cli/unicode_text.h"
#include "document/store/text_encoding.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t kLongestLine = 1024;

#ifdef _WIN32
int ReadByte(int fd, char* c) {
    return _read(fd, c, 1);
}
#else
int ReadByte(int fd, char* c) {
    for (;;) {
        // A signal that arrives before any byte makes read fail with EINTR; trying again leaves
        // callers with 1, 0 at the end of the input, or a real error.
        const auto got = ::read(fd, c, 1);
        if (got >= 0 || errno != EINTR)
            return static_cast<int>(got);
    }
}
#endif

// Byte by byte, so that nothing after the line is taken from the
// descriptor: a second password may follow on the next line.
bool ReadLine(int fd, SecretString& line, std::string& error) {
    line.clear();
    // Tells an empty line from the end of the input: a line feed alone gives an empty line and
    // true, no byte at all gives an error.
    bool any = false;
    char c;
    int got;
    while ((got = ReadByte(fd, &c)) == 1) {
        any = true;
        if (c == '\n')
            break;
        // Checked before the byte is added: 1024 bytes and a line feed pass, a 1025th byte fails.
        // A carriage return counts here, since it is dropped only after the loop.
        if (line.size() >= kLongestLine) {
            error = "the password line is longer than " + std::to_string(kLongestLine) + " bytes";
            return false;
        }
        line.push_back(c);
    }
    WipeMemory(&c, sizeof c);
    if (got < 0) {
        error = std::string("cannot read the password: ") + strerror(errno);
        return false;
    }
    if (!any) {
        error = "no password: the input ended";
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

#ifdef _WIN32
// The console's input and its mode; INVALID_HANDLE_VALUE without a console.
HANDLE OpenConsoleInput(DWORD& mode) {
    HANDLE in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    // CONIN$ reaches the console even when standard input is redirected. The mode fetched here is
    // what ReadFromTerminal later puts back.
    if (in != INVALID_HANDLE_VALUE && !GetConsoleMode(in, &mode)) {
        CloseHandle(in);
        return INVALID_HANDLE_VALUE;
    }
    return in;
}

bool ReadFromTerminal(const char* prompt, SecretString& line, std::string& error) {
    DWORD mode;
    HANDLE in = OpenConsoleInput(mode);
    if (in == INVALID_HANDLE_VALUE) {
        error = "no console to ask for the password; give it with --password-fd N";
        return false;
    }
    // Read as UTF-16, whatever the console's code page, and kept as UTF-8:
    // every character typed arrives.
    SetConsoleMode(in, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    // On stderr, so that a redirected standard output does not hold the prompt.
    fputs(prompt, stderr);
    fflush(stderr);
    wchar_t buffer[kLongestLine / 2 + 2];
    DWORD got = 0;
    const BOOL ok = ReadConsoleW(in, buffer, sizeof buffer / sizeof buffer[0] - 1, &got, nullptr);
    // Before the result is looked at, so that echo comes back after a failed read too.
    SetConsoleMode(in, mode);
    CloseHandle(in);
    fputs("\n", stderr);
    line.clear();
    bool converted = ok != 0;
    if (ok) {
        while (got && (buffer[got - 1] == L'\n' || buffer[got - 1] == L'\r'))
            --got;
        if (got) {
            // One UTF-16 unit can need three bytes of UTF-8, so the text may not fit; the
            // conversion then returns 0, the line becomes empty and the length message is given.
            line.resize(kLongestLine + 1);
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(got), &line[0],
                                    static_cast<int>(line.size()), nullptr, nullptr);
            converted = size > 0;
            line.resize(size > 0 ? static_cast<size_t>(size) : 0);
        }
    }
    WipeMemory(buffer, sizeof buffer);
    if (!ok)
        error = "cannot read the password from the console";
    else if (!converted)
        error = "the password line is longer than " + std::to_string(kLongestLine) + " bytes";
    return converted;
}
#else
// A Ctrl+C at the prompt must not leave the terminal without echo.
int interruptedTerminal = -1;
termios interruptedSettings;

// Puts echo back, then lets the signal take its default course, so that the parent process sees an
// interruption and not a normal exit.
void RestoreAndRaise(int signal) {
    if (interruptedTerminal >= 0)
        tcsetattr(interruptedTerminal, TCSAFLUSH, &interruptedSettings);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

class TerminalWithoutEcho {
  public:
    // O_NOCTTY keeps the terminal from becoming the controlling one through this open, and
    // O_CLOEXEC keeps the descriptor from programs started meanwhile.
    TerminalWithoutEcho() : fd_(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {
        if (fd_ >= 0 && tcgetattr(fd_, &saved_) == 0) {
            // Settings, then descriptor, then handlers: a signal caught from here on finds both
            // globals filled.
            interruptedSettings = saved_;
            interruptedTerminal = fd_;
            previousInt_ = ::signal(SIGINT, RestoreAndRaise);
            previousTerm_ = ::signal(SIGTERM, RestoreAndRaise);
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // ECHONL still shows the line feed of Enter, so that later output starts on a new
            // line.
            quiet.c_lflag |= ECHONL;
            // TCSAFLUSH also discards what was typed before the prompt.
            restore_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
    }
    // The settings go back while the handlers are still in place, so a Ctrl+C in between restores
    // echo too. The descriptor is closed last, since the handler uses it.
    ~TerminalWithoutEcho() {
        if (restore_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
        if (interruptedTerminal == fd_ && fd_ >= 0) {
            ::signal(SIGINT, previousInt_);
            ::signal(SIGTERM, previousTerm_);
            interruptedTerminal = -1;
        }
        if (fd_ >= 0)
            close(fd_);
    }
    TerminalWithoutEcho(const TerminalWithoutEcho&) = delete;
    TerminalWithoutEcho& operator=(const TerminalWithoutEcho&) = delete;
    bool Ready() const { return restore_; }
    int Fd() const { return fd_; }

  private:
    int fd_;
    termios saved_ = {};
    bool restore_ = false;
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

bool ReadFromTerminal(const char* prompt, SecretString& line, std::string& error) {
    TerminalWithoutEcho terminal;
    if (!terminal.Ready()) {
        error = "no terminal to ask for the password; give it with --password-fd N";
        return false;
    }
    if (write(terminal.Fd(), prompt, strlen(prompt)) < 0) {
        error = "cannot write to the terminal";
        return false;
    }
    return ReadLine(terminal.Fd(), line, error);
}
#endif

} // namespace

// A failed read leaves password as it was; text that fails the UTF-8 or U+0000 check leaves it
// empty.
bool ReadPassword(int fd, const char* prompt, SecretString& password, std::string& error,
                  PasswordForm form) {
    SecretString line;
    // Room for the longest line at once, so that ReadLine does not move the text to a new block as
    // it grows.
    line.reserve(kLongestLine + 1);
    if (!(fd == kTerminal ? ReadFromTerminal(prompt, line, error) : ReadLine(fd, line, error)))
        return false;
    password.clear();
    if (!IsWellFormedUtf8(line.data(), line.size())) {
        error = "the password is not valid UTF-8";
        return false;
    }
    if (line.find('\0') != SecretString::npos) {
        error = "the password holds U+0000, which no password dialog takes";
        return false;
    }
    if (form == PasswordForm::AsTyped) {
        password.swap(line);
        return true;
    }
    if (!NormalizeNfc(line, password)) {
        error = "the password could not be put in normal form C (out of memory)";
        return false;
    }
    return true;
}

#ifdef _WIN32
bool AskYesNo(const char* question, bool& yes, std::string& error) {
    DWORD mode;
    HANDLE in = OpenConsoleInput(mode);
    if (in == INVALID_HANDLE_VALUE) {
        error = "no console to ask";
        return false;
    }
    fputs(question, stderr);
    fflush(stderr);
    char answer[16] = {};
    DWORD got = 0;
    const BOOL ok = ReadConsoleA(in, answer, sizeof answer - 1, &got, nullptr);
    CloseHandle(in);
    // A failed read counts as no, and the call still returns true; false is kept for a missing
    // console.
    yes = ok && (answer[0] == 'y' || answer[0] == 'Y');
    return true;
}
#else
bool AskYesNo(const char* question, bool& yes, std::string& error) {
    const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || !isatty(fd)) {
        if (fd >= 0)
            close(fd);
        error = "no terminal to ask";
        return false;
    }
    SecretString answer;
    // ReadLine sets its own message; the general one below is for a failed write that left error
    // empty.
    const bool asked = write(fd, question, strlen(question)) >= 0 && ReadLine(fd, answer, error);
    close(fd);
    yes = asked &&
          (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES");
    if (!asked && error.empty())
        error = "cannot ask at the terminal";
    return asked;
}
#endif
