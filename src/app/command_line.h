// What the text after the program name asks start-up to do.
#pragma once
#include <string>

enum class CommandLineKind { Empty, Setup, Document, Refused };

struct CommandLineRequest {
    CommandLineKind kind;
    // For Document and Refused: the line cut to 255 characters with every
    // double quote removed.
    std::string path;
};

CommandLineRequest InterpretCommandLine(const char* text);
