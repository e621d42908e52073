/*
 * Writes and reads documents as real files and checks both the bytes on disk and the state of the
 * open document after each success, refusal or cancelled prompt. A test names its file with
 * UseFile, fills the table with Fill and calls Write; it then reads through Read, or through
 * ReadDocument when it sets up the expected boxes itself. Expected boxes are queued before the
 * call that raises them, and driver_.Finish comes after it. The table, header and flags are in the
 * shared Document, which tests set to telling values beforehand so that a change, or the lack of
 * one, can be seen.
 */
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "document/store/document_format.h"
#include "document/file_commands.h"
#include "wine/document/document_fixture.h"
#include "wine/support/memory_scan.h"

#include <windows.h>

#include <cstring>

namespace {

// Compares raw bytes, so whatever lies behind a field's zero has to match as well, not just the
// text.
bool SameRecords(const AccountRecord* a, const AccountRecord* b, uint32_t count) {
    return memcmp(a, b, count * sizeof(AccountRecord)) == 0;
}

// Copies only the records in use. Being a copy, it keeps its content when a later read or write
// touches the table.
std::vector<AccountRecord> Snapshot() {
    return std::vector<AccountRecord>(Document.records, Document.records + Document.recordCount);
}

} // namespace

// Takes the file apart by offset instead of reading it back, since a mistake shared by writer and
// reader would cancel out in a round trip.
TEST_F(DocumentFileTest, WritesHeaderAndEncipheredRecordsByteForByte) {
    std::string path = UseFile("bytes.cfy");
    Fill(3);
    ASSERT_TRUE(Write());
    driver_.Finish();

    std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 256u + 3 * 1024);
    // The signature 0x0ABCDEF0, lowest byte first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xF0\xDE\xBC\x0A", 4));
    // Major 3 and minor 5 as two 16-bit numbers. The length is given because the text would
    // otherwise end at its first zero byte.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x03\x00\x05\x00", 4));
    uint32_t digest, count;
    memcpy(&digest, &bytes[8], 4);
    memcpy(&count, &bytes[12], 4);
    EXPECT_EQ(digest, PasswordDigest("pass"));
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(&bytes[16], "Cofferly for Windows 95/NT v3.5");
    EXPECT_STREQ(&bytes[136], kNoticeText);

    std::string area = bytes.substr(256);
    ASSERT_EQ(area.size(), 3 * sizeof(ClassicAccountRecord));
    std::string plain;
    for (uint32_t i = 0; i < 3; ++i)
        plain += CurrentRecord(Document.records[i]);
    EXPECT_NE(area, plain) << "records stored in the clear";
    // Deciphers the whole area in one call and in place, with the stored digest as the key, so the
    // check for enciphered records has to come before it.
    RecordCipher(&area[0], area.size(), digest, CipherDirection::Decipher);
    EXPECT_EQ(area, plain);
    EXPECT_EQ(Document.loaded, 1);
    EXPECT_EQ(Document.modified, 0);
    // The open document must still be readable after the save, even if the write enciphers records
    // on the way.
    EXPECT_STREQ(Document.records[0].accountName, "Account 0") << "table left enciphered";
}

TEST_F(DocumentFileTest, ReadsBackWhatWasWritten) {
    UseFile("round.cfy");
    Fill(5);
    ASSERT_TRUE(Write());
    auto written = Snapshot();
    // With the table emptied, matching records can only have come from the file.
    memset(Document.records, 0, sizeof Document.records);
    Document.recordCount = 0;
    Document.loaded = 0;
    // Differs from the 0 expected after the read, just as loaded does from 1, so the checks below
    // show what the read itself sets.
    Document.sortOrder = 2;
    settings_.autoSave = 1;

    ASSERT_TRUE(Read("pass"));
    driver_.Finish();
    EXPECT_EQ(Document.recordCount, 5u);
    EXPECT_TRUE(SameRecords(Document.records, written.data(), 5));
    EXPECT_EQ(Document.loaded, 1);
    EXPECT_EQ(Document.modified, 0);
    EXPECT_EQ(Document.sortOrder, 0);
    // Taken from the settings passed to the read, not from the file.
    EXPECT_EQ(Document.autoSave, 1);
    EXPECT_EQ(Document.readOnly, 0);
}

