// Any command line: the request is one of the four kinds, a document path
// fits the 255-character field, has no quote, and is complete.
#include "app/command_line.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // the platform hands over a zero-terminated line
    CommandLineRequest request = InterpretCommandLine(text.c_str());
    if (request.path.size() > 255 || request.path.find('"') != std::string::npos)
        __builtin_trap();
    if (request.kind == CommandLineKind::Document &&
        (request.path.find('\\') == std::string::npos ||
         request.path.find(':') == std::string::npos))
        __builtin_trap();
    if (text.empty() != (request.kind == CommandLineKind::Empty))
        __builtin_trap();
    return 0;
}
