/*
 * Copies, compares and empties the clipboard by running an external program for each request. The
 * public functions pick a tool from the session's environment, then hand one of its argument lists
 * to a single routine that spawns it, feeds or reads one pipe and waits for its exit status. No
 * state is kept between calls, so each call chooses the tool afresh. On Windows the three
 * functions only report failure.
 */
#include "cli/clipboard.h"

#ifdef _WIN32
bool CopyToClipboard(const SecretString&, std::string& error) {
    error = "clip is not part of this build: use the program's Copy Password";
    return false;
}
bool ClipboardHolds(const SecretString&) {
    return false;
}
bool ClearClipboard() {
    return false;
}
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

struct Tool {
    std::vector<const char*> copy, paste, clear;
};

bool OnPath(const char* name) {
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // With "/usr/bin:/bin" the first turn ends at 8 and moves start to 9; the second finds no
    // colon, ends at 13 and moves start to 14, past the size, which stops the loop.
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
    static const Tool wayland{{"wl-copy", nullptr},
                              {"wl-paste", "--no-newline", nullptr},
                              {"wl-copy", "--clear", nullptr}};
    // The clear list equals the copy list: xclip is given an empty input, which replaces the
    // contents.
    static const Tool x{{"xclip", "-selection", "clipboard", "-in", nullptr},
                        {"xclip", "-selection", "clipboard", "-out", nullptr},
                        {"xclip", "-selection", "clipboard", "-in", nullptr}};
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
    // Close-on-exec keeps both pipe ends out of the child except the copy that dup2 makes on
    // stream 0 or 1. A child still holding the write end of its own input would never see that
    // input end.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, input ? 1 : 0, "/dev/null",
                                     input ? O_WRONLY : O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, input ? fds[0] : fds[1], input ? 0 : 1);
    pid_t child;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr,
                                     const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's end: while it held the write end of the output pipe, read
    // would never return 0.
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
            // The limit is tested before appending, so output can reach 65536 + 4096 = 69632 bytes
            // before the next read stops the loop.
            if (got <= 0 || output->size() > 65536)
                break;
            output->append(block, static_cast<size_t>(got));
        }
        WipeMemory(block, sizeof block);
    }
    // Closing comes before waiting: a copying tool reads until end of input, and waiting first
    // would leave both sides stuck.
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
    return tool && Run(tool->clear, &nothing, nullptr);
}
#endif
