// Path pieces of zero-terminated 8-bit paths; backslash is the only separator.
#pragma once
#include <string>

std::string PathFolder(const std::string& path);         // up to and including the last '\'
std::string PathFileName(const std::string& path);       // after the last '\'
std::string PathStripExtension(const std::string& path); // without the last '.' and what follows
