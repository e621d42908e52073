#include "app/command_line.h"

#include "ui/text_ops.h"

#include <cctype>
#include <cstring>

namespace {
const size_t kMaxPath = 255;

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}
} // namespace

CommandLineRequest InterpretCommandLine(const char* text) {
    if (!text || !*text)
        return {CommandLineKind::Empty, {}};
    if (EqualsIgnoringCase(text, "/setup") || EqualsIgnoringCase(text, "-setup"))
        return {CommandLineKind::Setup, {}};

    // The whole line is one path: blanks belong to it, no switches follow.
    char path[kMaxPath + 1];
    BoundedCopy(path, sizeof path, text);
    StripChar(path, '"');
    bool complete = std::strchr(path, '\\') && std::strchr(path, ':');
    return {complete ? CommandLineKind::Document : CommandLineKind::Refused, path};
}
