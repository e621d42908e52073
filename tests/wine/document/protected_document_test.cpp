// Protected documents through the real main window's File commands: made,
// saved with the kept key, closed and opened again; refusals that leave the
// open document as it was; a classic document converted at its next save;
// the setting off keeping a protected document protected; and nothing of the
// password or the key left in memory after the close.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/store/document_store.h"
#include "document/store/protected_format.h"
#include "resources/resource_ids.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"
#include "wine/support/memory_scan.h"

#include <cstring>
#include <thread>

namespace {

const char kChangeCaption[] = "Change Document Access Password";

// What a test compares of a protected file: its salt says whether the key
// was derived again, its nonce that every write draws a new one.
struct ProtectedFacts {
    size_t size;
    uint32_t signature;
    std::string salt, nonce;
};

ProtectedFacts ReadProtectedFacts(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    ProtectedFacts facts = {bytes.size(), 0, {}, {}};
    if (bytes.size() >= kProtectedHeaderSize) {
        memcpy(&facts.signature, bytes.data(), 4);
        facts.salt = bytes.substr(offsetof(ProtectedHeader, salt), kProtectedSaltSize);
        facts.nonce = bytes.substr(offsetof(ProtectedHeader, nonce), kProtectedNonceSize);
    }
    return facts;
}

void WriteTestFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string Backup(const std::string& path) {
    return BackupPath(path, "\\");
}

bool SameRecords(const AccountRecord* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const AccountRecord expected = SampleRecord(i);
        if (memcmp(&records[i], &expected, sizeof expected) != 0)
            return false;
    }
    return true;
}

// Overwrites the stack below the caller's frame, as deep as a key
// derivation reaches.
__attribute__((noinline)) void WipeThisStack() {
    unsigned char area[256 * 1024];
    SecureZeroMemory(area, sizeof area);
}

class ProtectedDocumentTest : public FileCommandsTest {
  protected:
    // The option as the Options sheet leaves it: in the settings and
    // followed by the open document.
    void SetStrong(bool on) {
        ProgramSettings.options.strongProtection = on;
        Document.strongProtection = on;
    }
    // A classic document of count accounts saved as a protected one at path.
    void SaveProtectedAs(const std::string& path, uint32_t count, const std::string& password) {
        OpenWritten(folder_.File("classic start.cfy"), count, "start");
        SetStrong(true);
        ExpectFileDialog(kSaveCaption, path);
        ExpectSetPassword(password);
        Command(IDM_SAVE_AS);
        driver_.Finish();
        ASSERT_EQ(ReadProtectedFacts(path).signature, kProtectedSignature);
    }
    void ExpectOpen(const std::string& path, const std::string& password) {
        ExpectFileDialog(kOpenCaption, path);
        ExpectEnterPassword(password);
    }
    void OpenFile(const std::string& path, const std::string& password) {
        ExpectOpen(path, password);
        Command(IDM_OPEN);
    }
    void Change(const std::string& current, const std::string& next) {
        driver_.Expect(kChangeCaption, [current, next](DialogView& dialog) {
            dialog.SetText(103, current);
            dialog.SetText(101, next);
            dialog.SetText(102, next);
            dialog.Press(IDOK);
        });
        ExpectBox("New Password Assigned", IDOK);
        Command(IDM_FILE_PASSWORD);
    }
    void Touch() {
        Document.records[0].comments[0] = 'X';
        Document.modified = 1;
    }
};

} // namespace

