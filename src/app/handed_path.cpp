#include "app/handed_path.h"

#include "app/command_line.h"

#include <cstring>

std::string HandedPath(const void* data, size_t size) {
    if (!data || size < 2 || size > kHandedPathMax + 1)
        return {};
    const char* text = static_cast<const char*>(data);
    if (text[size - 1] != '\0' || std::strlen(text) != size - 1)
        return {};
    // Whatever a second start's own line could not have opened is refused
    // here too: another program may send the same message.
    CommandLineRequest request = InterpretCommandLine(text);
    if (request.kind != CommandLineKind::Document || request.path != text)
        return {};
    return request.path;
}
