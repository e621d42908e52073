// Imports of the real layouts of other keepers' exports, from committed
// samples with long passwords, TOTP and group columns, names outside code
// page 1252 and multi-line notes; the JSON round trip; and the companion's
// faults around them.
#include "cli/core_dumps.h"
#include "cli/exit_codes.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Sample(const std::string& name) {
    return std::string(COFFERLY_SAMPLES) + "/" + name;
}

// Every test here starts from an empty document with the password `pass`; SetUp runs once the
// members are built, so `path` is ready for it.
struct Layouts : testing::Test {
    void SetUp() override { WriteBytes(path, CurrentDocument("pass", {})); }
    // Puts the document's path after the command, so {"import", file} becomes import, path, file.
    // `args` must therefore hold at least the command. A document with another path or password
    // needs RunCofferlyCli itself.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin() + 1, path);
        return RunCofferlyCli(args, {"pass"});
    }
    // Returns the printed text, which ends in a line feed the expected values must include.
    std::string Field(const std::string& account, const char* field) {
        return Run({"show", account, "-a", field}).out;
    }
    TempFolder folder;
    std::string path = folder.Path("a.cfy");
};

} // namespace

// Each sample has three rows: one that fits, one with a password of 64 characters, and one with a
// character outside the code page. The same file is imported strictly, then leniently, then
// leniently again.
TEST_F(Layouts, EveryValueIsStoredKeptInTheNotesOrListed) {
    struct Case {
        const char* file;
        std::string account;     // the first row's account
        std::string notes;       // its notes, own lines first
        std::string refusedName; // the line naming the character outside the code page
        std::string storedAs;    // that row's name with --replace-unmappable
    } cases[] = {
        {"keepassxc.csv", "VPN",
         "line one\nline two\nGroup: Root/Work\nTOTP: otpauth://totp/VPN?secret=JBFHX9CSUMMI2IFV\n"
         "Icon: 0\n",
         "line 5, AccountName: U+65E5", "?????"},
        {"keepass1.csv", "Mail", "first\nsecond\n", "line 5, AccountName: U+0395", "????????"},
        {"bitwarden.csv", "Fotos",
         "shared with\nthe family\nfolder: Social\nfavorite: 1\nfields: pin: 1234\n"
         "login_totp: JBFHX9CSUMMI2IFV\n",
         "line 5, AccountName: U+041A", "????"},
        {"lastpass.csv", "Shop",
         "gift card\nin the drawer\ntotp: JBFHX9CSUMMI2IFV\ngrouping: Shopping/Online\nfav: 0\n",
         "line 5, AccountName: U+010C", "?e\xC5\xa1tina ?"},
        {"chrome.csv", "forum.example", "joined 2019\nmoderator\n", "line 5, AccountName: U+4E2D",
         "????"},
        {"1password.csv", "Bank",
         "PIN in the drawer\nsecond line\nOTPAuth: otpauth://totp/Bank?secret=JBFHX9CSUMMI2IFV\n"
         "Favorite: true\nArchived: false\nTags: finance,home\n",
         "line 5, AccountName: U+2603",
         "\xC3\x9Cn\xC3\xAF"
         "c\xC3\xB8"
         "d\xC3\xA9 ?"},
        {"firefox.csv", "www.mozilla.example", "formActionOrigin: https://www.mozilla.example\n",
         "line 4, LoginName: U+041F", "xn--80ak6aa92e.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts each sample from an empty document again, since the one before left two accounts.
        WriteBytes(path, CurrentDocument("pass", {}));
        const std::vector<unsigned char> before = ReadBytes(path);
        // Every problem of every row at once, and nothing written.
        CliResult refused = Run({"import", Sample(c.file)});
        EXPECT_EQ(refused.code, kExitImportRefused);
        EXPECT_NE(refused.err.find(": 2 rows refused; nothing imported"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("Password: 64 characters, the field holds 47 (a password is "
                                   "never cut)"),
                  std::string::npos);
        EXPECT_NE(refused.err.find(c.refusedName), std::string::npos) << refused.err;
        EXPECT_EQ(ReadBytes(path), before);

        // --replace-unmappable makes the third row fit, but nothing shortens a password. So two
        // rows go in and one is still refused.
        CliResult skipped =
            Run({"import", Sample(c.file), "--skip-refused", "--replace-unmappable"});
        ASSERT_EQ(skipped.code, kExitOk) << skipped.err;
        EXPECT_NE(skipped.out.find(": 2 accounts imported, 1 row refused, 2 in all\n"),
                  std::string::npos)
            << skipped.out;
        EXPECT_NE(skipped.err.find("stored as ?"), std::string::npos);
        // The sample's own notes must come first, followed by the columns that have no field of
        // their own, in the expected order.
        EXPECT_EQ(Field(c.account, "Comments"), c.notes);
        EXPECT_EQ(Run({"list"}).out, c.account + "\n" + c.storedAs + "\n");

        // A second run finds them all there already.
        CliResult again = Run({"import", Sample(c.file), "--skip-refused", "--replace-unmappable"});
        ASSERT_EQ(again.code, kExitOk) << again.err;
        // The row stored with question marks is recognised too, so it is compared as it would be
        // stored and not as the file spells it. The row with the long password was never stored
        // and is refused again.
        EXPECT_NE(again.out.find(": 0 accounts imported, 2 duplicates of accounts already there "
                                 "skipped (--duplicates keep or replace), 1 row refused, 2 in "
                                 "all\n"),
                  std::string::npos)
            << again.out;
    }
}

// The three files differ only in the password, so a row counts as a duplicate even when its
// password is new.
TEST_F(Layouts, DuplicatesAreKeptOrReplacedWhenAsked) {
    WriteText(folder.Path("in.csv"), "name,username,url,password\nBank,jdoe,https://b,first\n");
    const std::string csv = folder.Path("in.csv");
    ASSERT_EQ(Run({"import", csv}).code, kExitOk);
    WriteText(csv, "name,username,url,password\nBank,jdoe,https://b,second\n");
    CliResult kept = Run({"import", csv, "--duplicates", "keep"});
    EXPECT_NE(kept.out.find(": 1 account imported, 1 duplicate kept, 2 in all\n"),
              std::string::npos)
        << kept.out;
    WriteText(csv, "name,username,url,password\nBank,jdoe,https://b,third\n");
    CliResult replaced = Run({"import", csv, "--duplicates", "replace"});
    // Two matching accounts are there by now, yet one row replaces only one of them and the total
    // stays at 2.
    EXPECT_NE(replaced.out.find(": 0 accounts imported, 1 account replaced, 2 in all\n"),
              std::string::npos)
        << replaced.out;
    // Both accounts are called Bank, so a number is used to pick one.
    EXPECT_EQ(Field("1", "Password"), "third\n");
}

TEST_F(Layouts, JsonExportAndImportRoundTripByteForByte) {
    // Every field at its longest, with quotes, backslashes, controls, the
    // code page's undefined bytes and its letters.
    std::vector<Account> accounts;
    // 1024 accounts fill the document completely.
    for (int i = 0; i < 1024; ++i) {
        // These are bytes of code page 1252, not UTF-8. The number at the end makes the text
        // differ from account to account.
        std::string hostile = "\"\\\x01\x1B[2J\r\n\t\x81\x9D\xFF\x80 " + std::to_string(i);
        // So many characters of code page 1252, as UTF-8.
        auto longest = [&](size_t length) {
            std::string text;
            while (text.size() < length)
                text += hostile;
            char utf8[4096];
            size_t written = 0;
            EXPECT_FALSE(
                CodePageToUtf8(TextCodec{}, text.data(), length, utf8, sizeof utf8, written));
            return std::string(utf8, written);
        };
        // 44 characters and three digits give the name its full 47: for account 7 the digits are
        // 107, for account 1023 they are 123. The lengths leave one byte per field for the closing
        // zero, so Put cuts nothing.
        accounts.push_back({longest(44) + std::to_string(i % 100 + 100).substr(0, 3), longest(47),
                            longest(47), longest(127), longest(751)});
    }
    WriteBytes(path, CurrentDocument("pass", accounts));
    const std::string json = folder.Path("backup.json");
    ASSERT_EQ(Run({"export", "--format", "json", "-o", json}).code, kExitOk);
    const std::string copy = folder.Path("copy.cfy");
    // Goes into a second document with another password, so the second export depends only on what
    // the JSON file carried over.
    CliResult imported =
        RunCofferlyCli({"import", copy, "--new", "--from", "json", json}, {"other pass"});
    ASSERT_EQ(imported.code, kExitOk) << imported.err;
    EXPECT_NE(imported.out.find(": 1024 accounts imported, 1024 in all\n"), std::string::npos);
    const std::string again = folder.Path("again.json");
    ASSERT_EQ(
        RunCofferlyCli({"export", copy, "--format", "json", "-o", again}, {"other pass"}).code,
        kExitOk);
    // Equal files mean that no character was lost, changed or escaped differently on the way.
    EXPECT_EQ(ReadBytes(again), ReadBytes(json));

    // `says` is looked for in the error text. A name given twice is refused even if it is not one
    // of the fields, and even if both values are empty; its control characters are shown as
    // question marks.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"AccountName\": \"x\"}", "not an array of accounts"},
        {"[{\"AccountName\": [\"x\"]}]", "entry 1: a value is not a text"},
        {"[{\"AccountName\": \"x\"}, {\"AccountName\": {\"x\": \"y\"}}]",
         "entry 2: a value is not a text"},
        {"[{\"AccountName\": \"x\"}, 7]", "entry 2 is not an object of texts"},
        {"[\"x\"]", "entry 1 is not an object of texts"},
        {"5", "not an array of accounts"},
        {"[{\"AccountName\": \"x\"}] x", "not JSON"}, // nothing may follow
        {"[{\"AccountName\": \"x\"", "not JSON"},
        {"[{\"AccountName\": \"\\u4e2d\"}]", "entry 1, AccountName: U+4E2D"},
        // The parser would keep the last of two values silently.
        {"[{\"AccountName\": \"x\", \"Password\": \"a\", \"Password\": \"b\"}]",
         "json: entry 1: \"Password\" is given twice; nothing imported"},
        {"[{\"AccountName\": \"x\"}, {\"AccountName\": \"y\", \"Group\": \"\", \"Group\": \"b\"}]",
         "json: entry 2: \"Group\" is given twice; nothing imported"},
        {"[{\"AccountName\": \"x\", \"\\u001b[2J\": \"\", \"\\u001b[2J\": \"\"}]",
         "json: entry 1: \"?[2J\" is given twice; nothing imported"},
    };
    // The 5 fields and 59 names more are the most an entry may use.
    std::string names;
    // k0 to k58 are the 59 names. AccountName is the only field in the text, but all five count
    // towards the limit: 5 + 59 = 64.
    for (int i = 0; i < 59; ++i)
        names += "\"k" + std::to_string(i) + "\": \"\", ";
    WriteText(json, "[{" + names + "\"AccountName\": \"x\"}]");
    // Needs a new document, because the one at `path` is full and would refuse even a good entry.
    CliResult most = RunCofferlyCli(
        {"import", folder.Path("names.cfy"), "--new", "--from", "json", json}, {"other pass"});
    EXPECT_EQ(most.code, kExitOk) << most.err;
    // k59 is the 65th name and tips the entry over the limit.
    WriteText(json, "[{" + names + "\"k59\": \"\", \"AccountName\": \"y\"}]");
    CliResult many = Run({"import", "--from", "json", json});
    EXPECT_EQ(many.code, kExitImportRefused);
    EXPECT_NE(many.err.find("more than 64 different names"), std::string::npos) << many.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(json, c.text);
        CliResult refused = Run({"import", "--from", "json", json});
        EXPECT_EQ(refused.code, kExitImportRefused);
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    }
}