TEST_F(ProtectedDocumentTest, IsMadeSavedWithTheKeptKeyClosedAndOpenedAgain) {
    const std::string path = folder_.File("strong.cfy");
    SaveProtectedAs(path, 3, "Strong-pass-1");
    const ProtectedFacts made = ReadProtectedFacts(path);
    EXPECT_EQ(made.size, ProtectedDocumentSize(3));
    ASSERT_TRUE(ProgramKey.Valid());
    // Measured: Wine 8 grants VirtualLock of the key's page.
    EXPECT_TRUE(ProgramKey.Locked());
    EXPECT_EQ(Document.header.majorVersion, kProtectedMajorVersion);

    // Save asks nothing and derives nothing: the same salt, a new nonce.
    Document.recordCount = 2;
    Document.modified = 1;
    Command(IDM_SAVE);
    driver_.Finish();
    const ProtectedFacts saved = ReadProtectedFacts(path);
    EXPECT_EQ(saved.size, ProtectedDocumentSize(2));
    EXPECT_EQ(saved.salt, made.salt);
    EXPECT_NE(saved.nonce, made.nonce);
    EXPECT_EQ(Document.modified, 0);

    Command(IDM_CLOSE);
    EXPECT_FALSE(ProgramKey.Valid()) << "the key is wiped at close";
    OpenFile(path, "Strong-pass-1");
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    EXPECT_EQ(Document.recordCount, 2u);
    EXPECT_TRUE(SameRecords(Document.records, 2));
    EXPECT_TRUE(ProgramKey.Valid());
    EXPECT_EQ(ListEntries(), "No Selection|Account 0|Account 1");
}

TEST_F(ProtectedDocumentTest, AWrongPasswordAndAChangedByteAreRefusedAlikeKeepingTheOpenDocument) {
    const std::string path = folder_.File("kept open.cfy");
    SaveProtectedAs(path, 2, "Strong-pass-2");
    const std::string good = ReadWholeFile(path);
    ASSERT_TRUE(ProgramKey.Valid());
    const std::string key(reinterpret_cast<const char*>(ProgramKey.Key()->Bytes()),
                          kProtectedKeySize);

    const size_t header = kProtectedHeaderSize;
    const struct {
        const char* what;
        const char* password;
        size_t flipped; // a byte to change, or npos
    } cases[] = {
        {"a wrong password", "Strong-pass-3", std::string::npos},
        {"a changed salt byte", "Strong-pass-2", offsetof(ProtectedHeader, salt) + 5},
        {"a changed reserved byte", "Strong-pass-2", offsetof(ProtectedHeader, reserved)},
        {"a changed record count", "Strong-pass-2", header},
        {"a changed record byte", "Strong-pass-2", header + 4 + 1024 + 100},
        {"a changed tag byte", "Strong-pass-2", good.size() - 1},
    };
    const std::string other = folder_.File("other.cfy");
    for (const auto& c : cases) {
        std::string bytes = good;
        if (c.flipped != std::string::npos)
            bytes[c.flipped] = static_cast<char>(bytes[c.flipped] ^ 0x01);
        WriteTestFile(other, bytes);
        std::string text;
        ExpectOpen(other, c.password);
        ExpectBox("Cofferly", IDOK, &text);
        Command(IDM_OPEN);
        driver_.Finish();
        EXPECT_EQ(text, "File: " + other +
                            "\r\rInvalid document access password.\r\rFile Access "
                            "Denied!")
            << c.what;
        EXPECT_STREQ(Document.fileName, path.c_str()) << c.what;
        EXPECT_EQ(Document.recordCount, 2u) << c.what;
        EXPECT_TRUE(SameRecords(Document.records, 2)) << c.what;
        ASSERT_TRUE(ProgramKey.Valid()) << c.what;
        EXPECT_EQ(memcmp(ProgramKey.Key()->Bytes(), key.data(), key.size()), 0) << c.what;
    }
    // The kept key still writes the open document.
    Touch();
    Command(IDM_SAVE);
    driver_.Finish();
    Command(IDM_CLOSE);
    OpenFile(path, "Strong-pass-2");
    driver_.Finish();
    EXPECT_EQ(Document.records[0].comments[0], 'X');
}

