// The writing commands, the safe write beside the document, and documents
// written by cofferly-cli read back with the program's own pure reader.
#include "cli/exit_codes.h"
#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One text has a line break and several are empty, so both have to survive each conversion and
// change of password.
const std::vector<Account> kAccounts = {
    {"Bank", "jdoe", "s3cret", "", "two\r\nlines"},
    {"Mail", "me", "pw", "", ""},
};

// The records as the program's reader takes them from a file.
std::vector<AccountRecord> ProgramRead(const std::vector<unsigned char>& file, uint32_t digest) {
    // Uses expectations, as gtest's assertions can only stand in functions that return nothing.
    // The header is copied out instead of being read in place, because the file's bytes need not
    // be aligned for it.
    DocumentHeader header;
    EXPECT_GE(file.size(), sizeof header);
    memcpy(&header, file.data(), sizeof header);
    EXPECT_EQ(CheckHeader(header, digest), HeaderCheck::Ok);
    // The size must match the header's exactly, so surplus bytes at the end fail as well as
    // missing ones.
    EXPECT_EQ(file.size(), ExpectedFileSize(header));
    std::vector<unsigned char> area(file.begin() + sizeof header, file.end());
    std::vector<AccountRecord> records(header.recordCount);
    DecodeRecordArea(header, area.data(), TextCodec{}, records.data());
    return records;
}

// Stricter than comparing texts: the whole records are compared, including what stands after each
// text's end. The sizes come first, since memcmp reads the length of a from both.
bool SameRecords(const std::vector<AccountRecord>& a, const std::vector<AccountRecord>& b) {
    return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// A set sorts the names, so the folder's own order does not matter. It takes in everything there,
// so a test that compares it also notices temporaries, locks and backups left behind.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// Builds the expected file from the format's own functions and compares all bytes, not just the
// records, so a difference in the header shows too.
TEST(ConvertCommand, WritesALegacyDocumentAsTheProgramConvertsIt) {
    TempFolder folder;
    const std::string path = folder.Path("old.cfy");
    const std::vector<unsigned char> legacy = LegacyDocument("letmein", kAccounts);
    WriteBytes(path, legacy);

    CliResult result = RunCofferlyCli({"convert", path}, {"letmein"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(result.err,
              "cofferly-cli: converted to version 3.5; the backup keeps the old file\n");
    EXPECT_EQ(ReadBytes(folder.Path("Backup of old.cfy")), legacy);

    // The program's conversion: decode the legacy area, then its writer's
    // header over the one read, and the records enciphered again.
    DocumentHeader header;
    memcpy(&header, legacy.data(), sizeof header);
    std::vector<unsigned char> area(legacy.begin() + sizeof header, legacy.end());
    std::vector<AccountRecord> records(kAccounts.size());
    DecodeRecordArea(header, area.data(), TextCodec{}, records.data());
    // Must come after the decoding, which still needs the legacy header to read the area.
    BuildHeader(header, static_cast<uint32_t>(records.size()));
    std::vector<ClassicAccountRecord> classic(records.size());
    // A result that tests as true stands for failure here, so the assertion reads the other way
    // round.
    ASSERT_FALSE(EncodeClassicRecords(records.data(), static_cast<uint32_t>(records.size()),
                                      TextCodec{}, classic.data()));
    std::vector<unsigned char> expected(sizeof header + classic.size() * sizeof classic[0]);
    memcpy(expected.data(), &header, sizeof header);
    memcpy(expected.data() + sizeof header, classic.data(), classic.size() * sizeof classic[0]);
    // The header stays in the clear and only the records behind it are enciphered. The digest is
    // the one read from the legacy file, as nothing here sets another: a conversion keeps the
    // password.
    RecordCipher(expected.data() + sizeof header, expected.size() - sizeof header,
                 header.passwordDigest, CipherDirection::Encipher);
    EXPECT_EQ(ReadBytes(path), expected);

    // A second conversion counts as success, reports on the output instead of the error stream,
    // and leaves the bytes alone.
    CliResult again = RunCofferlyCli({"convert", path}, {"letmein"});
    EXPECT_EQ(again.code, kExitOk);
    EXPECT_EQ(again.out, path + ": already version 3.5; nothing to convert\n");
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(PasswdCommand, ChangesTheDigestAndKeepsTheRecords) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("old pass", kAccounts));
    // A file named like a temporary of ours but not one stays; an empty one
    // (a write stopped right after making it) goes.
    WriteText(folder.Path("~cfy01234567.tmp"), "not ours");
    // The two names have the same form, so what is inside decides: eight bytes that are no
    // document stay, an empty file goes.
    WriteText(folder.Path("~cfy89abcdef.tmp"), "");
    CliResult result = RunCofferlyCli({"passwd", path}, {"old pass", "new pass"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(ReadBytes(folder.Path("~cfy01234567.tmp")).size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("~cfy89abcdef.tmp")));
    EXPECT_EQ(result.err, ""); // nothing converted
    // The files themselves cannot be compared, since another password enciphers the same records
    // differently. Both sides are read back first; the second is a fresh document with the same
    // accounts under a password of its own.
    EXPECT_TRUE(SameRecords(ProgramRead(ReadBytes(path), PasswordDigest("new pass")),
                            ProgramRead(CurrentDocument("x", kAccounts), PasswordDigest("x"))));
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"old pass"}).code, kExitWrongPassword);

    // Refused new passwords change nothing.
    const std::vector<unsigned char> before = ReadBytes(path);
    // Three characters and 255 lie just outside what is taken. The 254 tried afterwards are
    // accepted, and NewCommand below shows that four are enough.
    for (const std::string& bad : {std::string("abc"), std::string(255, 'x')}) {
        SCOPED_TRACE(bad.size());
        CliResult refused = RunCofferlyCli({"passwd", path}, {"new pass", bad});
        EXPECT_EQ(refused.code, kExitUsage);
        EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_EQ(RunCofferlyCli({"passwd", path}, {"new pass", std::string(254, 'x')}).code, kExitOk);
    // The password is now the 254 letters, so the one before no longer opens the document. The
    // command ends there, which is why no new password needs to be supplied.
    EXPECT_EQ(RunCofferlyCli({"passwd", path}, {"new pass"}).code, kExitWrongPassword);

    // A classic header keeps what its texts' fields hold after their zeros,
    // as the program's writer does.
    std::vector<unsigned char> tailed = CurrentDocument("old pass", kAccounts);
    // The nine bytes lie at 110 to 118 within the field. The header is not enciphered, so they can
    // be set directly in the file, and the document still opens with them.
    const size_t tail = offsetof(DocumentHeader, productText) + 110;
    memset(tailed.data() + tail, 'X', 9);
    WriteBytes(path, tailed);
    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"old pass", "new pass"}).code, kExitOk);
    const std::vector<unsigned char> written = ReadBytes(path);
    EXPECT_EQ(std::string(written.begin() + tail, written.begin() + tail + 9), "XXXXXXXXX");
}

