// The Properties dialog on real files: its template, the figures it shows
// and the file type found in the registry.
#include "document/account_document.h"
#include "document/file_properties.h"
#include "document/store/protected_format.h"
#include "win/window_position.h"
#include "win/handles.h"
#include "wine/document/template_check.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

const char kCaption[] = " File Properties";

// The dialog's value fields for the path, by control number.
std::map<int, std::string> ShownFields(const std::string& path) {
    std::map<int, std::string> fields;
    // Starts zeroed and gets nothing but the file name, so the figures shown have to come from the
    // file on disk.
    AccountDocument* document = new AccountDocument{};
    snprintf(document->fileName, sizeof document->fileName, "%s", path.c_str());
    DialogDriver driver;
    driver.Expect(kCaption, [&](DialogView& dialog) {
        // The texts are copied while the dialog is up, since its controls are gone once OK is
        // pressed.
        for (int id = 101; id <= 111; ++id)
            fields[id] = dialog.Text(id);
        EXPECT_TRUE(dialog.HasIcon(100));
        dialog.Press(IDOK);
    });
    WindowPosition place = {};
    EXPECT_TRUE(ShowFileProperties(nullptr, *document, place));
    driver.Finish();
    delete document;
    return fields;
}

FILETIME LocalTime(int hour, int minute) {
    // The third value is the day of the week, which the conversion ignores; the fourth is the day,
    // so this is 5 January 1998.
    SYSTEMTIME local = {1998, 1, 1, 5, static_cast<WORD>(hour), static_cast<WORD>(minute), 0, 0};
    FILETIME localFile, utc;
    SystemTimeToFileTime(&local, &localFile);
    // Converts with the offset in force today and not the one of January 1998. Text made with that
    // date's own offset could differ by an hour while summer time is on.
    LocalFileTimeToFileTime(&localFile, &utc);
    return utc;
}

std::string TimeText(const FILETIME& time) {
    char text[256];
    FormatFileTime(time, text, sizeof text);
    return text;
}

} // namespace

