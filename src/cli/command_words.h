// A line typed in an open session, split into a command's words as a
// shell would: blanks between words, '...' taken as it is, "..." and a
// backslash for a quote or a blank inside a word.
#pragma once
#include <string>
#include <vector>

// False with a message for an unclosed quote or a trailing backslash.
bool SplitCommandWords(const std::string& line, std::vector<std::string>& words,
                       std::string& error);