TEST(NewCommand, CreatesTheHeaderAloneAndNeverReplaces) {
    TempFolder folder;
    const std::string path = folder.Path("new.cfy");
    // The kind has to be named, since without the option `new` makes a protected document. A
    // classic one holds nothing random, so its bytes can be predicted.
    CliResult result = RunCofferlyCli({"new", "--protection", "classic", path}, {"four"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    std::vector<unsigned char> bytes = ReadBytes(path);
    // Zeroed first, so that bytes BuildHeader does not set have a known value in the comparison of
    // the whole struct.
    DocumentHeader expected = {};
    BuildHeader(expected, 0);
    expected.passwordDigest = PasswordDigest("four");
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(memcmp(bytes.data(), &expected, sizeof expected), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // A new document has no earlier mode to keep, so it gets one that lets only its owner read and
    // write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Tried with a different password, so a replaced document would show in the bytes.
    EXPECT_EQ(RunCofferlyCli({"new", path}, {"other"}).code, kExitExists);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(RunCofferlyCli({"new", folder.Path("b.cfy")}, {"abc"}).code, kExitUsage);
    // Four characters of a script code page 1252 lacks: a protected
    // document takes them, a classic one cannot.
    CliResult chinese = RunCofferlyCli({"new", "--protection", "classic", folder.Path("c.cfy")},
                                       {"\u4E2D\u6587\u5BC6\u7801"});
    EXPECT_EQ(chinese.code, kExitUsage);
    // The message names the first of the four characters, so the user learns which one to change
    // and not just that the password was refused.
    EXPECT_NE(chinese.err.find("the password holds U+4E2D, which a classic document (code page "
                               "1252) cannot hold"),
              std::string::npos)
        << chinese.err;
    // One look covers the three refusals above: neither b.cfy nor c.cfy was begun, and no
    // temporary or lock remains.
    EXPECT_EQ(FilesIn(folder.Path("")), std::set<std::string>{"new.cfy"});

    // A link to nothing gets its document where it points, and stays a link.
    const std::string link = folder.Path("link.cfy");
    // The target is relative, so it counts from the link's folder and not from where the command
    // runs; line by line the system would do the same for any program opening the link.
    ASSERT_EQ(symlink("target.cfy", link.c_str()), 0);
    CliResult linked = RunCofferlyCli({"new", "--protection", "classic", link}, {"four"});
    EXPECT_EQ(linked.code, kExitOk) << linked.err;
    // The same password and no records give the same bytes as new.cfy, so the two files can be
    // compared directly.
    EXPECT_EQ(ReadBytes(folder.Path("target.cfy")), bytes);
    EXPECT_EQ(FilesIn(folder.Path("")),
              (std::set<std::string>{"link.cfy", "new.cfy", "target.cfy"}));
    // lstat describes the link itself, where stat would follow it and report the document.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The link now leads to a document, so the rule against replacing applies through it as well.
    EXPECT_EQ(RunCofferlyCli({"new", link}, {"other"}).code, kExitExists);
    // Beneath a file: a write that failed, the message says so.
    const std::string beneath = path + "/x.cfy";
    CliResult failed = RunCofferlyCli({"new", beneath}, {"other"});
    EXPECT_EQ(failed.code, kExitWriteFailed);
    EXPECT_EQ(failed.err, "cofferly-cli: " + beneath +
                              ": cannot open: Not a directory; the document is unchanged\n");
}

TEST(GenerateCommand, PrintsLettersAndDigitsOfTheLengthAsked) {
    for (unsigned length : {4u, 8u, 46u}) {
        CliResult result = RunCofferlyCli({"generate", "--length", std::to_string(length)});
        ASSERT_EQ(result.code, kExitOk);
        ASSERT_EQ(result.out.size(), length + 1);
        // The first character that is neither letter nor digit must be the line's end. For length
        // 8 that is index 8 of 9, which proves the eight before it.
        EXPECT_EQ(
            result.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789"),
            length);
    }
    // Without --length the password has eight characters, and the line's end makes nine.
    EXPECT_EQ(RunCofferlyCli({"generate"}).out.size(), 9u);
}

TEST(SafeWrite, AFailedWriteLeavesTheDocumentByteIdentical) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::vector<unsigned char> original = CurrentDocument("pass word", kAccounts);
    WriteBytes(path, original);
    // A folder where the backup must go: the backup fails, so nothing is written.
    std::filesystem::create_directory(folder.Path("Backup of a.cfy"));
    CliResult result = RunCofferlyCli({"passwd", path}, {"pass word", "another"});
    EXPECT_EQ(result.code, kExitWriteFailed);
    EXPECT_NE(result.err.find("no backup could be made"), std::string::npos) << result.err;
    EXPECT_EQ(ReadBytes(path), original);
    // The folder in the backup's place is still there, and the failed write left neither a
    // temporary nor a lock beside it.
    EXPECT_EQ(FilesIn(folder.Path("")), (std::set<std::string>{"a.cfy", "Backup of a.cfy"}));
}

// Replacing a file by renaming asks for write permission on the folder, not on the file, so the
// system would not refuse it for the mode. The companion has to look at the mode itself.
TEST(SafeWrite, AFileMarkedReadOnlyIsNeitherBackedUpNorReplaced) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::vector<unsigned char> original = CurrentDocument("pass word", kAccounts);
    WriteBytes(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CliResult result = RunCofferlyCli({"passwd", path}, {"pass word", "another"});
    EXPECT_EQ(result.code, kExitLocked);
    EXPECT_EQ(result.err,
              "cofferly-cli: " + path + ": the file is marked read-only; not changed\n");
    EXPECT_EQ(ReadBytes(path), original);
    // The refusal comes without a backup, so a read-only document leaves its folder as it was.
    EXPECT_EQ(FilesIn(folder.Path("")), std::set<std::string>{"a.cfy"});
    // Reading it is fine.
    EXPECT_EQ(RunCofferlyCli({"verify", path}, {"pass word"}).code, kExitOk);
}

TEST(SafeWrite, ADocumentInUseIsReportedLocked) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    int holder = open(path.c_str(), O_RDONLY);
    // An flock belongs to this opening of the file, so it stands against any other opening. It
    // needs no write access, which is why O_RDONLY is enough.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    CliResult result = RunCofferlyCli({"list", path}, {"pass word"});
    EXPECT_EQ(result.code, kExitLocked);
    EXPECT_EQ(result.err, "cofferly-cli: " + path + ": locked: another program has it open\n");
    // Closing the only descriptor gives the lock up, and the same command then succeeds, so the
    // lock was the sole reason for the refusal.
    close(holder);
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"pass word"}).code, kExitOk);
}