TEST_F(ProtectedDocumentTest, AClassicDocumentIsWrittenProtectedAtItsNextSaveItsBackupToo) {
    const std::string path = folder_.File("converted.cfy");
    OpenWritten(path, 2, "classic-pw");
    Command(IDM_CLOSE);
    SetStrong(true);
    // Opened with the option on: keyed from the typed password at once.
    OpenFile(path, "classic-pw");
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    EXPECT_TRUE(ProgramKey.Valid());
    EXPECT_EQ(ReadFacts(path).signature, kDocumentSignature) << "nothing written by the open";

    Touch();
    Command(IDM_SAVE); // no password asked
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(path).signature, kProtectedSignature);
    EXPECT_EQ(ReadProtectedFacts(path).size, ProtectedDocumentSize(2));
    // The backup keeps the accounts as they were, but protected with the
    // same password: a classic one would give away its digest.
    EXPECT_EQ(ReadProtectedFacts(Backup(path)).signature, kProtectedSignature);
    EXPECT_EQ(ReadProtectedFacts(Backup(path)).size, ProtectedDocumentSize(2));
    Command(IDM_CLOSE);
    OpenFile(Backup(path), "classic-pw");
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    EXPECT_EQ(Document.recordCount, 2u);
    EXPECT_NE(Document.records[0].comments[0], 'X');

    Command(IDM_CLOSE);
    OpenFile(path, "classic-pw");
    driver_.Finish();
    EXPECT_EQ(Document.records[0].comments[0], 'X');
}

TEST_F(ProtectedDocumentTest, AnEarlierReleasesDocumentIsOfferedTheKindItsNextSaveWrites) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        const std::string path = folder_.File(on ? "legacy strong.cfy" : "legacy classic.cfy");
        WriteTestFile(path, FileImage(3, 4, "pass", {LegacyRecord("Bank", "s3cret", "", "me")}));
        ProgramSettings.options.strongProtection = on;
        std::string question;
        ExpectOpen(path, "pass");
        ExpectBox("Cofferly", IDYES, &question);
        Command(IDM_OPEN);
        driver_.Finish();
        EXPECT_NE(question.find(on ? "convert it to version 4.1?" : "convert it to version 3.5?"),
                  std::string::npos)
            << question;
        ASSERT_TRUE(Document.loaded);
        EXPECT_EQ(Document.modified, 1);
        Command(IDM_SAVE);
        driver_.Finish();
        EXPECT_EQ(ReadProtectedFacts(path).signature,
                  on ? kProtectedSignature : kDocumentSignature);
        // Protected, the old file's backup is protected too.
        if (on)
            EXPECT_EQ(ReadProtectedFacts(Backup(path)).signature, kProtectedSignature);
        else
            EXPECT_EQ(ReadFacts(Backup(path)).minor, 4) << "the backup is the old file";
    }
}

TEST_F(ProtectedDocumentTest, TurnedOnWhileAClassicDocumentIsOpenTheNextSaveAsksThePasswordOnce) {
    const std::string path = folder_.File("open classic.cfy");
    OpenWritten(path, 1, "classic-pw");
    SetStrong(true);
    const FileFacts before = ReadFacts(path);

    // A wrong password writes nothing.
    Touch();
    std::string text;
    ExpectEnterPassword("not-it");
    ExpectBox("Cofferly", IDOK, &text);
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(text,
              "File: " + path + "\r\rInvalid document access password.\r\rFile Access Denied!");
    EXPECT_EQ(ReadFacts(path).signature, before.signature);
    EXPECT_EQ(Document.modified, 1);
    EXPECT_FALSE(ProgramKey.Valid());

    ExpectEnterPassword("classic-pw");
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(path).signature, kProtectedSignature);
    const std::string salt = ReadProtectedFacts(path).salt;
    Touch();
    Command(IDM_SAVE); // asks nothing now
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(path).salt, salt);
}

