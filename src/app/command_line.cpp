#include "app/command_line.h"

#include "win/text_ops.h"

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
    std::string whole(text);
    StripChar(whole.data(), '"');
    whole.resize(std::strlen(whole.c_str()));
    // A path that does not fit would be cut, and the cut name may be another
    // file that a later save would overwrite: refused, not shortened.
    const bool fits = whole.size() <= kMaxPath;
    char path[kMaxPath + 1];
    BoundedCopy(path, sizeof path, whole.c_str());
    bool complete = fits && std::strchr(path, '\\') && std::strchr(path, ':');
    return {complete ? CommandLineKind::Document : CommandLineKind::Refused, path};
}