TEST(FileProperties, ShowsSizeNameFolderModeAndShortName) {
    TempFolder folder;
    // 1280 and 2304 bytes are exactly 1.25 and 2.25 K, both halfway between two tenths, and are
    // expected to round up to 1.3 and 2.3. Formatting that rounds halves to even would show 1.2
    // and 2.2.
    struct Case {
        const char* name;
        size_t size;
        bool readOnly;
        const char* sizeText;
        const char* dosName;
    } cases[] = {
        {"empty.cfy", 256, false, "256 Bytes (256)", "EMPTY.CFY"},
        {"one.cfy", 1280, true, "1.3 K Bytes (1280)", "ONE.CFY"},
        {"two.cfy", 2304, false, "2.3 K Bytes (2304)", "TWO.CFY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, std::string(c.size, '\0')));
        if (c.readOnly)
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        std::map<int, std::string> fields = ShownFields(path);
        // Lifted again once the fields are read, as a read-only file cannot be deleted with its
        // folder.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(fields[101], c.name);
        EXPECT_EQ(fields[103], folder.Path()); // with its trailing backslash
        EXPECT_EQ(fields[104], c.sizeText);
        EXPECT_EQ(fields[105], c.readOnly ? "Read Only Access" : "Read / Write Access");
        EXPECT_EQ(fields[109], c.dosName);
        // The time of writing is not known to the test, so it checks here just that Modified is
        // filled; the exact text is checked with a set time further down.
        EXPECT_FALSE(fields[107].empty());
    }

    // A long name gets the file system's short name, in upper case.
    const std::string longPath = folder.File("My long document name.cfy");
    ASSERT_TRUE(WriteWholeFile(longPath, std::string(256, '\0')));
    char shortPath[MAX_PATH] = "";
    // The file system makes up the short name, so the test asks for it instead of expecting a
    // fixed one.
    GetShortPathNameA(longPath.c_str(), shortPath, sizeof shortPath);
    std::string shortName = strrchr(shortPath, '\\') + 1;
    CharUpperA(&shortName[0]);
    EXPECT_EQ(ShownFields(longPath)[109], shortName);
}

TEST(FileProperties, ShowTheKindOfDocumentAndHowItsKeyIsMade) {
    TempFolder folder;
    // The size of a protected document without accounts. Only the header is filled in and the rest
    // stays zero, so kind and key must be told from the header, without a password.
    std::string strong(ProtectedDocumentSize(0), '\0');
    // Argon2 counts its memory in KiB: 256 * 1024 KiB is the 256 MiB expected in the text below.
    const ProtectedHeader header = NewProtectedHeader({256 * 1024, 8, 2});
    EncodeProtectedHeader(header, reinterpret_cast<unsigned char*>(&strong[0]));
    std::string classic(256, '\0');
    // Signature, then version 3 and 5 as 16-bit numbers, low byte first. The length is given
    // because the bytes contain zeros, at which a plain C string would end.
    classic.replace(0, 8, "\xF0\xDE\xBC\x0A\x03\x00\x05\x00", 8);
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;
        const char* key;
    } cases[] = {
        {"strong.cfy", strong, "Protected, version 4.1",
         "Argon2id with 256 MiB, 8 passes, 2 lanes; AES-256-GCM"},
        {"classic.cfy", classic, "Classic, version 3.5",
         "None: a digest of the password in the file"},
        {"notes.txt", "plain words", "Not a Cofferly document", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        std::map<int, std::string> fields = ShownFields(path);
        EXPECT_EQ(fields[110], c.kind);
        EXPECT_EQ(fields[111], c.key);
    }
}

TEST(FileProperties, MissingFileShowsEmptyFields) {
    TempFolder folder;
    std::map<int, std::string> fields = ShownFields(folder.File("gone.cfy"));
    // Leaves out 105, the mode, which is checked by itself: a file that is not there still reads
    // as writable.
    for (int id : {101, 102, 103, 104, 106, 107, 108, 109, 110, 111})
        EXPECT_EQ(fields[id], "") << id;
    EXPECT_EQ(fields[105], "Read / Write Access");
}

TEST(FileProperties, TimesReadOnATwelveHourClock) {
    // Midnight and noon both show as 12 and differ in AM and PM. Hour 13 becomes 1, and minute 5
    // gets its leading zero.
    EXPECT_EQ(TimeText(LocalTime(0, 0)), "Monday, January 5, 1998 - 12:00 AM");
    EXPECT_EQ(TimeText(LocalTime(12, 0)), "Monday, January 5, 1998 - 12:00 PM");
    EXPECT_EQ(TimeText(LocalTime(13, 5)), "Monday, January 5, 1998 - 1:05 PM");
    // A zero time stands for no time and gives an empty text, not a date in 1601.
    EXPECT_EQ(TimeText(FILETIME{0, 0}), "");

    // The Modified field shows the file's own time.
    TempFolder folder;
    const std::string path = folder.File("timed.cfy");
    ASSERT_TRUE(WriteWholeFile(path, std::string(256, '\0')));
    {
        // The handle shares nothing, so the block closes it before the dialog looks at the file.
        // The right to write attributes is enough to set a time.
        FileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr));
        const FILETIME written = LocalTime(13, 5);
        // The two null pointers leave the creation and access times as they are.
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    EXPECT_EQ(ShownFields(path)[107], "Monday, January 5, 1998 - 1:05 PM");
}

TEST(FileProperties, TypeComesFromTheRegistryOrIsDocument) {
    char program[MAX_PATH];
    // The running test program serves as the icon file, since it is sure to exist.
    GetModuleFileNameA(nullptr, program, sizeof program);
    RegistryKey key;
    // The lookup goes from the extension's default value to the type's key, and from there to its
    // name and DefaultIcon. These are real registry keys, removed at the end of the test.
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, ".cfyprop"));
    SetTextValue(key.get(), nullptr, "CofferlyPropType");
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, "CofferlyPropType"));
    SetTextValue(key.get(), nullptr, "Test Vault");
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, "CofferlyPropType\\DefaultIcon"));
    SetTextValue(key.get(), nullptr, (std::string(program) + ",,0").c_str());
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, ".cfyplain"));
    SetTextValue(key.get(), nullptr, "CofferlyPlainType");
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, "CofferlyPlainType"));
    SetTextValue(key.get(), nullptr, "Plain Vault"); // no icon: "Document"
    key.Close();

    // The extension is found with or without its dot. A type without an icon, an unknown extension
    // and an empty one fall back to "Document" with an icon the caller does not own.
    struct Case {
        const char* extension;
        const char* typeName;
        bool owned;
    } cases[] = {
        {".cfyprop", "Test Vault", true}, {"cfyprop", "Test Vault", true},
        {".cfyplain", "Document", false}, {".zzq-none", "Document", false},
        {"", "Document", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        char name[256];
        // Starts as -1, so a lookup that leaves it unset counts as owned and fails the fallback
        // cases.
        int owned = -1;
        HICON icon = LookupFileType(c.extension, name, sizeof name, &owned);
        EXPECT_TRUE(icon);
        EXPECT_STREQ(name, c.typeName);
        EXPECT_EQ(owned != 0, c.owned);
        // An owned icon is the caller's to destroy; the fallback icon must be left alone.
        if (owned)
            DestroyIcon(icon);
    }

    TempFolder folder;
    const std::string path = folder.File("typed.cfyprop");
    ASSERT_TRUE(WriteWholeFile(path, std::string(256, '\0')));
    EXPECT_EQ(ShownFields(path)[102], "Test Vault");
    // The DefaultIcon key goes before its parent, because RegDeleteKeyA does not delete a key that
    // still has subkeys.
    for (const char* k : {"CofferlyPropType\\DefaultIcon", "CofferlyPropType", ".cfyprop",
                          "CofferlyPlainType", ".cfyplain"})
        RegDeleteKeyA(HKEY_CLASSES_ROOT, k);
}