TEST_F(DocumentFileTest, AnEmptyDocumentIsTheHeaderAlone) {
    std::string path = UseFile("empty.cfy");
    Fill(0, "");
    ASSERT_TRUE(Write());
    EXPECT_EQ(ReadWholeFile(path).size(), 256u);
    // Cleared so that the 1 checked below is the work of the read.
    Document.loaded = 0;
    ASSERT_TRUE(Read("")); // an empty entry matches a digest of 0
    driver_.Finish();
    EXPECT_EQ(Document.recordCount, 0u);
    EXPECT_EQ(Document.loaded, 1);
}

// Each save is shorter than the one before, 4352, 2304 and then 1280 bytes, so the files cannot be
// mistaken for each other. One backup is kept, and it holds the content just before the latest
// save.
TEST_F(DocumentFileTest, BackupHoldsThePreviousContentFromTheSecondSaveOn) {
    std::string path = UseFile("kept.cfy");
    std::string backup = folder_.File("Backup of kept.cfy");
    Fill(4);
    ASSERT_TRUE(Write());
    EXPECT_EQ(GetFileAttributesA(backup.c_str()), INVALID_FILE_ATTRIBUTES)
        << "backup on first save";
    std::string first = ReadWholeFile(path);

    Document.recordCount = 2;
    ASSERT_TRUE(Write());
    std::string second = ReadWholeFile(path);
    EXPECT_EQ(second.size(), 256u + 2 * 1024) << "a shorter document must shorten the file";
    EXPECT_EQ(ReadWholeFile(backup), first);

    Document.recordCount = 1;
    ASSERT_TRUE(Write());
    EXPECT_EQ(ReadWholeFile(backup), second);
    driver_.Finish();
}

TEST_F(DocumentFileTest, AReadOnlyFileGetsNoBackupAndIsNotReplaced) {
    std::string path = UseFile("locked.cfy");
    Fill(1);
    ASSERT_TRUE(Write());
    std::string before = ReadWholeFile(path);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Document.modified = 1;

    std::string text;
    ExpectError(&text);
    EXPECT_FALSE(Write());
    driver_.Finish();
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(text.rfind("File: " + path + "\r\rError detected opening this disk file", 0), 0u)
        << text;
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(GetFileAttributesA(folder_.File("Backup of locked.cfy").c_str()),
              INVALID_FILE_ATTRIBUTES);
    // A failed save must leave the document marked as changed, or the edits could be dropped
    // without a question.
    EXPECT_EQ(Document.modified, 1);
    // Windows does not delete a file marked read-only, so the mark comes off before the test ends.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DocumentFileTest, CurrentVersionsReadWithoutAQuestion) {
    // Versions above 3.5 count as current, and so does 0.0, although it is lower than the releases
    // that get the conversion question.
    const std::pair<uint16_t, uint16_t> versions[] = {{3, 5}, {3, 9}, {4, 0}, {0, 0}};
    for (auto [major, minor] : versions) {
        SCOPED_TRACE(testing::Message() << major << "." << minor);
        std::string path = UseFile("v.cfy");
        AccountRecord r = SampleRecord(9);
        ASSERT_TRUE(WriteWholeFile(path, FileImage(major, minor, "pw", {CurrentRecord(r)})));
        ASSERT_TRUE(Read("pw"));
        // A converted document would be marked as changed, so 0 shows that the records were taken
        // as they are.
        EXPECT_EQ(Document.modified, 0);
        EXPECT_EQ(Document.recordCount, 1u);
        EXPECT_TRUE(SameRecords(Document.records, &r, 1));
    }
    driver_.Finish();
}

