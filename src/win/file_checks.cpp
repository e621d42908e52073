/*
 * Answers both questions from the first entry that FindFirstFileA reports, without opening the
 * file; a folder counts as found too.
 */
#include "win/file_checks.h"

#include <windows.h>

namespace {

bool FindEntry(const char* path, DWORD* attributes) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // The search handle is no longer needed, since the attributes are already in found.
    FindClose(search);
    *attributes = found.dwFileAttributes;
    return true;
}

} // namespace

bool FileExists(const char* path) {
    DWORD attributes;
    return FindEntry(path, &attributes);
}

bool FileWritable(const char* path) {
    DWORD attributes;
    return FindEntry(path, &attributes) && !(attributes & FILE_ATTRIBUTE_READONLY);
}