TEST(FileProperties, TemplateAndRememberedPlace) {
    // SS_NOPREFIX shows an ampersand in a file name as it is, instead of underlining the letter
    // after it.
    const LONG value = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
    const LONG label = WS_CHILD | WS_VISIBLE | SS_RIGHT;
    const LONG line = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
    const std::vector<ExpectedControl> controls = {
        {100, "Static", nullptr, 11, 8, 18, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
        {-1, "Static", "File:", 34, 10, 18, 8, label},
        {101, "Static", nullptr, 60, 10, 150, 8, value},
        {-1, "Static", "Type:", 34, 20, 18, 8, label},
        {102, "Static", nullptr, 60, 20, 150, 8, value},
        {-1, "Static", " ", 6, 35, 214, 1, line},
        {-1, "Static", "Location:", 17, 40, 35, 8, label},
        {103, "Static", nullptr, 60, 40, 150, 16, value},
        {-1, "Static", "Size:", 17, 60, 35, 8, label},
        {104, "Static", nullptr, 60, 60, 150, 8, value},
        {-1, "Static", "Mode:", 17, 70, 35, 8, label},
        {105, "Static", nullptr, 60, 70, 150, 8, value},
        {-1, "Static", " ", 5, 83, 214, 1, line},
        {-1, "Static", "MS DOS:", 17, 90, 35, 8, label},
        {109, "Static", nullptr, 60, 90, 150, 8, value},
        {-1, "Static", "Created:", 17, 105, 35, 8, label},
        {106, "Static", nullptr, 60, 105, 150, 8, value},
        {-1, "Static", "Modified:", 17, 115, 35, 8, label},
        {107, "Static", nullptr, 60, 115, 150, 8, value},
        {-1, "Static", "Accessed:", 17, 125, 35, 8, label},
        {108, "Static", nullptr, 60, 125, 150, 8, value},
        {-1, "Static", " ", 5, 138, 214, 1, line},
        {-1, "Static", "Kind:", 17, 145, 35, 8, label},
        {110, "Static", nullptr, 60, 145, 150, 8, value},
        {-1, "Static", "Key:", 17, 155, 35, 8, label},
        {111, "Static", nullptr, 60, 155, 150, 16, value},
        {-1, "Static", " ", 5, 176, 214, 1, line},
        {IDOK, "Button", "OK", 165, 183, 40, 14, WS_CHILD | WS_VISIBLE},
    };
    // A place beyond the screen is pulled back to 70 pixels inside it.
    WindowPosition place = {5000, 5000, 0, 0, 1};
    AccountDocument* document = new AccountDocument{};
    DialogDriver driver;
    RECT shownAt = {};
    driver.Expect(kCaption, [&](DialogView& dialog) {
        ExpectControls(dialog, controls);
        EXPECT_FALSE(GetWindowLongA(dialog.get(), GWL_STYLE) & WS_SYSMENU);
        EXPECT_FALSE(GetWindowLongA(GetDlgItem(dialog.get(), IDOK), GWL_STYLE) & WS_TABSTOP);
        shownAt = dialog.WindowRect();
        // Escape must close the dialog although it has no Cancel button and no system menu, and
        // the call below still returns true.
        dialog.Key(VK_ESCAPE);
    });
    EXPECT_TRUE(ShowFileProperties(nullptr, *document, place));
    driver.Finish();
    delete document;
    // On a screen 1024 pixels wide this is 1024 - 70 = 954. The corrected place is also stored in
    // place, so the dialog opens there the next time.
    EXPECT_EQ(shownAt.left, GetSystemMetrics(SM_CXSCREEN) - 70);
    EXPECT_EQ(shownAt.top, GetSystemMetrics(SM_CYSCREEN) - 70);
    EXPECT_EQ(place.left, shownAt.left);
    EXPECT_EQ(place.top, shownAt.top);
}
