/*
 * Walks the line once, character by character, keeping the open quote, the word so far and whether
 * a word has begun. Blanks outside quotes end a word. A false return leaves in `words` those
 * finished before the fault, so a caller must not use them.
 */
#include "cli/command_words.h"

bool SplitCommandWords(std::string_view line, std::vector<SecretString>& words,
                       std::string& error) {
    words.clear();
    SecretString word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
            continue;
        }
        // Inside double quotes a backslash escapes just a quote or another backslash and otherwise
        // stays as text, so "a\b" keeps its three characters.
        if (c == '\\' &&
            (quote == 0 || (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')))) {
            if (i + 1 == line.size()) {
                error = "a backslash ends the line";
                return false;
            }
            word += line[++i];
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            // A quote begins a word even when nothing follows in it, so '' gives an empty word
            // instead of none.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) {
        error = std::string("the ") + (quote == '"' ? "double" : "single") + " quote is not closed";
        return false;
    }
    if (inWord)
        words.push_back(word);
    return true;
}