TEST_F(DocumentFileTest, LegacyFilesConvertOnRequest) {
    // 3.4 is the nearest version below the current 3.5.
    for (auto [major, minor] : {std::pair<uint16_t, uint16_t>{3, 4}, {2, 0}}) {
        SCOPED_TRACE(testing::Message() << major << "." << minor);
        std::string path = UseFile("old.cfy");
        std::string full(36, 'N'); // fills its field without a zero
        std::string unterminated = LegacyRecord("", "", "", "");
        // Overwrites the start of an otherwise empty record, so the account name runs to the end
        // of its 36 bytes with nothing to terminate it.
        unterminated.replace(0, full.size(), full);
        // LegacyRecord takes account name, password, comments and login name in that order, as the
        // checks after the read show.
        std::string image =
            FileImage(major, minor, "old",
                      {LegacyRecord("Mail", "m41l", "inbox\r\nnotes", "me"), unterminated});
        ASSERT_TRUE(WriteWholeFile(path, image));

        std::string question;
        ExpectPassword("old");
        ExpectQuestion(true, &question);
        ASSERT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 1);
        EXPECT_EQ(question, "File: '" + path +
                                "'\r\rThis document was created with an earlier release of\r"
                                "Cofferly for Windows 95/NT.\rWould you like to convert it to "
                                "version 3.5?");
        // The conversion exists only in memory until the document is saved, so it has to count as
        // a change.
        EXPECT_EQ(Document.modified, 1);
        EXPECT_EQ(Document.recordCount, 2u);
        EXPECT_STREQ(Document.records[0].accountName, "Mail");
        EXPECT_STREQ(Document.records[0].loginName, "me");
        EXPECT_STREQ(Document.records[0].password, "m41l");
        EXPECT_STREQ(Document.records[0].comments, "inbox\r\nnotes");
        // All 36 characters must survive and be followed by a zero in the converted record;
        // without one, this string would run on into the bytes behind the name.
        EXPECT_EQ(std::string(Document.records[1].accountName), full);
        // The old layout supplies no web site, so the field has to come out empty, not with
        // leftovers.
        for (uint32_t i = 0; i < 2; ++i)
            EXPECT_STREQ(Document.records[i].webSite, "");
        EXPECT_EQ(ReadWholeFile(path), image) << "the file changes only when saved";

        // Saving is what upgrades the file: the records grow to 1024 bytes each, 2304 bytes with
        // the header, and the version becomes 3.5.
        ASSERT_TRUE(Write());
        EXPECT_EQ(ReadWholeFile(path).size(), 256u + 2 * 1024);
        EXPECT_EQ(ReadWholeFile(path).substr(4, 4), std::string("\x03\x00\x05\x00", 4));
    }
    driver_.Finish();
}

TEST_F(DocumentFileTest, LegacyFilesStayUnconvertedWhenReadOnlyOrDeclined) {
    std::string path = UseFile("old.cfy");
    ASSERT_TRUE(WriteWholeFile(path, FileImage(3, 0, "old", {LegacyRecord("a", "b", "c", "d")})));
    Fill(2);
    Document.loaded = 1;
    auto before = Snapshot();

    // The password is asked for before the question about converting, so the answers are queued in
    // that order.
    ExpectPassword("old");
    ExpectQuestion(false);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);

    // A read-only document could not be saved in the new layout, so an error takes the place of
    // the question.
    Document.readOnly = 1;
    std::string text;
    ExpectPassword("old");
    ExpectError(&text);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    driver_.Finish();
    EXPECT_EQ(text, "File: '" + path +
                        "'\r\rThis document was created with an earlier release of\rCofferly for "
                        "Windows 95/NT.\rPlease unlock it before converting to version 3.5");
    EXPECT_EQ(Document.recordCount, 2u);
    EXPECT_TRUE(SameRecords(Document.records, before.data(), 2));
}

