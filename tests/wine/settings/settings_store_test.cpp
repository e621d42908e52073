/*
 * Checks how flags, numbers and texts travel between the settings functions and the registry. A
 * test writes through the settings functions and inspects the raw type and bytes, or plants a raw
 * value and reads it back through them. A read gives no error: a value that is missing, of the
 * wrong type or size, or too long for the buffer must come back as the caller's default. The last
 * test moves the settings root to reach the limit on key path length.
 */
#include "settings/settings_root.h"
#include "settings/settings_store.h"
#include "wine/support/settings_fixture.h"

#include <string>

using SettingsStore = SettingsTest;

TEST_F(SettingsStore, NothingWrittenReadsDefaultsAndReadingCreatesNoKey) {
    EXPECT_FALSE(SettingsExist());
    EXPECT_EQ(ReadFlag("Options", "TopMost", 0), 0);
    EXPECT_EQ(ReadFlag("Options", "Tips", 7), 1); // a default is reduced like a stored flag
    EXPECT_EQ(ReadNumber("Options", "TimeOut", -3), -3);
    // The buffer starts with other text so that a read which left it untouched could not pass.
    char text[32] = "junk";
    ReadText("Options", "FileSpec", "none", text, sizeof text);
    EXPECT_STREQ(text, "none");
    EXPECT_FALSE(SettingsExist());

    WriteNumber("DeskTop\\Window", "Top", 1);
    EXPECT_TRUE(SettingsExist());
}

TEST_F(SettingsStore, FlagsAreStoredAsOneAndAnyNonZeroValueReadsAsOne) {
    StoreDword("Options", "Gray", 5);
    EXPECT_EQ(ReadFlag("Options", "Gray", 0), 1);

    WriteFlag("Options", "Tips", 7);
    RawValue raw = QueryStored("Options", "Tips");
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(raw.bytes.size(), 4u);
    EXPECT_EQ(raw.Dword(), 1u);

    WriteFlag("Options", "Tips", 0);
    EXPECT_EQ(QueryStored("Options", "Tips").Dword(), 0u);
    EXPECT_EQ(ReadFlag("Options", "Tips", 1), 0);
}

TEST_F(SettingsStore, NumbersRoundTripBitForBitAndOnlyFourByteValuesCount) {
    WriteNumber("Font\\Printer", "Height", -10);
    RawValue raw = QueryStored("Font\\Printer", "Height");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
    // -10 is 0xFFFFFFF6, which is stored low byte first as F6 FF FF FF.
    EXPECT_EQ(raw.bytes, std::string("\xF6\xFF\xFF\xFF", 4));
    EXPECT_EQ(ReadNumber("Font\\Printer", "Height", 0), -10);
    // The top bit is set, so this is a negative int32_t. Comparing as uint32_t shows that all 32
    // bits survive.
    WriteNumber("Font\\Printer", "Colour", static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(static_cast<uint32_t>(ReadNumber("Font\\Printer", "Colour", 0)), 0x80000001u);

    StoreRaw("Options", "Long", REG_BINARY, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(ReadNumber("Options", "Long", 42), 42);
    StoreRaw("Options", "Short", REG_BINARY, std::string("\x01\x02", 2));
    EXPECT_EQ(ReadNumber("Options", "Short", 43), 43);
}

TEST_F(SettingsStore, ValuesOfTheWrongKindReadAsTheDefault) {
    // The length matches a number's four bytes, so only the type can cause the refusal.
    StoreRaw("Options", "TimeOut", REG_SZ, std::string("abc\0", 4)); // four bytes, a text
    EXPECT_EQ(ReadNumber("Options", "TimeOut", 30), 30);
    StoreRaw("Options", "Gray", REG_BINARY, std::string("\x01\0\0\0", 4));
    EXPECT_EQ(ReadFlag("Options", "Gray", 0), 0);
    // In memory these bytes are 41 42 43 00, a well-formed "ABC", so again only the type tells it
    // from a text.
    StoreDword("Options", "FileSpec", 0x00434241); // "ABC" as a number
    char text[32] = "junk";
    ReadText("Options", "FileSpec", "none", text, sizeof text);
    EXPECT_STREQ(text, "none");
}

TEST_F(SettingsStore, TextsAreStoredWithTheirTerminatorAndOnlyReadWhenTheyFit) {
    WriteText("Font\\Printer", "FaceName", "MS Sans Serif");
    RawValue raw = QueryStored("Font\\Printer", "FaceName");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    // 13 characters and the terminator make 14 bytes.
    EXPECT_EQ(raw.bytes, std::string("MS Sans Serif", 14));

    char face[32];
    ReadText("Font\\Printer", "FaceName", "x", face, sizeof face);
    EXPECT_STREQ(face, "MS Sans Serif");

    // 31 characters plus the terminator fill the 32-byte buffer exactly; the 32 characters written
    // further down need 33.
    const std::string fits(31, 'f');
    WriteText("Font\\Printer", "FaceName", fits.c_str());
    ReadText("Font\\Printer", "FaceName", "x", face, sizeof face);
    EXPECT_EQ(std::string(face), fits);

    WriteText("Font\\Printer", "FaceName", std::string(32, 'g').c_str());
    ReadText("Font\\Printer", "FaceName", "MS Sans Serif", face, sizeof face);
    EXPECT_STREQ(face, "MS Sans Serif"); // the default, not a shortened text
}

TEST_F(SettingsStore, ATextStoredWithoutTerminatorStillReadsAsATerminatedText) {
    // Another program may store raw bytes; the registry adds no terminator to them.
    StoreRaw("Options", "FileSpec", REG_BINARY, "c:\\a.cfy");
    char text[16];
    // The filler leaves no zero byte behind the text, so the comparison holds only if the read
    // adds the terminator itself.
    memset(text, 'z', sizeof text);
    ReadText("Options", "FileSpec", "", text, sizeof text);
    EXPECT_STREQ(text, "c:\\a.cfy");

    // The stored text has eight characters, so it would fit here only without its terminator. The
    // default is expected instead.
    char exact[8];
    memset(exact, 'z', sizeof exact);
    ReadText("Options", "FileSpec", "dflt", exact, sizeof exact);
    EXPECT_STREQ(exact, "dflt");
}

TEST_F(SettingsStore, AKeyPathOfMoreThan255CharactersIsNeverCutToAnotherKey) {
    // Pads the root to 250 characters, counting the backslash. root_ must be shorter than 250, or
    // the unsigned subtraction wraps.
    std::string root = root_ + "\\" + std::string(250 - root_.size() - 1, 'r');
    ASSERT_EQ(root.size(), 250u);
    ASSERT_TRUE(SetSettingsRoot(root.c_str()));

    WriteNumber("Options", "TimeOut", 5); // 258 characters
    WriteText("Options", "FileSpec", "c:\\a.cfy");
    EXPECT_FALSE(SettingsExist());
    EXPECT_EQ(ReadNumber("Options", "TimeOut", 30), 30);

    // "\\Opt" adds 4 characters where "\\Options" adds 8, so the same root works again once the
    // whole path is within the limit.
    WriteNumber("Opt", "TimeOut", 5); // 254 characters
    EXPECT_EQ(ReadNumber("Opt", "TimeOut", 30), 5);
}
