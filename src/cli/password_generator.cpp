/*
 * Draws random passwords and passphrases from a byte source the caller gives, and reckons the bits
 * such draws are worth. Both generators make their choices through DrawIndex, which turns bytes
 * into an even index, one into a pool of characters, the other into a word list such as
 * ParseWordList returns. Characters are handled as UTF-8 strings, since some take more than one
 * byte. When the source fails, a generator clears what it has drawn and returns false.
 */
#include "cli/password_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kSimilar[] = {"0", "O", "1", "l", "I", "|"};

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 means two bytes. A stray continuation byte stands
        // alone, and substr cuts a character short at the end of the text.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Both ends are included. The two-byte form reaches up to 0x7FF: 0xE9 becomes 0xC3 0xA9.
std::vector<std::string> Range(unsigned first, unsigned last) {
    std::vector<std::string> characters;
    for (unsigned c = first; c <= last; ++c) {
        if (c < 0x80) {
            characters.emplace_back(1, static_cast<char>(c));
        } else {
            std::string two;
            two.push_back(static_cast<char>(0xC0 | (c >> 6)));
            two.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            characters.push_back(two);
        }
    }
    return characters;
}

std::vector<std::string> Specials() {
    std::vector<std::string> characters;
    for (char c : std::string_view("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"))
        characters.emplace_back(1, c);
    return characters;
}

// Latin-1's letters and signs: every one is in code page 1252 too, so a
// classic document keeps them. The soft hyphen is left out: it does not show.
std::vector<std::string> Extended() {
    std::vector<std::string> characters = Range(0xA1, 0xFF);
    // The position holds only while the range starts at 0xA1: 0xAD is then at 12.
    characters.erase(characters.begin() + (0xAD - 0xA1));
    return characters;
}

} // namespace

// `count` has to be from 1 to 2^32: zero would divide by zero, and a larger one makes the limit 0,
// so that no value is ever accepted.
bool DrawIndex(RandomBytes source, void* context, size_t count, size_t& index) {
    const uint64_t range = uint64_t(1) << 32;
    // Values past the last whole multiple of `count` are drawn again, or the low indexes would
    // come up more often. For 10 the limit is 4294967290, and the six values from there up are
    // refused.
    const uint64_t limit = range - range % count;
    for (;;) {
        unsigned char bytes[4];
        if (!source(context, bytes, sizeof bytes))
            return false;
        const uint64_t value = uint64_t(bytes[0]) | uint64_t(bytes[1]) << 8 |
                               uint64_t(bytes[2]) << 16 | uint64_t(bytes[3]) << 24;
        if (value < limit) {
            index = static_cast<size_t>(value % count);
            return true;
        }
    }
}

bool GenerateCharacters(const CharacterRules& rules, RandomBytes source, void* context,
                        SecretString& out, std::string& error) {
    std::vector<std::vector<std::string>> groups;
    const bool none =
        !rules.lower && !rules.upper && !rules.digits && !rules.specials && !rules.extended;
    if (rules.lower || none)
        groups.push_back(Range('a', 'z'));
    if (rules.upper || none)
        groups.push_back(Range('A', 'Z'));
    if (rules.digits || none)
        groups.push_back(Range('0', '9'));
    if (rules.specials)
        groups.push_back(Specials());
    if (rules.extended)
        groups.push_back(Extended());
    std::vector<std::string> excluded = Characters(rules.exclude);
    if (rules.excludeSimilar)
        excluded.insert(excluded.end(), std::begin(kSimilar), std::end(kSimilar));
    std::vector<std::string> pool;
    for (auto& group : groups) {
        std::vector<std::string> kept;
        for (const std::string& c : group)
            if (std::find(excluded.begin(), excluded.end(), c) == excluded.end())
                kept.push_back(c);
        // The groups share no character, so the pool has each once. The group itself is cut down
        // too, because the checks below look only for what can still be drawn.
        group = kept;
        pool.insert(pool.end(), kept.begin(), kept.end());
    }
    if (pool.empty()) {
        error = "no character is left to draw from";
        return false;
    }
    // A length below the number of groups left could never pass, and the loop below would not end.
    // A group emptied by exclusions is not counted.
    if (rules.everyGroup) {
        size_t wanted = 0;
        for (const auto& group : groups)
            wanted += !group.empty();
        if (rules.length < wanted) {
            error = "--every-group needs a length of at least " + std::to_string(wanted);
            return false;
        }
    }
    // Drawn whole again until every group is there: each password that
    // passes is as likely as any other that would.
    for (;;) {
        out.clear();
        std::vector<bool> seen(groups.size(), false);
        for (unsigned i = 0; i < rules.length; ++i) {
            size_t index = 0;
            if (!DrawIndex(source, context, pool.size(), index)) {
                out.clear();
                error = "the system's random source failed";
                return false;
            }
            out += pool[index];
            for (size_t g = 0; g < groups.size(); ++g)
                seen[g] = seen[g] || std::find(groups[g].begin(), groups[g].end(), pool[index]) !=
                                         groups[g].end();
        }
        bool every = true;
        for (size_t g = 0; g < groups.size(); ++g)
            every = every && (seen[g] || groups[g].empty());
        if (!rules.everyGroup || every)
            return true;
    }
}

// Bits of `parts` independent, even draws: 20 characters out of 62 give 20 times 5.95, about 119.
double DrawnEntropy(size_t choices, size_t parts) {
    return choices ? static_cast<double>(parts) * std::log2(static_cast<double>(choices)) : 0;
}

// Takes plain lists and those with a number and a tab before the word, of which the part after the
// first tab is kept. Empty lines are skipped, and a word listed twice is kept twice.
std::vector<std::string> ParseWordList(std::string_view text) {
    std::vector<std::string> words;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            line.remove_prefix(tab + 1);
        if (!line.empty())
            words.emplace_back(line);
        start = end + 1;
    }
    return words;
}

// False for an empty list, which DrawIndex could not take, or a failed source; a `count` of 0
// gives an empty text and true.
bool GeneratePassphrase(const std::vector<std::string>& words, unsigned count,
                        const std::string& separator, RandomBytes source, void* context,
                        SecretString& out) {
    out.clear();
    for (unsigned i = 0; i < count; ++i) {
        size_t index = 0;
        if (words.empty() || !DrawIndex(source, context, words.size(), index)) {
            out.clear();
            return false;
        }
        if (i)
            out += separator;
        out += words[index];
    }
    return true;
}
