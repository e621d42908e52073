// Operations on zero-terminated 8-bit texts shared by several subsystems.
#pragma once
#include <cstdarg>
#include <cstddef>

enum : int { kNoMatch = -1 };

// Position of the first occurrence of pattern in text, byte for byte and
// case-sensitive; an empty pattern matches at 0; kNoMatch when absent.
int FindSubString(const char* text, const char* pattern);

// Removes every occurrence of character from text in place, or, when a
// replacement (non-zero) is given, replaces each occurrence by it.
void StripChar(char* text, char character, char replacement = '\0');

// printf-style formatting into a buffer of size bytes: at most size - 1
// characters are kept, the text is always terminated, longer output is cut.
// Returns the length of the text kept.
size_t BoundedFormat(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
size_t BoundedFormatV(char* buffer, size_t size, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));

// Copies text as it is (never as a format) under the same rules.
size_t BoundedCopy(char* buffer, size_t size, const char* text);
