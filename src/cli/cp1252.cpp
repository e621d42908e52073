/*
 * Converts text between code page 1252 and UTF-8 and makes file text fit for messages. Both
 * directions pass through a Unicode code point: a table covers 0x80 to 0x9F, and the other bytes
 * equal their code points. DecodeUtf8 is the single judge of well-formed input for both converters
 * and TerminalSafe, which differ in what they do with a character they cannot use. The converters
 * append to `out` without clearing it.
 */
#include "cli/cp1252.h"

#include <cstdio>

namespace {

// 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : byte;
}

// The byte for a code point, or -1.
int FromUnicode(char32_t c) {
    if (c == 0)
        return -1;
    // Code points 0x80 to 0x9F are left to the table, where just five stand for themselves: U+0081
    // gives 0x81, but U+0085 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] == c)
            return 0x80 + i;
    return -1;
}

// Three bytes are enough because no code point from ToUnicode exceeds U+2122. U+20AC becomes E2 82
// AC.
void AppendUtf8(char32_t c, SecretString& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one well-formed UTF-8 sequence at `i`; 0 when malformed
// (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t length;
    char32_t minimum;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Needs `i` inside the text, or this subtraction would wrap around.
    if (s.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void Cp1252ToUtf8(std::string_view text, SecretString& out) {
    // Runs of ASCII, most of any text, go over in one piece.
    for (size_t i = 0; i < text.size();) {
        size_t run = i;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80)
            ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size())
            break;
        AppendUtf8(ToUnicode(static_cast<unsigned char>(text[run])), out);
        i = run + 1;
    }
}

Utf8Problem Utf8ToCp1252(std::string_view utf8, SecretString& out) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t length = DecodeUtf8(utf8, i, c);
        // What was converted before the fault stays in `out`.
        if (length == 0)
            return {Utf8Fault::Malformed, i, 0};
        const int byte = FromUnicode(c);
        if (byte < 0)
            return {Utf8Fault::NotInCodePage, i, c};
        out.push_back(static_cast<char>(byte));
        i += length;
    }
    return {};
}

Utf8Problem Utf8ToCp1252Replacing(std::string_view utf8, SecretString& out, size_t& replaced,
                                  char32_t& first) {
    replaced = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t length = DecodeUtf8(utf8, i, c);
        if (length == 0)
            return {Utf8Fault::Malformed, i, 0};
        const int byte = FromUnicode(c);
        // The count goes up only for a character that does not fit, and `first` is set only at the
        // first of them; with none, it keeps the caller's value.
        if (byte < 0 && replaced++ == 0)
            first = c;
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        i += length;
    }
    return {};
}

std::string TerminalSafe(std::string_view utf8) {
    std::string safe;
    safe.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t length = DecodeUtf8(utf8, i, c);
        // The length is tested first because `c` may be unset after a malformed sequence.
        if (length == 0 || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            safe.push_back('?');
            i += length ? length : 1;
            continue;
        }
        safe.append(utf8.substr(i, length));
        i += length;
    }
    return safe;
}

std::string CodePointName(char32_t codePoint) {
    char name[16];
    // Pads to four digits, so 0x41 gives "U+0041"; even eight digits fit the buffer.
    snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}
