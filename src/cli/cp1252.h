// Code page 1252, the documents' texts, to and from UTF-8, the texts of the
// terminal, CSV and JSON. The five bytes the code page leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) stand for the C1 control characters of the
// same number, as Windows' own conversion has it, so every byte survives a
// round trip.
#pragma once
#include "cli/secret_memory.h"

#include <string>
#include <string_view>

// Appends the UTF-8 form of a code-page-1252 text.
void Cp1252ToUtf8(std::string_view text, SecretString& out);

enum class Utf8Fault { None, Malformed, NotInCodePage };

struct Utf8Problem {
    Utf8Fault fault = Utf8Fault::None;
    size_t offset = 0;      // byte offset of the character in the UTF-8 text
    char32_t codePoint = 0; // for NotInCodePage
};

// Appends the code-page-1252 form of a UTF-8 text; stops at the first
// character that is not well-formed UTF-8 or that the code page cannot hold
// (a zero character included: it would end the text).
Utf8Problem Utf8ToCp1252(std::string_view utf8, SecretString& out);

// The same, except that each character the code page cannot hold is
// stored as '?': `replaced` counts them and `first` names the first. Stops
// only at malformed UTF-8.
Utf8Problem Utf8ToCp1252Replacing(std::string_view utf8, SecretString& out, size_t& replaced,
                                  char32_t& first);

// A UTF-8 text from a file, fit to quote in a message of one line: control
// characters (line breaks, escapes, the C1 range) and malformed bytes show as
// '?', so a hostile file cannot drive the terminal.
std::string TerminalSafe(std::string_view utf8);

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t codePoint);
