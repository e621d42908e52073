// Texts between UTF-8 and the documents' code pages, and the records of each
// format: every byte of code page 1252 survives the round trip, a text is
// cut only between characters, malformed UTF-8 reads as U+FFFD, and what a
// classic record cannot keep is refused by record and field.
#include "document/store/record_codec.h"
#include "document/store/text_encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// TextCodec{} with no converter stands for code page 1252 here. A TextProblem tests true when it
// holds a fault, so EXPECT_FALSE asserts that the conversion went through. The string is built
// from the written count, not from the closing zero.
std::string ToUtf8(const std::string& cp1252) {
    char out[1024];
    size_t written = 0;
    EXPECT_FALSE(
        CodePageToUtf8(TextCodec{}, cp1252.data(), cp1252.size(), out, sizeof out, written));
    return std::string(out, written);
}

// Hands the problem back instead of expecting success, so refusals can be tested too. Only the
// room told to the converter shrinks, the buffer stays at 1024 bytes, so room must not be larger
// than that.
TextProblem FromUtf8(const std::string& utf8, std::string& cp1252, size_t room = 1024) {
    char out[1024];
    size_t written = 0;
    const TextProblem problem =
        Utf8ToCodePage(TextCodec{}, utf8.data(), utf8.size(), out, room, written);
    cp1252.assign(out, written);
    return problem;
}

// A converter that knows no code page at all, as a system without one.
class NoCodePages : public CodePageConverter {
  public:
    TextProblem ToUtf8(uint32_t, const char*, size_t, char*, size_t, size_t&) override {
        return {TextFault::UnknownCodePage, 0, 0};
    }
    TextProblem FromUtf8(uint32_t, const char*, size_t, char*, size_t, size_t&) override {
        return {TextFault::UnknownCodePage, 0, 0};
    }
};

} // namespace

// The trip goes through both helpers, and the UTF-8 in between is checked on its own, since two
// matching mistakes could still give back the same bytes.
TEST(TextEncoding, EveryByteOfCodePage1252ComesBackAndTheHighBlockIsWindows) {
    std::string all;
    // Starts at 1 because a zero ends a text.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = ToUtf8(all);
    EXPECT_TRUE(IsWellFormedUtf8(utf8.data(), utf8.size()));
    std::string back;
    ASSERT_FALSE(FromUtf8(utf8, back));
    EXPECT_EQ(back, all);
    // 0x80 is the euro sign, U+20AC, and takes three bytes, where Latin-1 would give C2 80. 0x81
    // has no character in the code page and passes as the control U+0081, so that it can come
    // back. 0x9F is U+0178 and 0xE9 is U+00E9.
    EXPECT_EQ(ToUtf8("\x80\x81\x9F\xE9"), "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9");
}

// The offset counts UTF-8 bytes up to the start of the refused character, not characters. The code
// point is set only for a well-formed character the code page lacks; malformed input has none to
// name and gives 0.
TEST(TextEncoding, RefusalsNameTheCharacterAndWhereItIs) {
    struct Case {
        const char* utf8;
        TextFault fault;
        size_t offset;
        char32_t codePoint;
    } cases[] = {
        {"ab\xD0\x96", TextFault::NotInCodePage, 2, 0x0416},        // Cyrillic Zhe
        {"\xF0\x9F\x94\x91", TextFault::NotInCodePage, 0, 0x1F511}, // emoji
        {"a\xC0\xAF", TextFault::Malformed, 1, 0},                  // overlong "/"
        {"a\xED\xA0\x80", TextFault::Malformed, 1, 0},              // a surrogate
        {"ab\xE2\x82", TextFault::Malformed, 2, 0},                 // cut short
    };
    for (const Case& c : cases) {
        std::string out;
        const TextProblem problem = FromUtf8(c.utf8, out);
        EXPECT_EQ(problem.fault, c.fault) << c.utf8;
        EXPECT_EQ(problem.offset, c.offset) << c.utf8;
        EXPECT_EQ(problem.codePoint, c.codePoint) << c.utf8;
    }
    std::string out;
    // Four characters need five bytes with the closing zero, so a room of 4 refuses "abcd" and
    // just holds "abc".
    EXPECT_EQ(FromUtf8("abcd", out, 4).fault, TextFault::TooLong) << "no room for the zero";
    EXPECT_FALSE(FromUtf8("abc", out, 4));
    NoCodePages none;
    char buffer[8];
    size_t written = 0;
    EXPECT_EQ(CodePageToUtf8(TextCodec{1251, &none}, "a", 1, buffer, sizeof buffer, written).fault,
              TextFault::UnknownCodePage);
    // A codec that names another code page but has no converter must report the same fault as one
    // whose converter does not know the number, and must not call through the null pointer.
    EXPECT_EQ(
        CodePageToUtf8(TextCodec{1251, nullptr}, "a", 1, buffer, sizeof buffer, written).fault,
        TextFault::UnknownCodePage);
}

