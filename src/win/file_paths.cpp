/*
 * Cuts paths at the last separator or dot, working on the text alone without touching the disk.
 */
#include "win/file_paths.h"

std::string PathFolder(const std::string& path, const char* separators) {
    size_t slash = path.find_last_of(separators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// With the default separator, "C:\docs\a.txt" gives "a.txt", and a path ending in a separator
// gives an empty name.
std::string PathFileName(const std::string& path, const char* separators) {
    size_t slash = path.find_last_of(separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathStripExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}
