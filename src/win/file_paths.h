// Path pieces of zero-terminated 8-bit paths. The window's paths split at a
// backslash only; the companion passes the separators of its platform
// (kAnySeparator under Windows, kPosixSeparator natively).
#pragma once
#include <string>

constexpr char kBackslash[] = "\\";
constexpr char kAnySeparator[] = "\\/";
constexpr char kPosixSeparator[] = "/";

// Up to and including the last separator; empty without one.
std::string PathFolder(const std::string& path, const char* separators = kBackslash);
// After the last separator; the whole path without one.
std::string PathFileName(const std::string& path, const char* separators = kBackslash);
// Without the last '.' and what follows.
std::string PathStripExtension(const std::string& path);