TEST(TextEncoding, TextsAreCutBetweenCharactersAndRepairedToReplacementCharacters) {
    const std::string text = "ab\xD0\x96\xE5\xBE\xAE\xF0\x9F\x94\x91"; // a b Zhe CJK emoji
    // The characters end at bytes 1, 2, 4, 7 and 11. A limit inside one falls back to the end
    // before it: 5 and 6 lie within the three-byte character and give 4, 10 lies within the emoji
    // and gives 7. A limit past the text gives its whole length.
    const struct {
        size_t limit, kept;
    } cuts[] = {{0, 0}, {2, 2}, {3, 2},  {4, 4},   {5, 4},
                {6, 4}, {7, 7}, {10, 7}, {11, 11}, {99, 11}};
    for (const auto& c : cuts)
        EXPECT_EQ(CutUtf8(text.data(), text.size(), c.limit), c.kept) << c.limit;

    char out[32];
    // The literal is split because a hex escape takes every hex digit that follows, so the "b"
    // would be read as part of \xFF.
    const std::string bad = "a\xFF"
                            "b\xC3";
    // Each bad byte grows to the three bytes of U+FFFD: 1 + 3 + 1 + 3 = 8, the zero not counted.
    // With a room of 6 below, "a", one replacement and "b" take 5 bytes and the zero takes the
    // last.
    EXPECT_EQ(RepairUtf8(bad.data(), bad.size(), out, sizeof out), 8u);
    EXPECT_STREQ(out, "a\xEF\xBF\xBD"
                      "b\xEF\xBF\xBD");
    // A replacement that would not fit is left out whole.
    EXPECT_EQ(RepairUtf8(bad.data(), bad.size(), out, 6), 5u);
    EXPECT_STREQ(out, "a\xEF\xBF\xBD"
                      "b");
}

// A code page's converter counts a character's UTF-8 bytes by encoding it,
// and some code pages hold U+0080.
TEST(TextEncoding, EachUtf8LengthBeginsAtItsBoundary) {
    // The values stand in pairs on either side of a change of length: 0x7F is the last of one byte
    // and 0x80 the first of two, and so on up to 0x10FFFF, the highest code point there is.
    const struct {
        char32_t c;
        const char* bytes;
    } cases[] = {{0x7F, "\x7F"},
                 {0x80, "\xC2\x80"},
                 {0x7FF, "\xDF\xBF"},
                 {0x800, "\xE0\xA0\x80"},
                 {0xFFFF, "\xEF\xBF\xBF"},
                 {0x10000, "\xF0\x90\x80\x80"},
                 {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.c));
        // Four bytes hold the longest character but no closing zero, so the string below is made
        // from the returned length.
        char out[4];
        const size_t length = EncodeUtf8(c.c, out);
        EXPECT_EQ(std::string(out, length), c.bytes);
        char32_t back = 0;
        EXPECT_EQ(DecodeUtf8(out, length, 0, back), length);
        EXPECT_EQ(back, c.c);
    }
}

TEST(TextEncoding, ABoundedLengthStopsAtTheFirstZeroOrTheBound) {
    char text[40];
    // The zero is moved past each bound in turn. The bounds 7, 8, 9, 16 and 17 lie around
    // multiples of eight, where a scan taking eight bytes at a time would change its path. With
    // the zero at 12, a bound of 9 gives 9 and a bound of 16 gives 12.
    for (size_t zero = 0; zero < 20; ++zero)
        for (size_t most :
             {size_t{0}, size_t{7}, size_t{8}, size_t{9}, size_t{16}, size_t{17}, size_t{39}}) {
            memset(text, 'x', sizeof text);
            text[zero] = '\0';
            EXPECT_EQ(BoundedTextLength(text, most), zero < most ? zero : most)
                << zero << " " << most;
        }
    // A high byte is no zero.
    memset(text, '\x80', sizeof text);
    text[11] = '\0';
    EXPECT_EQ(BoundedTextLength(text, sizeof text), 11u);
}

