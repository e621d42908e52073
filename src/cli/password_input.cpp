/*
 * Obtains a password or a yes/no answer and hands it back as text or as a one-line error.
 * ReadPassword takes its line from the terminal or a given descriptor, then converts it from UTF-8
 * to code page 1252, except for the Windows console, which delivers that code page itself.
 * Terminal settings changed for the prompt are put back before the call returns. On POSIX they are
 * also put back by a signal handler that shares two globals with TerminalWithoutEcho.
 */
#include "cli/password_input.h"

#include "cli/cp1252.h"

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
// Returns 1 for a byte, 0 at the end and a negative number on an error; a call broken off by a
// signal is repeated.
int ReadByte(int fd, char* c) {
    for (;;) {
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
    // Tells an empty line from no input at all: "\n" alone gives an empty password and true, an
    // immediate end gives an error. A last line without a line break is accepted.
    bool any = false;
    char c;
    int got;
    while ((got = ReadByte(fd, &c)) == 1) {
        any = true;
        if (c == '\n')
            break;
        // Tested before the byte is added, so 1024 bytes pass and the 1025th is refused. A
        // carriage return before the line break counts as one of them.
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
    // Removes one carriage return, for input with Windows line ends.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

#ifdef _WIN32
// The console's input and its mode; INVALID_HANDLE_VALUE without a console.
HANDLE OpenConsoleInput(DWORD& mode) {
    HANDLE in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    // Only a real console has a mode, so this call also serves as the test for one.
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
    // Read in code page 1252 itself, the documents' own.
    const UINT codePage = GetConsoleCP();
    SetConsoleCP(1252);
    SetConsoleMode(in, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    // Prompts go to stderr, which keeps them out of redirected output.
    fputs(prompt, stderr);
    fflush(stderr);
    char buffer[kLongestLine + 2];
    DWORD got = 0;
    const BOOL ok = ReadConsoleA(in, buffer, sizeof buffer - 1, &got, nullptr);
    SetConsoleMode(in, mode);
    SetConsoleCP(codePage);
    CloseHandle(in);
    // With echo off the user's Enter is not shown, so the line is ended here.
    fputs("\n", stderr);
    line.clear();
    if (ok) {
        // Line input includes the carriage return and line feed; neither belongs to the password.
        while (got && (buffer[got - 1] == '\n' || buffer[got - 1] == '\r'))
            --got;
        line.assign(buffer, got);
    }
    WipeMemory(buffer, sizeof buffer);
    if (!ok)
        error = "cannot read the password from the console";
    return ok != 0;
}
#else
// A Ctrl+C at the prompt must not leave the terminal without echo.
int interruptedTerminal = -1;
// Global because a signal handler receives nothing but the signal number. Valid only while
// interruptedTerminal is not negative.
termios interruptedSettings;

// After restoring the terminal, the default action is set and the signal raised again, so the
// process ends as killed by that signal and its parent sees the usual status.
void RestoreAndRaise(int signal) {
    if (interruptedTerminal >= 0)
        tcsetattr(interruptedTerminal, TCSAFLUSH, &interruptedSettings);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Echo is off for as long as an object of this class lives. One at a time, since the saved
// settings for the handler are shared.
class TerminalWithoutEcho {
  public:
    TerminalWithoutEcho() : fd_(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {
        if (fd_ >= 0 && tcgetattr(fd_, &saved_) == 0) {
            // The settings are stored before the descriptor, and both before the handlers are
            // installed, so a signal at any moment finds either nothing to restore or a complete
            // state.
            interruptedSettings = saved_;
            interruptedTerminal = fd_;
            previousInt_ = ::signal(SIGINT, RestoreAndRaise);
            previousTerm_ = ::signal(SIGTERM, RestoreAndRaise);
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // Still shows the line break itself, so output after the prompt starts on a new line.
            quiet.c_lflag |= ECHONL;
            // True only when echo was really switched off; Ready reports this, so no password is
            // asked for while it would be visible.
            restore_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~TerminalWithoutEcho() {
        // Echo comes back while the handlers are still installed; in the other order a signal in
        // between could end the process with echo off.
        if (restore_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
        // If the settings could not be read, no handlers were installed and there are none to put
        // back. The second test covers a failed open, where both values are -1.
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
    // Goes to the terminal itself, so the prompt appears even when stdout and stderr are
    // redirected.
    if (write(terminal.Fd(), prompt, strlen(prompt)) < 0) {
        error = "cannot write to the terminal";
        return false;
    }
    return ReadLine(terminal.Fd(), line, error);
}
#endif

} // namespace

bool ReadPassword(int fd, const char* prompt, SecretString& password, std::string& error) {
    SecretString line;
    // Reserved up front so that the text does not move to a larger block as it grows.
    line.reserve(kLongestLine + 1);
    if (!(fd == kTerminal ? ReadFromTerminal(prompt, line, error) : ReadLine(fd, line, error)))
        return false;
    password.clear();
#ifdef _WIN32
    // The console was read in code page 1252 already.
    if (fd == kTerminal) {
        password = line;
        return true;
    }
#endif
    // The result can be shorter than the line: "é" is two bytes in UTF-8, C3 A9, and one in code
    // page 1252, E9.
    const Utf8Problem problem = Utf8ToCp1252(line, password);
    if (problem.fault == Utf8Fault::Malformed) {
        error = "the password is not valid UTF-8";
        return false;
    }
    if (problem.fault == Utf8Fault::NotInCodePage) {
        error = "the password holds " + CodePointName(problem.codePoint) +
                ", which a document password (code page 1252) cannot hold";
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
    // Zeroed, so a read that delivers nothing leaves no answer to mistake for a yes.
    char answer[16] = {};
    DWORD got = 0;
    const BOOL ok = ReadConsoleA(in, answer, sizeof answer - 1, &got, nullptr);
    CloseHandle(in);
    // Only the first character counts, and a failed read is taken as no.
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
    // If the question cannot be written, nothing is read and ReadLine leaves no message; the
    // general one below fills in.
    const bool asked = write(fd, question, strlen(question)) >= 0 && ReadLine(fd, answer, error);
    close(fd);
    // Exactly these spellings mean yes; anything else, an empty line included, means no.
    yes = asked &&
          (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES");
    if (!asked && error.empty())
        error = "cannot ask at the terminal";
    return asked;
}
#endif
