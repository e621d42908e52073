// Expands the macros of a printed page's header or footer line: "$F" the
// document's full path, "$f" its file name, "$P" / "$p" the page number,
// "$D" the long and "$d" the short date, "$T" / "$t" the time. "$" before
// any other character gives that character; a "$" at the end gives nothing.
#pragma once
#include "print/regional_settings.h"

#include <cstddef>
#include <ctime>

enum : unsigned { kExpandedLineSize = 1024 };

// Writes the expanded text into output (outputSize bytes, normally
// kExpandedLineSize) and returns its length. A line too long for the buffer
// ends after the last character or macro text that fits whole, so it never
// shows part of a path or a date.
size_t ExpandMacros(char* output, size_t outputSize, const char* text, const char* fileName,
                    int pageNumber, const std::tm& now, const RegionalSettings& settings);
