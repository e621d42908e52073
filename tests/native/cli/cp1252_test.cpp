#include "cli/cp1252.h"

#include <gtest/gtest.h>

namespace {

std::string ToUtf8(std::string_view text) {
    SecretString out;
    Cp1252ToUtf8(text, out);
    return std::string(out);
}

} // namespace

TEST(Cp1252, MapsTheHighBlockAndLatin1) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {"\x80", "\u20AC"},
        {"\x8A\x9A", "\u0160\u0161"},
        {"\x9F", "\u0178"},
        {"\x93x\x94", "\u201Cx\u201D"},
        {"\xA0\xE9\xFF", "\u00A0\u00E9\u00FF"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp1252);
        EXPECT_EQ(ToUtf8(c.cp1252), c.utf8);
        SecretString back;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, back).fault, Utf8Fault::None);
        EXPECT_EQ(std::string(back), c.cp1252);
    }
}

TEST(Cp1252, EveryByteButZeroSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    SecretString back;
    ASSERT_EQ(Utf8ToCp1252(ToUtf8(all), back).fault, Utf8Fault::None);
    EXPECT_EQ(std::string(back), all);
}

TEST(Cp1252, RefusesWhatTheCodePageCannotHoldAndBrokenUtf8) {
    struct Case {
        std::string utf8;
        Utf8Fault fault;
        size_t offset;
        char32_t codePoint;
    } cases[] = {
        {"ab\u4E2D", Utf8Fault::NotInCodePage, 2, 0x4E2D},
        {"\u0080", Utf8Fault::NotInCodePage, 0, 0x80}, // its byte means the euro sign
        {"\U0001F600", Utf8Fault::NotInCodePage, 0, 0x1F600},
        {std::string("a\0b", 3), Utf8Fault::NotInCodePage, 1, 0},
        {"x\xC3", Utf8Fault::Malformed, 1, 0},            // cut short
        {"\xC0\xAF", Utf8Fault::Malformed, 0, 0},         // overlong
        {"\xED\xA0\x80", Utf8Fault::Malformed, 0, 0},     // a surrogate
        {"\xF4\x90\x80\x80", Utf8Fault::Malformed, 0, 0}, // above U+10FFFF
        {"\xE9t\xE9", Utf8Fault::Malformed, 0, 0},        // Latin-1 mistaken for UTF-8
        // The edges of each sequence length: decoded (then refused by the
        // code page) on the inside, malformed just outside.
        {"\x80", Utf8Fault::Malformed, 0, 0},
        {"\xC1\x80\x80\x80", Utf8Fault::Malformed, 0, 0},
        {"\xDF\xBF", Utf8Fault::NotInCodePage, 0, 0x7FF},
        {"\xE0\xA0\x80", Utf8Fault::NotInCodePage, 0, 0x800},
        {"\xEF\xBF\xBF", Utf8Fault::NotInCodePage, 0, 0xFFFF},
        {"\xED\x9F\xBF", Utf8Fault::NotInCodePage, 0, 0xD7FF},
        {"\xED\xBF\xBF", Utf8Fault::Malformed, 0, 0},
        {"\xF0\x90\x80\x80", Utf8Fault::NotInCodePage, 0, 0x10000},
        {"\xF4\x8F\xBF\xBF", Utf8Fault::NotInCodePage, 0, 0x10FFFF},
        {"\xF5\x80\x80\x80", Utf8Fault::Malformed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        SecretString out;
        Utf8Problem problem = Utf8ToCp1252(c.utf8, out);
        EXPECT_EQ(problem.fault, c.fault);
        EXPECT_EQ(problem.offset, c.offset);
        EXPECT_EQ(problem.codePoint, c.codePoint);
    }
    EXPECT_EQ(CodePointName(0x4E2D), "U+4E2D");

    // A cell is a view into the whole file: a sequence cut by the cell's end
    // is malformed even when the byte after it would complete it.
    SecretString out;
    const Utf8Problem cut = Utf8ToCp1252(std::string_view("x\xC3\xA9", 2), out);
    EXPECT_EQ(cut.fault, Utf8Fault::Malformed);
    EXPECT_EQ(cut.offset, 1u);
}

TEST(Cp1252, TerminalSafeTextShowsControlsAndBrokenBytesAsOneMarkEach) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"a\x1B[2J", "a?[2J"},
        {"\x7F!", "?!"},
        {"\xC2\x80\xC2\x9F", "??"},               // the C1 controls
        {"\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"}, // from U+00A0 on, text
        {"\xFF"
         "ab",
         "?ab"}, // a broken byte is one mark, and only one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.text;
}