// Writes twice, because one write cannot show that the backup moves along: after the second it
// must hold the result of the first, not the original.
TEST(SafeWrite, EachWriteKeepsThePreviousFileAsBackupAndTheMode) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::vector<unsigned char> first = CurrentDocument("one1", kAccounts);
    WriteBytes(path, first);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"one1", "two2"}).code, kExitOk);
    EXPECT_EQ(ReadBytes(folder.Path("Backup of a.cfy")), first);
    const std::vector<unsigned char> second = ReadBytes(path);
    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"two2", "three"}).code, kExitOk);
    EXPECT_EQ(ReadBytes(folder.Path("Backup of a.cfy")), second);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mode has come through two replacements, and it differs from the 0600 a new document
    // gets, so it must have been carried over.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(folder.Path("")), (std::set<std::string>{"a.cfy", "Backup of a.cfy"}));
}

// The protected kind through every command that reads or writes: made by
// `new`, kept by `passwd` with a new salt, turned into the other kind and
// back by `convert`, and read by `list` and `verify` throughout.
TEST(Protection, EachCommandKeepsOrChangesTheKindAsAsked) {
    TempFolder folder;
    const std::string path = folder.Path("strong.cfy");
    ASSERT_EQ(RunCofferlyCli({"new", path}, {"first pass"}).code, kExitOk);
    std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 96u + 4 + 16);
    // The same byte is checked after each later command that has to leave a protected document.
    EXPECT_EQ(bytes[0], 0xF4);
    EXPECT_EQ(RunCofferlyCli({"verify", path}, {"first pass"}).out,
              path + ": sound, protected (version 4.1: Argon2id with 64 MiB, 3 passes, 1 lane; "
                     "AES-256-GCM), 0 accounts\n");
    // A password that shares the classic digest does not open it.
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"first pasS"}).code, kExitWrongPassword);

    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"first pass", "second pass"}).code, kExitOk);
    const std::vector<unsigned char> changed = ReadBytes(path);
    EXPECT_EQ(changed[0], 0xF4);
    // Bytes 24 to 55 are the salt, 32 of them. It has to be new with each password, so only a
    // difference is asked for; its value cannot be predicted.
    EXPECT_NE(std::vector<unsigned char>(changed.begin() + 24, changed.begin() + 56),
              std::vector<unsigned char>(bytes.begin() + 24, bytes.begin() + 56))
        << "the salt stayed the same";
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"first pass"}).code, kExitWrongPassword);

    CliResult classic =
        RunCofferlyCli({"convert", path, "--protection", "classic"}, {"second pass"});
    ASSERT_EQ(classic.code, kExitOk) << classic.err;
    // Going to the classic kind weakens the protection, so the command has to say so even though
    // it succeeds.
    EXPECT_NE(classic.err.find("several passwords open it"), std::string::npos);
    // The classic form has no salt, so the whole file can be compared with a fresh document
    // without accounts.
    EXPECT_EQ(ReadBytes(path), CurrentDocument("second pass", {}));
    // In this direction the backup is the protected file exactly as it was, still under its own
    // salt.
    EXPECT_EQ(ReadBytes(folder.Path("Backup of strong.cfy")), changed);

    ASSERT_EQ(RunCofferlyCli({"convert", path, "--protection", "strong"}, {"second pass"}).code,
              kExitOk);
    EXPECT_EQ(ReadBytes(path)[0], 0xF4);
    EXPECT_EQ(RunCofferlyCli({"verify", path}, {"second pass"}).code, kExitOk);
}
