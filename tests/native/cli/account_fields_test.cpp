/*
 * Runs the account field rules over tables of cases, each pairing a text with the problem, length
 * or replacement it must give. Limits come from FieldLimit, so the expected lengths follow the
 * program's own figures. The protected rules count bytes of UTF-8, while the classic ones count in
 * a code page, which is 1252 in the cases that name none. The GB18030 and Japanese cases get their
 * mapping from an IconvCodePages that must live as long as the rules pointing at it.
 */
#include "cli/account_fields.h"
#include "cli/posix_code_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

const FieldRules kProtected{DocumentKind::Protected, {}};
const FieldRules kClassic{DocumentKind::Classic, {}};

// Puts all four parts of a problem into one text, so a single comparison covers them and a failure
// prints both sides readably.
std::string Shown(const FieldProblem& p) {
    return std::to_string(static_cast<int>(p.fault)) + " at " + std::to_string(p.offset) + ", U+" +
           std::to_string(p.codePoint) + ", length " + std::to_string(p.length);
}

std::string Repeated(std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(AccountFields, NamesEveryFieldInTableOrder) {
    EXPECT_EQ(FieldNames(), "AccountName, LoginName, Password, WebSite, Comments");
}

TEST(AccountFields, EachProblemSaysWhereAndNothingElse) {
    IconvCodePages codePages;
    const FieldRules chinese{DocumentKind::Classic, {54936, &codePages}};
    const size_t wide = FieldLimit(kProtected, AccountField::AccountName);
    const size_t classic = FieldLimit(kClassic, AccountField::AccountName);
    const std::string wideFull(wide, 'x');
    const std::string wideOver(wide + 1, 'x');
    const std::string classicOver(classic + 1, 'x');
    // Two bytes of UTF-8 each, one character of the code page each.
    const std::string accented = Repeated("\u00E9", classic);
    // The rules are held by reference and the texts as views, so the long strings must be named
    // locals that outlive the table. The text with a zero inside is given its length of 4, since a
    // view made from the bare literal would end at the zero and miss the fault.
    struct Case {
        const FieldRules& rules;
        std::string_view text;
        FieldProblem expected;
    } cases[] = {
        {kProtected, "plain", {}},
        {kProtected, wideFull, {}},
        {kProtected, "\xFF", {FieldFault::Malformed, 0, 0, 0}},
        {kProtected, "ab\xC3", {FieldFault::Malformed, 2, 0, 0}},
        // A field cut from a longer line: the byte after it is not its own.
        {kProtected, std::string_view("ab\xFF", 2), {}},
        {kProtected, std::string_view("ab\0c", 4), {FieldFault::Zero, 2, 0, 0}},
        {kProtected, wideOver, {FieldFault::TooLong, 0, 0, wide + 1}},
        {kClassic, "a\u0416", {FieldFault::NotInCodePage, 1, 0x416, 0}},
        {kClassic, accented, {}},
        {kClassic, classicOver, {FieldFault::TooLong, 0, 0, classic + 1}},
        // Four bytes in GB18030 for two of UTF-8.
        {chinese, "\u00C0", {}},
    };
    for (const Case& c : cases) {
        // Some texts are as long as a whole field, so the trace takes only their first 20 bytes.
        SCOPED_TRACE(std::string(c.text.substr(0, 20)));
        EXPECT_EQ(Shown(CheckField(c.rules, AccountField::AccountName, c.text)), Shown(c.expected));
    }
}

TEST(AccountFields, LengthsAreCountedAsTheKindCountsThem) {
    EXPECT_EQ(LengthText(kClassic, 0), "0 characters");
    EXPECT_EQ(LengthText(kClassic, 1), "1 character");
    EXPECT_EQ(LengthText(kClassic, 2), "2 characters");
    EXPECT_EQ(LengthText(kProtected, 1), "1 byte of UTF-8");
    EXPECT_EQ(LengthText(kProtected, 2), "2 bytes of UTF-8");
}

TEST(AccountFields, UnmappableCharactersAreReplacedAndCountedFromNone) {
    IconvCodePages codePages;
    const FieldRules japanese{DocumentKind::Classic, {932, &codePages}};
    struct Case {
        const FieldRules& rules;
        std::string_view text;
        std::string out;
        size_t replaced;
        char32_t first;
    } cases[] = {
        {kClassic, "a\u0416b\u042F\u00E9", "a?b?\u00E9", 2, 0x416},
        // A stray byte is kept for the check to name; what follows is still
        // judged character by character.
        {kClassic, "\xFF\u0416", "\xFF?", 1, 0x416},
        {kClassic, "plain", "plain", 0, 0},
        // Two bytes for the kana, none for the accented letter.
        {japanese, "a\u00E9\u3042", "a?\u3042", 1, 0xE9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // The text and the count start with leftovers, so a call that appended to the one or added
        // to the other would fail even the plain case.
        SecretString out("left over");
        size_t replaced = 7;
        char32_t first = 0;
        ReplaceUnmappable(c.rules, c.text, out, replaced, first);
        EXPECT_EQ(std::string(out.data(), out.size()), c.out);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(first, c.first);
    }
}

TEST(AccountFields, TheFittingStartEndsBetweenCharactersWithinTheField) {
    IconvCodePages codePages;
    const FieldRules chinese{DocumentKind::Classic, {54936, &codePages}};
    const size_t wide = FieldLimit(kProtected, AccountField::Comments);
    const size_t classic = FieldLimit(kClassic, AccountField::Comments);
    // Two bytes of UTF-8 each: one character of code page 1252, or none.
    const std::string accented = Repeated("\u00E9", classic + 1);
    // Two bytes of UTF-8 each, four of GB18030: the code page's bytes count.
    const std::string graves = Repeated("\u00C0", classic);
    // This is twice the limit in bytes. An odd limit such as 255 would cut a character in half, so
    // the expected length drops to 254.
    const std::string cyrillic = Repeated("\u0416", wide);
    struct Case {
        const FieldRules& rules;
        std::string_view text;
        size_t fitting;
    } cases[] = {
        {kClassic, "abc", 3},
        {kClassic, accented, 2 * classic},
        {chinese, graves, 2 * (classic / 4)},
        {kProtected, "abc", 3},
        {kProtected, cyrillic, wide - wide % 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.substr(0, 20)));
        EXPECT_EQ(FittingLength(c.rules, AccountField::Comments, c.text), c.fitting);
    }
}