// Every refusal leaves the open document as it was, records included.
TEST_F(DocumentFileTest, DamagedOrForeignFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        std::string image;
        std::string message;
    };
    std::string good =
        FileImage(3, 5, "pw", {CurrentRecord(SampleRecord(1)), CurrentRecord(SampleRecord(2))});
    std::string badSignature = good;
    badSignature[0] = 'X';
    // Just the header, claiming 1025 records, one more than the table holds.
    std::string tooMany = good.substr(0, 256);
    uint32_t count = 1025;
    memcpy(&tooMany[12], &count, 4);
    // Code 38 is the Windows error for reaching the end of a file: 100 bytes cannot fill a header
    // of 256. The last image has one whole record and ten bytes of the second one its header
    // claims.
    Case cases[] = {
        {"wrong signature", badSignature,
         "\r\rInvalid file header signature detected. This\rdocument was not created by Cofferly"},
        // Whatever its size, a file without the signature is not a document.
        {"tiny file", "short",
         "\r\rInvalid file header signature detected. This\rdocument was not created by Cofferly"},
        {"signature, then cut", good.substr(0, 100),
         "\r\rError detected reading header from this disk file\r\rCode 38"},
        {"too many records", tooMany, "\r\rThis document is damaged"},
        {"cut short", good.substr(0, 256 + 1024 + 10), "\r\rThis document is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is cleared so that no case inherits from the one before. This has to precede
        // UseFile, because the read finds its path in the document.
        memset(&Document, 0, sizeof Document);
        std::string path = UseFile("bad.cfy");
        Fill(3);
        Document.loaded = 1;
        Document.modified = 1;
        Document.sortOrder = 1;
        DocumentHeader header = Document.header;
        auto before = Snapshot();
        ASSERT_TRUE(WriteWholeFile(path, c.image));

        std::string text;
        // The password is asked for before the content is judged, so even a file with a wrong
        // signature needs this answer.
        ExpectPassword("pw");
        ExpectError(&text);
        EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
        EXPECT_EQ(text.rfind("File: " + path + c.message, 0), 0u) << text;
        EXPECT_EQ(Document.recordCount, 3u);
        EXPECT_EQ(Document.loaded, 1);
        EXPECT_EQ(Document.modified, 1);
        EXPECT_EQ(Document.sortOrder, 1);
        // The header carries the password digest; if a refused file's header stayed behind, the
        // next save would go out under the wrong password.
        EXPECT_EQ(memcmp(&Document.header, &header, sizeof header), 0);
        EXPECT_TRUE(SameRecords(Document.records, before.data(), 3));
    }
    driver_.Finish();
}

TEST_F(DocumentFileTest, AWrongPasswordIsRefusedBeforeAnyRecordIsRead) {
    std::string path = UseFile("secret.cfy");
    Fill(2, "right");
    ASSERT_TRUE(Write());
    // The open document differs from the file in both its count and its password, so anything
    // taken over from the refused file would show.
    Fill(1, "other");
    auto before = Snapshot();

    std::string text;
    ExpectPassword("wrong");
    ExpectError(&text);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    driver_.Finish();
    EXPECT_EQ(text,
              "File: " + path + "\r\rInvalid document access password.\r\rFile Access Denied!");
    EXPECT_EQ(Document.recordCount, 1u);
    EXPECT_TRUE(SameRecords(Document.records, before.data(), 1));
}

TEST_F(DocumentFileTest, AMissingFileIsReportedWithoutAPrompt) {
    std::string path = UseFile("gone.cfy");
    std::string text;
    // No password is queued: a missing file is noticed before the prompt, unlike damaged content,
    // which is found only after it.
    ExpectError(&text);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    driver_.Finish();
    EXPECT_EQ(text, "File: " + path + "\r\rFile not found.");
}

TEST_F(DocumentFileTest, ACancelledPromptEndsTheReadSilently) {
    UseFile("c.cfy");
    Fill(1);
    ASSERT_TRUE(Write());
    Document.loaded = 0;
    // No error box is expected after the cancel, since giving up at the prompt is the user's
    // choice and not a failure.
    driver_.Expect("Document Access Password", [](DialogView& d) { d.Press(IDCANCEL); });
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    driver_.Finish();
    EXPECT_EQ(Document.loaded, 0);
}

