// The path a second start hands to the running instance, as the running
// instance receives it from another process.
#pragma once
#include <cstddef>
#include <string>

// Longest path handed over, the terminator not counted: a document name's.
enum : size_t { kHandedPathMax = 255 };

// The received bytes as a path, or empty when they are not one: more than
// kHandedPathMax characters, no terminator in the last byte, a zero before
// it, or a path that the command line would refuse (not complete).
std::string HandedPath(const void* data, size_t size);
