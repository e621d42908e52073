// The companion's own generator: character classes as keepassxc-cli names
// them, exclusions, and passphrases from a word list. The window's
// generator (letters and digits) is the program's and is left alone.
#pragma once
#include "accounts/random_password.h"
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

struct CharacterRules {
    unsigned length = 20;
    bool lower = false, upper = false, digits = false, specials = false, extended = false;
    std::string exclude;         // UTF-8 characters never drawn
    bool excludeSimilar = false; // none of 0 O 1 l I |
    bool everyGroup = false;     // at least one of each class chosen
};

// A uniform index below `count` (rejection sampling); false when the source failed.
bool DrawIndex(RandomBytes source, void* context, size_t count, size_t& index);

// `length` characters (UTF-8), letters and digits when no class is chosen.
// False with a message when the rules leave nothing to draw or the source failed.
bool GenerateCharacters(const CharacterRules& rules, RandomBytes source, void* context,
                        SecretString& out, std::string& error);

// The bits of entropy of a text drawn uniformly from `choices` per part.
double DrawnEntropy(size_t choices, size_t parts);

// The words of a diceware list (lines of "11111<tab>word"), or plain words.
std::vector<std::string> ParseWordList(std::string_view text);

// `count` words joined by `separator`; false when the source failed.
bool GeneratePassphrase(const std::vector<std::string>& words, unsigned count,
                        const std::string& separator, RandomBytes source, void* context,
                        SecretString& out);