// A row without a name is refused, so these files consist of refusals only. What is tested is that
// reading stops after 1024 of them and that the output stays short.
TEST_F(Layouts, AHostileFileIsReadOnlyUntilItsRefusalsAreCounted) {
    // 60 MB of empty rows once took gigabytes and printed millions of lines.
    const std::string csv = folder.Path("empty.csv");
    {
        std::string text = "name,notes\n";
        // 20 MiB at two bytes a row is about ten million rows. The block around it frees the text
        // before the import runs.
        text.reserve(20u << 20);
        while (text.size() < (20u << 20))
            text += ",\n";
        WriteText(csv, text);
    }
    CliResult refused = Run({"import", csv});
    EXPECT_EQ(refused.code, kExitImportRefused);
    // 1024 refused rows and the closing entry about the unread rest make 1025.
    EXPECT_NE(refused.err.find(": 1025 rows refused; nothing imported"), std::string::npos)
        << refused.err.substr(0, 200);
    EXPECT_NE(refused.err.find("\n  and 924 more\n"), std::string::npos);
    EXPECT_NE(refused.err.find("\n  line 1026 on: not read, after 1024 refused rows\n"),
              std::string::npos);
    EXPECT_LT(std::count(refused.err.begin(), refused.err.end(), '\n'), 110);

    // The same in JSON: its reading stops there too.
    const std::string json = folder.Path("empty.json");
    {
        std::string text = "[";
        // 2000 entries and the one after the loop are well past the limit. There is no header
        // line, so the unread part begins at entry 1025.
        for (int i = 0; i < 2000; ++i)
            text += "{\"AccountName\": \"\"},";
        WriteText(json, text + "{\"AccountName\": \"\"}]");
    }
    refused = Run({"import", "--from", "json", json});
    EXPECT_EQ(refused.code, kExitImportRefused);
    EXPECT_NE(refused.err.find(": 1025 rows refused; nothing imported"), std::string::npos)
        << refused.err.substr(0, 200);
    const std::string stop = "\n  entry 1025 on: not read, after 1024 refused rows\n";
    EXPECT_NE(refused.err.find(stop), std::string::npos) << refused.err.substr(0, 300);
    // Looks again behind the first find: the notice must be given once, not once for each unread
    // entry.
    EXPECT_EQ(refused.err.find(stop, refused.err.find(stop) + 1), std::string::npos);
}