TEST_F(ProtectedDocumentTest, WithTheOptionOffAProtectedDocumentStaysProtected) {
    const std::string path = folder_.File("stays.cfy");
    SaveProtectedAs(path, 2, "Strong-pass-4");
    SetStrong(false);
    const std::string salt = ReadProtectedFacts(path).salt;

    Touch();
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(path).signature, kProtectedSignature) << "Save";
    EXPECT_EQ(ReadProtectedFacts(path).salt, salt);

    // A new password: a new key, with a new salt, and still protected.
    Change("Strong-pass-4", "Strong-pass-5");
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(path).signature, kProtectedSignature) << "File Password";
    EXPECT_NE(ReadProtectedFacts(path).salt, salt);

    const std::string renamed = folder_.File("stays too.cfy");
    ExpectFileDialog(kSaveCaption, renamed);
    ExpectSetPassword("Strong-pass-6");
    Command(IDM_SAVE_AS);
    driver_.Finish();
    EXPECT_EQ(ReadProtectedFacts(renamed).signature, kProtectedSignature) << "Save As";

    Command(IDM_CLOSE);
    for (const auto& [file, password] :
         {std::pair{path, "Strong-pass-5"}, std::pair{renamed, "Strong-pass-6"}}) {
        OpenFile(file, password);
        driver_.Finish();
        EXPECT_TRUE(Document.loaded) << file;
        EXPECT_EQ(Document.records[0].comments[0], 'X') << file;
    }
}

// The test types from buffers it wipes at once and keeps the password and
// the key only scrambled, so that any copy found is the program's.
TEST_F(ProtectedDocumentTest, AfterTheCloseNeitherThePasswordNorTheKeyIsInMemory) {
    const std::string scrambled = Scramble("Pw-strong-unique-5521");
    const std::string path = folder_.File("scanned.cfy");
    auto type = [scrambled](DialogView& dialog, int id) {
        char text[64];
        for (size_t i = 0; i < scrambled.size(); ++i)
            text[i] = static_cast<char>(scrambled[i] ^ kScramble);
        text[scrambled.size()] = '\0';
        SetDlgItemTextA(dialog.get(), id, text);
        SecureZeroMemory(text, sizeof text);
    };
    OpenWritten(folder_.File("scan start.cfy"), 2, "start");
    SetStrong(true);
    ExpectFileDialog(kSaveCaption, path);
    driver_.Expect("Set Document Access Password", [&](DialogView& dialog) {
        type(dialog, 101);
        type(dialog, 102);
        dialog.Press(IDOK);
    });
    ExpectBox("Password Assigned", IDOK);
    Command(IDM_SAVE_AS);
    Touch();
    Command(IDM_SAVE);
    Command(IDM_CLOSE);
    ExpectFileDialog(kOpenCaption, path);
    driver_.Expect("Document Access Password", [&](DialogView& dialog) {
        type(dialog, 101);
        dialog.Press(IDOK);
    });
    Command(IDM_OPEN);
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    Command(IDM_CLOSE);

    // The key the file was written with, derived here again and scrambled,
    // on a thread of its own whose stack is wiped before it ends (Wine keeps
    // an ended thread's stack for a while), so that any copy found is the
    // program's.
    std::string scrambledKey;
    const ProtectedFacts facts = ReadProtectedFacts(path);
    std::thread derivation([&] {
        unsigned char password[64];
        for (size_t i = 0; i < scrambled.size(); ++i)
            password[i] = static_cast<unsigned char>(scrambled[i] ^ kScramble);
        ProtectedKey key;
        const KeyResult result =
            DeriveProtectedKey(password, scrambled.size(), kDefaultKdfParameters,
                               reinterpret_cast<const unsigned char*>(facts.salt.data()), key);
        SecureZeroMemory(password, sizeof password);
        if (result == KeyResult::Ok) {
            for (size_t i = 0; i < kProtectedKeySize; ++i)
                scrambledKey.push_back(static_cast<char>(key.Bytes()[i] ^ kScramble));
        }
        WipeThisStack();
    });
    derivation.join();
    ASSERT_EQ(scrambledKey.size(), kProtectedKeySize);
    EXPECT_EQ(CountInWritableMemory(scrambled), 0) << "an 8-bit copy of the password is left";
    EXPECT_EQ(CountInWritableMemory(scrambled, true), 0) << "a 16-bit copy of the password is left";
    EXPECT_EQ(CountInWritableMemory(scrambledKey), 0) << "a copy of the key is left";
}
