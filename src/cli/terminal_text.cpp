/*
 * Replaces what a terminal could act on, byte by byte or run by run, in one template that serves
 * two callers with different string types. One call yields a plain string for messages, with tabs
 * and line breaks replaced too; the other yields a wiping string for field texts and may keep
 * both.
 */
#include "cli/terminal_text.h"

#include "document/store/text_encoding.h"

#include <cstdio>

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Appends the text with each control and malformed byte as '?'; tabs and
// line breaks as the caller asks.
template <class Text>
void AppendShown(std::string_view utf8, bool keepTabs, bool keepLineBreaks, Text& out) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        if (keepLineBreaks && (byte == '\r' || byte == '\n')) {
            // CR LF is taken as one break: "a\r\nb" moves on by 2 here and gives one LF, while a
            // lone CR or LF moves on by 1.
            i += byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            out.push_back('\n');
            continue;
        }
        // Runs of printable ASCII, most of any text, go over in one piece.
        size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) >= 0x20 &&
               static_cast<unsigned char>(utf8[run]) < 0x7F)
            ++run;
        if (run > i) {
            out.append(utf8.data() + i, run - i);
            i = run;
            continue;
        }
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8.data(), utf8.size(), i, c);
        if (length == 0 || (IsControl(c) && !(keepTabs && c == '\t'))) {
            out.push_back('?');
            // A malformed byte has length 0; moving on by 1 keeps the loop from standing still.
            i += length ? length : 1;
            continue;
        }
        out.append(utf8.data() + i, length);
        i += length;
    }
}

} // namespace

std::string TerminalSafe(std::string_view utf8) {
    std::string safe;
    safe.reserve(utf8.size());
    AppendShown(utf8, false, false, safe);
    return safe;
}

SecretString DisplayText(std::string_view utf8, bool keepLineBreaks) {
    SecretString shown;
    shown.reserve(utf8.size());
    AppendShown(utf8, true, keepLineBreaks, shown);
    return shown;
}

std::string CodePointName(char32_t codePoint) {
    char name[16];
    // Four digits at least, eight at most, so the longest name and its zero take 11 of the 16
    // bytes.
    snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}