TEST_F(Layouts, ExportWritesThroughADeviceOrPipeAndNeverReplacesIt) {
    // A pipe: the export arrives through it and the name stays a pipe.
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing waits for a reader, so the reading has to go on in another thread
    // while the export runs.
    std::thread reader([&] {
        FILE* in = fopen(fifo.c_str(), "rb");
        char block[4096];
        size_t got;
        while (in && (got = fread(block, 1, sizeof block, in)) > 0)
            received.append(block, got);
        if (in)
            fclose(in);
    });
    WriteBytes(path, CurrentDocument("pass", {{"Bank", "jdoe", "s3cret", "", ""}}));
    CliResult piped = Run({"export", "--format", "csv", "-o", fifo});
    // `received` belongs to the thread until it has ended, so it may be read only after this. The
    // thread ends when the export closes the pipe.
    reader.join();
    EXPECT_EQ(piped.code, kExitOk) << piped.err;
    EXPECT_EQ(received,
              "AccountName,LoginName,Password,WebSite,Comments,Apostrophe added before = + - @ "
              "tab CR\r\nBank,jdoe,s3cret,,,\r\n");
    struct stat info;
    // lstat looks at the name itself. An export that renamed a new file over it would leave a
    // regular file here.
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A link to /dev/null stays a link, /dev/null a device.
    const std::string link = folder.Path("null");
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    EXPECT_EQ(Run({"export", "--format", "json", "-o", link}).code, kExitOk);
    // Here the difference matters: lstat sees the link, while stat below sees the device it leads
    // to.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // Every write to /dev/full fails as on a full disk, so the write error can be tested without
    // filling one.
    CliResult full = Run({"export", "--format", "csv", "-o", "/dev/full"});
    EXPECT_EQ(full.code, kExitWriteFailed);
    EXPECT_NE(full.err.find("/dev/full: writing failed: No space left on device"),
              std::string::npos)
        << full.err;
    // A dash stands for standard output, which must get the same bytes as the pipe.
    CliResult stdoutDash = Run({"export", "--format", "csv", "-o", "-"});
    EXPECT_EQ(stdoutDash.out, received);

    // A regular file is replaced whole, by a new file renamed over it.
    const std::string earlier = folder.Path("earlier.csv");
    // Longer than the export, so that any remains of the old content would show in the comparison
    // below.
    WriteText(earlier, std::string(5000, 'x'));
    // The plaintext is its owner's alone, whatever the file before allowed.
    ASSERT_EQ(chmod(earlier.c_str(), 0644), 0);
    ASSERT_EQ(stat(earlier.c_str(), &info), 0);
    // The old file still exists while the new one is written, so the two cannot share an inode
    // number. A different one afterwards proves that the file was replaced and not written over.
    const ino_t before = info.st_ino;
    EXPECT_EQ(Run({"export", "--format", "csv", "-o", earlier}).code, kExitOk);
    ASSERT_EQ(stat(earlier.c_str(), &info), 0);
    EXPECT_NE(info.st_ino, before);
    // The mask takes away the file type and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::vector<unsigned char> exported = ReadBytes(earlier);
    EXPECT_EQ(std::string(exported.begin(), exported.end()), received);
    // A folder is refused and stays.
    CliResult onFolder = Run({"export", "--format", "csv", "-o", folder.Path("")});
    // Only failure is asked for, not a certain exit code.
    EXPECT_NE(onFolder.code, kExitOk);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("")));
}

TEST(CoreDumps, AreTurnedOffBeforeAnyPasswordIsRead) {
    // In a child, so that this test process stays dumpable for debuggers.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit;
        // The limit is checked as well as the flag. With the hard limit at 0 too, a process
        // without privileges cannot raise it again.
        const bool off = KeepSecretsOutOfCoreDumps() && prctl(PR_GET_DUMPABLE) == 0 &&
                         getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0 &&
                         limit.rlim_max == 0;
        // A failed EXPECT in the child would not reach the parent, so the result travels as the
        // exit status. _exit skips the exit handlers and buffers copied from the test process.
        _exit(off ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status, so WIFEXITED is asked first and such an end
    // fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