TEST_F(DocumentFileTest, AFileHeldOpenElsewhereCannotBeOpened) {
    std::string path = UseFile("busy.cfy");
    Fill(1);
    ASSERT_TRUE(Write());
    // Share mode 0 shuts out every other open until the handle is closed, so both the read and the
    // write have to be tried before that.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);

    std::string readText, writeText;
    // The prompt comes before the open that fails, so the read needs a password and the write does
    // not.
    ExpectPassword("pass");
    ExpectError(&readText);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    ExpectError(&writeText);
    EXPECT_FALSE(Write());
    driver_.Finish();
    CloseHandle(other);
    // Code 32 is the Windows sharing violation. Reading and writing must report it in the same
    // words.
    const std::string expected =
        "File: " + path + "\r\rError detected opening this disk file\r\rCode 32";
    EXPECT_EQ(readText, expected);
    EXPECT_EQ(writeText, expected);
}

TEST_F(DocumentFileTest, AWriteProtectedFileOpensReadOnlyOnRequest) {
    std::string path = UseFile("ro.cfy");
    Fill(1);
    ASSERT_TRUE(Write());
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    // Asked, and declined: nothing is read.
    Document.loaded = 0;
    std::string question;
    // The password comes first here too, and only then the question about opening as read-only.
    ExpectPassword("pass");
    ExpectQuestion(false, &question);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 0);
    EXPECT_EQ(question, "File: " + path +
                            "\r\rThis disk file is write protected on the drive\rWould you like to "
                            "open it as Read-Only?");
    EXPECT_EQ(Document.loaded, 0);

    // Asked, and accepted.
    ExpectPassword("pass");
    ExpectQuestion(true);
    EXPECT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 1);
    EXPECT_EQ(Document.readOnly, 1);

    // The ReadOnly option opens it without the question.
    Document.readOnly = 0;
    settings_.readOnly = 1;
    EXPECT_TRUE(Read("pass"));
    driver_.Finish();
    // The flag was reset before this read, so the 1 comes from the option and not from the answer
    // given earlier.
    EXPECT_EQ(Document.readOnly, 1);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A tmpfs of a few pages, mounted by the test run and reached as Z:.
