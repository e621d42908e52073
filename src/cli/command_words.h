// A line typed in an open session, split into a command's words as a
// shell would: blanks between words, '...' taken as it is, "..." and a
// backslash for a quote or a blank inside a word. A line may carry a
// password (estimate PASSWORD, a prompt's answer), so its words are wiped.
#pragma once
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

// False with a message for an unclosed quote or a trailing backslash.
bool SplitCommandWords(std::string_view line, std::vector<SecretString>& words, std::string& error);
