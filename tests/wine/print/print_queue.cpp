/*
 * Runs a print tool on the host from a test under Wine and turns the files it leaves into a
 * PrintedFile. The constructor takes the queue folder and the script from the environment, and
 * Clear and Read build their paths from that folder. Read starts the script, polls for its done
 * file and only then parses the .info and .txt files. Clear has to come before the printing, since
 * Read does not remove an older PDF itself.
 */
#include "print_queue.h"

#include "wine/support/shell_fixture.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Wine reaches the host's files through drive Z:.
std::string WinePath(const std::string& hostPath) {
    // Needs an absolute host path: "/tmp/q" becomes "Z:\tmp\q".
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadAll(const std::string& hostPath) {
    std::ifstream in(WinePath(hostPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wine's printed fonts carry "-" as U+00AD, which pdftotext writes as such.
std::string PlainHyphens(std::string text) {
    // The search goes on from the "-" just written, which cannot match again, so the loop ends.
    for (size_t at = 0; (at = text.find("\xC2\xAD", at)) != std::string::npos;)
        text.replace(at, 2, "-");
    return text;
}

std::string InfoField(const std::string& info, const std::string& name) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        // The colon is compared along with the name, so a longer field name that begins alike does
        // not match.
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

} // namespace

PrintQueue::PrintQueue() {
    const char* folder = std::getenv("COFFERLY_PRINT_QUEUE");
    const char* tool = std::getenv("COFFERLY_PRINT_TOOL");
    // Both are taken or neither, so Available can look at folder_ alone.
    if (folder && tool && *folder && *tool) {
        folder_ = folder;
        tool_ = tool;
    }
}

void PrintQueue::Clear(const std::string& name) const {
    DeleteFileA(WinePath(folder_ + "/out/" + name + ".pdf").c_str());
}

PrintedFile PrintQueue::Read(const std::string& name, int seconds) const {
    // A host program started from Wine gives no exit code to wait for, so
    // the script leaves a file when it is done.
    std::string done = folder_ + "/read/" + name + ".done";
    // Must happen before the start: a done file from an earlier read would end the wait at once.
    DeleteFileA(WinePath(done).c_str());
    // Only bash itself needs the Z: form. It runs on the host and gets its arguments as host
    // paths.
    std::string command =
        "Z:\\bin\\bash " + tool_ + " read " + folder_ + " " + name + " " + std::to_string(seconds);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    PrintedFile file;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << command << ": error " << GetLastError();
        return file;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(WinePath(done).c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Ten seconds more than the script is given, so 25 by default. The unsigned difference
        // stays right when the tick count wraps.
        if (GetTickCount() - start > static_cast<DWORD>(seconds + 10) * 1000) {
            ADD_FAILURE() << "the print queue was not read: " << command;
            return file;
        }
        Pump(50);
    }
    std::string info = ReadAll(folder_ + "/read/" + name + ".info");
    // A missing field gives "", which atoi turns into 0 pages.
    file.pages = std::atoi(InfoField(info, "Pages").c_str());
    file.title = InfoField(info, "Title");
    file.text = PlainHyphens(ReadAll(folder_ + "/read/" + name + ".txt"));
    return file;
}

bool HasLineWith(const std::string& text, const std::initializer_list<std::string>& pieces) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t at = 0;
        bool all = true;
        for (const std::string& piece : pieces) {
            at = line.find(piece, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            // The next piece is searched for behind this one, so {"a", "a"} needs two of them in
            // the line.
            at += piece.size();
        }
        if (all)
            return true;
    }
    return false;
}
