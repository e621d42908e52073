/*
 * Searches, edits, formats and copies zero-terminated texts. The bounded functions write within
 * the given size and return the length kept, with BoundedFormat passing its arguments on to
 * BoundedFormatV.
 */
#include "win/text_ops.h"

#include <cstdio>
#include <cstring>

int FindSubString(const char* text, const char* pattern) {
    const char* found = std::strstr(text, pattern);
    return found ? static_cast<int>(found - text) : kNoMatch;
}

void StripChar(char* text, char character, char replacement) {
    // The terminator never counts as a match, so there is nothing to do.
    if (character == '\0')
        return;
    // Writing never overtakes reading, so one buffer is enough: removing '-' from "a-b-c" leaves
    // "abc".
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in != character)
            *out++ = *in;
        else if (replacement != '\0')
            *out++ = replacement;
    }
    *out = '\0';
}

size_t BoundedFormatV(char* buffer, size_t size, const char* format, va_list arguments) {
    if (size == 0)
        return 0;
    int written = std::vsnprintf(buffer, size, format, arguments);
    // Some C runtimes leave a cut text unterminated or report an encoding
    // error with a negative count; the buffer ends in a zero either way.
    buffer[size - 1] = '\0';
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text would need: 20 characters into 8 bytes report
    // 20, but 7 were kept.
    return static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size - 1;
}

size_t BoundedFormat(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    size_t length = BoundedFormatV(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

size_t BoundedCopy(char* buffer, size_t size, const char* text) {
    if (size == 0)
        return 0;
    // One byte stays free for the terminator, so "hello" into 4 bytes becomes "hel"; a null text
    // is copied as an empty one.
    size_t length = 0;
    if (text)
        while (length + 1 < size && text[length])
            ++length;
    std::memcpy(buffer, text ? text : "", length);
    buffer[length] = '\0';
    return length;
}