TEST(RecordCodec, AClassicRecordRefusesByRecordAndFieldWhatItCannotKeep) {
    AccountRecord records[3] = {};
    strcpy(records[0].accountName, "Caf\xC3\xA9");
    strcpy(records[1].accountName, "Bank");
    strcpy(records[1].comments, "\xD0\xA1\xD0\xB1\xD0\xB5\xD1\x80"); // Cyrillic
    memset(records[2].webSite, 'w', 128);                            // one past 127
    ClassicAccountRecord classic[3];
    // Records 1 and 2 are both at fault, and the first one in order is reported. Record 0 passes,
    // since its é exists in code page 1252.
    RecordProblem problem = EncodeClassicRecords(records, 3, TextCodec{}, classic);
    EXPECT_EQ(problem.record, 1u);
    EXPECT_EQ(problem.field, AccountField::Comments);
    EXPECT_EQ(problem.text.fault, TextFault::NotInCodePage);
    // The first character that cannot be kept is named, here U+0421, the first of the four.
    EXPECT_EQ(problem.text.codePoint, 0x0421u);
    // A zero in the first byte is enough to empty the field: the Cyrillic bytes after it are no
    // longer part of the text and must not be refused.
    records[1].comments[0] = '\0';
    problem = EncodeClassicRecords(records, 3, TextCodec{}, classic);
    EXPECT_EQ(problem.record, 2u);
    EXPECT_EQ(problem.field, AccountField::WebSite);
    EXPECT_EQ(problem.text.fault, TextFault::TooLong);
    records[2].webSite[127] = '\0';
    ASSERT_FALSE(EncodeClassicRecords(records, 3, TextCodec{}, classic));
    EXPECT_STREQ(classic[0].accountName, "Caf\xE9");
    EXPECT_EQ(strlen(classic[2].webSite), 127u);
}

TEST(RecordCodec, WideRecordsKeepTheirWidthsInBytesAndRefuseOneMore) {
    const struct {
        AccountField field;
        size_t limit;
    } widths[] = {{AccountField::AccountName, 127},
                  {AccountField::LoginName, 127},
                  {AccountField::Password, 255},
                  {AccountField::WebSite, 511},
                  {AccountField::Comments, 1023}};
    for (const auto& w : widths) {
        SCOPED_TRACE(FieldName(w.field));
        EXPECT_EQ(WideFieldLimit(w.field), w.limit);
        AccountRecord record = {};
        // Fills the field up to its last byte, which stays zero from the initialization, so this
        // is the longest text that must pass.
        memset(FieldBytes(record, w.field), 'x', w.limit);
        EXPECT_FALSE(CheckWideRecords(&record, 1));
        unsigned char wide[kWideRecordSize];
        EncodeWideRecords(&record, 1, wide);
        AccountRecord back;
        DecodeWideRecords(wide, 1, &back);
        EXPECT_EQ(FieldText(back, w.field), FieldText(record, w.field));
        // Overwrites the closing zero. The field now has no end within its width, and the check
        // has to notice that without reading on into what follows.
        FieldBytes(record, w.field)[w.limit] = 'x';
        const RecordProblem problem = CheckWideRecords(&record, 1);
        EXPECT_EQ(problem.text.fault, TextFault::TooLong);
        EXPECT_EQ(problem.field, w.field);
    }
    // Classic limits stay those of the classic record, in characters.
    EXPECT_EQ(ClassicFieldLimit(AccountField::AccountName), 47u);
    EXPECT_EQ(ClassicFieldLimit(AccountField::Comments), 751u);
}

// A record decoded over one that held a longer text, as a revert does,
// keeps nothing of the old text past the new one.
TEST(RecordCodec, AFieldDecodedOverALongerTextKeepsNothingOfIt) {
    AccountRecord wanted = {};
    strcpy(wanted.password, "new");
    ClassicAccountRecord classic = {};
    ASSERT_FALSE(EncodeClassicRecords(&wanted, 1, TextCodec{}, &classic));
    unsigned char wide[kWideRecordSize];
    EncodeWideRecords(&wanted, 1, wide);
    // The lambdas return void because ASSERT_FALSE leaves its function with a plain return.
    const std::function<void(AccountRecord&)> decoders[] = {
        [&](AccountRecord& r) { ASSERT_FALSE(DecodeClassicRecords(&classic, 1, TextCodec{}, &r)); },
        [&](AccountRecord& r) { DecodeWideRecords(wide, 1, &r); },
    };
    for (const auto& decode : decoders) {
        AccountRecord record = {};
        strcpy(record.password, "an old and much longer password");
        decode(record);
        // Compares all bytes, since a string comparison would stop at the first zero. Copying just
        // "new" and its zero over the old password would leave "ld and much longer password"
        // behind it.
        EXPECT_EQ(memcmp(&record, &wanted, sizeof record), 0);
    }
}

TEST(RecordCodec, AWideRecordReadsMalformedBytesAsReplacementsAndAFullFieldEndsAtItsWidth) {
    unsigned char wide[kWideRecordSize] = {};
    memcpy(wide, "ok\xFF", 3);
    // The login name starts at byte 128, right after the account name's 128 bytes. All its bytes
    // are filled, and the decoder gives up the last one to make room for a zero, which leaves 127.
    memset(wide + 128, 'L', 128); // no zero in the login name
    // Not initialized, so the zeros that end the texts checked below must come from the decoder.
    AccountRecord record;
    DecodeWideRecords(wide, 1, &record);
    EXPECT_STREQ(record.accountName, "ok\xEF\xBF\xBD");
    EXPECT_EQ(strlen(record.loginName), 127u);
}