TEST_F(DocumentFileTest, AFullDiskLeavesTheDocumentAsItWas) {
    const char* mount = getenv("COFFERLY_FULL_DISK");
    // The test fills its disk to the last byte, so it runs only where the marker file shows that
    // the mount is the small disk meant for it. A variable that points at an ordinary folder leads
    // to a skip.
    if (!mount || !*mount ||
        GetFileAttributesA((std::string("Z:") + mount + "/.small-disk").c_str()) ==
            INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no small disk to fill: "
                     << (mount && *mount ? mount : "COFFERLY_FULL_DISK unset")
                     << " (mounting a tmpfs needs root)";
    std::string folder = std::string("Z:") + mount;
    // Turns the mount point into a Windows path ending in a backslash: /mnt/small becomes
    // Z:\mnt\small\.
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    if (folder.back() != '\\')
        folder += '\\';
    std::string path = folder + "full.cfy";
    std::string filler = folder + "filler.bin";
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    // The mount is not the fixture's own folder, so files from an earlier run may still be there
    // and would take up space or pass for a backup.
    DeleteFileA(path.c_str());
    DeleteFileA((folder + "Backup of full.cfy").c_str());
    DeleteFileA(filler.c_str());

    Fill(2);
    ASSERT_TRUE(Write());
    const std::string before = ReadWholeFile(path);
    // Fill what is left of the disk.
    HANDLE fill = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(fill, INVALID_HANDLE_VALUE);
    std::string chunk(4096, 'f');
    DWORD put;
    // Whole blocks go in first, then single bytes until those fail too, so no remainder is left
    // for the save to use. A short write ends a loop just as an error does.
    while (WriteFile(fill, chunk.data(), 4096, &put, nullptr) && put == 4096) {
    }
    while (WriteFile(fill, chunk.data(), 1, &put, nullptr) && put == 1) {
    }
    CloseHandle(fill);

    // Forty records need 256 + 40,960 bytes, against 2304 for the file already on the disk, so the
    // new version cannot fit.
    Fill(40);
    Document.modified = 1;
    auto plain = Snapshot();
    std::string text;
    // The box comes once the write has ended: while it is open, the timer,
    // the menus and a save from its message loop (log-off, the tray) find
    // the records plain, the file as it was and no temporary file.
    bool plainInsideBox = false;
    bool endedBeforeBox = false;
    // The checks run while the box is still open, because the state at that moment is the point;
    // the results are kept in variables and judged after the write returns.
    driver_.Expect("Cofferly", [&](DialogView& box) {
        text = box.Text(101);
        plainInsideBox = SameRecords(Document.records, plain.data(), 40);
        WIN32_FIND_DATAA left;
        HANDLE search = FindFirstFileA((folder + "*.tmp").c_str(), &left);
        // Both must hold: no temporary file in the folder, and the old document unchanged byte for
        // byte.
        endedBeforeBox = search == INVALID_HANDLE_VALUE && ReadWholeFile(path) == before;
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        box.Press(IDOK);
    });
    EXPECT_FALSE(Write());
    driver_.Finish();
    DeleteFileA(filler.c_str());
    EXPECT_TRUE(plainInsideBox) << "the records were enciphered while the box was open";
    EXPECT_TRUE(endedBeforeBox) << "the box was shown in the middle of the write";

    // Code 112 is the Windows error for a full disk.
    EXPECT_NE(text.find("Code 112"), std::string::npos) << text;
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(SameRecords(Document.records, plain.data(), 40));
    EXPECT_EQ(Document.modified, 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.tmp").c_str(), &found);
    // The found name is streamed only when the check fails, which is also the only case in which
    // the search has filled it in.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "temporary file left behind: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    // The small disk outlives the test, so what was written there is removed by hand.
    DeleteFileA(path.c_str());
    DeleteFileA((folder + "Backup of full.cfy").c_str());
}

TEST_F(DocumentFileTest, SavingKeepsTheFileAttributes) {
    std::string path = UseFile("kept.cfy");
    Fill(2);
    ASSERT_TRUE(Write());
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    Document.modified = 1;
    ASSERT_TRUE(Write());
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Only the hidden attribute is telling: Windows also sets the archive attribute on files that
    // are simply written.
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << "the replace dropped the attributes";
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace {

// The marker is handed around scrambled, so that the test's own strings are not plain copies that
// the memory scan would count.
std::string ScrambledMarker() {
    return Scramble("zq7-unique-secret-comment-4711");
}

// Unscrambles straight into the field, one byte at a time, with no plain temporary on the way. The
// field needs room for the marker and its zero, 31 bytes for these 30 characters.
void PutMarker(char* field, const std::string& scrambled) {
    for (size_t i = 0; i < scrambled.size(); ++i)
        field[i] = static_cast<char>(scrambled[i] ^ kScramble);
    field[scrambled.size()] = '\0';
}

} // namespace

// Counts plain copies of the marker at three points: none after the write once the table is wiped,
// exactly one after the read, and none after the close.
TEST_F(DocumentFileTest, NoBufferKeepsADecipheredRecordAfterWriteReadAndClose) {
    const std::string scrambled = ScrambledMarker();
    UseFile("secret.cfy");
    Fill(3);
    PutMarker(Document.records[1].comments, scrambled);
    ASSERT_TRUE(Write());
    // Removes the one copy that is allowed to exist, so anything the scan still finds was left by
    // the write. SecureZeroMemory is used because the compiler may not drop it.
    SecureZeroMemory(Document.records, sizeof Document.records);
    EXPECT_EQ(CountInWritableMemory(scrambled), 0) << "the write left a plain copy";

    ASSERT_TRUE(Read("pass"));
    driver_.Finish();
    // Exactly one: zero would mean the record was not read or the scan cannot find it, and two
    // that a work buffer kept it.
    EXPECT_EQ(CountInWritableMemory(scrambled), 1) << "only the open document holds it";
    ASSERT_TRUE(CloseDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions));
    EXPECT_EQ(CountInWritableMemory(scrambled), 0) << "a freed buffer kept the record";
}
