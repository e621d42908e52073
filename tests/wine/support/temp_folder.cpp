/*
 * Creates a uniquely named folder below the system's temporary path and deletes the whole tree
 * when its owner goes. Set-up failures throw, while removal ignores errors because it runs in a
 * destructor. The file helpers work in binary mode, so tests see the exact bytes.
 */
#include "wine/support/temp_folder.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>

namespace {

// folder must end in a backslash, because names and the "*" are appended directly. The contents go
// first, since RemoveDirectoryA takes only an empty folder.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Following these two would recurse into the same folder again, or climb into its
            // parent.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            // A read-only file cannot be deleted, so the attribute is cleared first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // An open search keeps the folder in use and would block its removal.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

} // namespace

TempFolder::TempFolder() {
    char base[MAX_PATH];
    DWORD length = GetTempPathA(sizeof base, base);
    // A result as large as the buffer or larger is the size needed, not a path.
    if (length == 0 || length >= sizeof base)
        throw std::runtime_error("GetTempPathA failed");
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%scofferly-test-%lu-%u\\", base, GetCurrentProcessId(),
                 ++counter);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            return;
        }
        // A name left by an earlier process moves on to the next counter. Other errors would
        // repeat forever, so they throw.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("CreateDirectoryA failed");
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

// A file that cannot be opened and an empty one both give an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also reports a failure to
    // flush the last bytes.
    return fclose(file) == 0 && ok;
}
