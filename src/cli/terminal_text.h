// Texts of documents and files, which are UTF-8, made fit for a terminal:
// control characters and malformed bytes show as '?', so that a hostile
// file cannot drive the terminal.
#pragma once
#include "cli/secret_memory.h"

#include <string>
#include <string_view>

// A text quoted in a message of one line: line breaks, escapes and the C1
// range show as '?', and so does each malformed byte.
std::string TerminalSafe(std::string_view utf8);

// A field's text for output: the same, except that tabs stay and, when
// asked, line breaks (CR, LF, CRLF) become one LF each.
SecretString DisplayText(std::string_view utf8, bool keepLineBreaks);

// "U+20AC" style name of a code point, for messages.
std::string CodePointName(char32_t codePoint);
