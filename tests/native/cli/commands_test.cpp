// The reading commands over documents made by the program's own writer.
#include "cli/exit_codes.h"
#include "document/store/cipher.h"
#include "document/store/protected_format.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Chosen for what output has to handle: a line break inside a comment, characters beyond ASCII, a
// comma with quotes in a password, and empty fields.
const std::vector<Account> kAccounts = {
    {"Bank", "jdoe", "s3cret", "https://bank.example", "PIN in the drawer\r\nsecond line"},
    {"Caf\u00E9", "me@example.com", "\u20ACuro", "", ""},
    {"Mail", "", "pw,\"q\"", "imap.example", ""},
};

// Stands in for a random source. The context points to a counter that runs on from call to call
// and wraps after 255, so the same documents come out on every run.
bool CountingBytes(void* context, unsigned char* out, size_t count) {
    auto* next = static_cast<unsigned char*>(context);
    for (size_t i = 0; i < count; ++i)
        out[i] = (*next)++;
    return true;
}

// A protected document whose key takes these parameters.
std::vector<unsigned char> ProtectedDocument(const std::string& password,
                                             const KdfParameters& parameters,
                                             const std::vector<Account>& accounts) {
    // One counter serves both the key and the sealing, so the bytes used for sealing continue
    // where those for the key stopped.
    unsigned char next = 1;
    ProtectedKey key;
    std::vector<unsigned char> bytes;
    // A failure here or in the sealing gives back an empty vector. The tests do not check for
    // that; it shows as a command that refuses the file.
    if (DeriveNewProtectedKey(reinterpret_cast<const unsigned char*>(password.data()),
                              password.size(), parameters, CountingBytes, &next,
                              key) != KeyResult::Ok)
        return bytes;
    std::vector<AccountRecord> records;
    for (const Account& account : accounts)
        records.push_back(MakeRecord(account));
    const uint32_t count = static_cast<uint32_t>(records.size());
    // The buffer must have its full size before sealing, which writes into it and is told how much
    // room there is.
    bytes.resize(ProtectedDocumentSize(count));
    if (!SealProtected(key, records.data(), count, CountingBytes, &next, bytes.data(),
                       bytes.size()))
        bytes.clear();
    return bytes;
}

// SetUp writes a fresh classic document for each test, so a test may overwrite path_ freely.
// folder_ must stay declared before path_, as members are initialised in that order and the path
// is made from the folder.
class ReadCommands : public testing::Test {
  protected:
    void SetUp() override { WriteBytes(path_, CurrentDocument("open sesame", kAccounts)); }
    TempFolder folder_;
    std::string path_ = folder_.Path("accounts.cfy");
};

} // namespace

TEST_F(ReadCommands, ListGivesTheNamesInTableOrder) {
    CliResult result = RunCofferlyCli({"list", path_}, {"open sesame"});
    EXPECT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(result.out, "Bank\nCaf\u00E9\nMail\n");
    // The exact comparison above already implies this; it states on its own that listing must not
    // give a password away.
    EXPECT_EQ(result.out.find("s3cret"), std::string::npos);
}

TEST_F(ReadCommands, ShowHidesThePasswordUnlessAsked) {
    CliResult hidden = RunCofferlyCli({"show", path_, "Bank"}, {"open sesame"});
    EXPECT_EQ(hidden.code, kExitOk) << hidden.err;
    // The second line of the comment is indented by 14 columns, the width of "AccountName:" and
    // two spaces, and the stored CR LF comes out as a plain line end.
    EXPECT_EQ(hidden.out, "AccountName:  Bank\n"
                          "LoginName:    jdoe\n"
                          "Password:     (hidden; --password shows it)\n"
                          "WebSite:      https://bank.example\n"
                          "Comments:     PIN in the drawer\n"
                          "              second line\n");
    CliResult shown = RunCofferlyCli({"show", path_, "Caf\u00E9", "--password"}, {"open sesame"});
    EXPECT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_NE(shown.out.find("Password:     \u20ACuro\n"), std::string::npos);

    CliResult missing = RunCofferlyCli({"show", path_, "Nobody"}, {"open sesame"});
    EXPECT_EQ(missing.code, kExitNoSuchAccount);
    // The note on the classic document comes first, because the document has been opened by the
    // time the name is looked up.
    EXPECT_EQ(missing.err,
              ClassicNote(path_) + "cofferly-cli: " + path_ + ": no account named \"Nobody\"\n");
}

TEST_F(ReadCommands, ExportGivesEveryFieldExactly) {
    CliResult csv = RunCofferlyCli({"export", path_, "--format", "csv"}, {"open sesame"});
    EXPECT_EQ(csv.code, kExitOk) << csv.err;
    // Only fields with a comma, a quote or a line break are quoted, and quotes inside are doubled:
    // pw,"q" becomes "pw,""q""". The last column stays empty in every row, as no field here begins
    // with one of the characters it lists.
    EXPECT_EQ(csv.out, "AccountName,LoginName,Password,WebSite,Comments,Apostrophe added before = "
                       "+ - @ tab CR\r\n"
                       "Bank,jdoe,s3cret,https://bank.example,\"PIN in the drawer\r\nsecond "
                       "line\",\r\n"
                       "Caf\u00E9,me@example.com,\u20ACuro,,,\r\n"
                       "Mail,,\"pw,\"\"q\"\"\",imap.example,,\r\n");

    const std::string out = folder_.Path("out.json");
    CliResult json =
        RunCofferlyCli({"export", path_, "--format", "json", "-o", out}, {"open sesame"});
    EXPECT_EQ(json.code, kExitOk) << json.err;
    // With -o the export goes to the file alone, so nothing may reach the standard output.
    EXPECT_EQ(json.out, "");
    const std::vector<unsigned char> bytes = ReadBytes(out);
    const std::string text(bytes.begin(), bytes.end());
    const std::string start = "[\n  {\n    \"AccountName\": \"Bank\",\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\"Password\": \"pw,\\\"q\\\"\""), std::string::npos);

    // Naming the document itself as the output must be refused before the file is opened for
    // writing, or the accounts would be lost. The comparison below relies on CurrentDocument
    // giving the same bytes for the same accounts.
    CliResult overDocument =
        RunCofferlyCli({"export", path_, "--format", "csv", "-o", path_}, {"open sesame"});
    EXPECT_EQ(overDocument.code, kExitUsage);
    EXPECT_EQ(ReadBytes(path_), CurrentDocument("open sesame", kAccounts));
}

TEST_F(ReadCommands, ListShowAndExportSayAClassicDocumentIsClassic) {
    const std::string strong = folder_.Path("strong.cfy");
    WriteBytes(strong, ProtectedDocument("open sesame", kDefaultKdfParameters, kAccounts));
    const std::vector<std::vector<std::string>> commands = {{"list"},
                                                            {"show", "Bank"},
                                                            {"show", "Bank", "-a", "password"},
                                                            {"export", "--format", "json"}};
    for (const std::vector<std::string>& command : commands) {
        // The number of words tells the two show commands apart: "show 2" and "show 4".
        SCOPED_TRACE(command[0] + " " + std::to_string(command.size()));
        std::vector<std::string> classicArgs = command, strongArgs = command;
        // The path goes right after the command's name, so {"show", "Bank"} becomes show, the
        // path, Bank.
        classicArgs.insert(classicArgs.begin() + 1, path_);
        strongArgs.insert(strongArgs.begin() + 1, strong);
        CliResult classic = RunCofferlyCli(classicArgs, {"open sesame"});
        CliResult isStrong = RunCofferlyCli(strongArgs, {"open sesame"});
        EXPECT_EQ(classic.code, kExitOk);
        EXPECT_EQ(classic.err, ClassicNote(path_));
        EXPECT_EQ(isStrong.code, kExitOk);
        EXPECT_EQ(isStrong.err, "");
        // The kind of protection may change the note on the error output but not a byte of the
        // result.
        EXPECT_EQ(classic.out, isStrong.out);
    }
}

TEST_F(ReadCommands, ACostlyKeyIsSaidBeforeItIsDerived) {
    // More memory than four times the default, in one cheap pass.
    const std::string costly = folder_.Path("costly.cfy");
    // The memory is counted in KiB, so 260 * 1024 is the 260 MiB the message names. A single pass
    // keeps the test quick although the memory alone is enough to bring the message.
    WriteBytes(costly, ProtectedDocument("open sesame", {260 * 1024, 1, 1}, kAccounts));
    CliResult listed = RunCofferlyCli({"list", costly}, {"open sesame"});
    EXPECT_EQ(listed.code, kExitOk);
    EXPECT_EQ(listed.out, "Bank\nCaf\u00E9\nMail\n");
    EXPECT_EQ(listed.err, "cofferly-cli: " + costly +
                              ": deriving the key (Argon2id with 260 MiB, 1 pass, 1 lane, more "
                              "than four times the usual); this takes a while\n");
    // Said before the password is judged, as the wait comes first.
    CliResult wrong = RunCofferlyCli({"verify", costly}, {"open sesamE"});
    EXPECT_EQ(wrong.code, kExitWrongPassword);
    // Position 0 means the line on the key comes before everything else, the complaint about the
    // password included.
    EXPECT_EQ(wrong.err.find("cofferly-cli: " + costly + ": deriving the key"), 0u);
}

TEST_F(ReadCommands, VerifyAcceptsOnlyASoundDocument) {
    CliResult sound = RunCofferlyCli({"verify", path_}, {"open sesame"});
    EXPECT_EQ(sound.code, kExitOk) << sound.err;
    EXPECT_EQ(sound.out, path_ + ": sound, classic, version 3.5, 3 accounts\n");

    std::vector<unsigned char> longer = CurrentDocument("open sesame", kAccounts);
    // One byte too many leaves all records whole. verify still refuses the file, while list below
    // reads it, so the stricter rule belongs to verify.
    longer.push_back(0);
    WriteBytes(path_, longer);
    CliResult trailing = RunCofferlyCli({"verify", path_}, {"open sesame"});
    EXPECT_EQ(trailing.code, kExitDamaged);
    EXPECT_EQ(trailing.err,
              "cofferly-cli: " + path_ + ": damaged: 1 bytes follow the last record\n");
    // The program reads such a file, and so do the other commands.
    EXPECT_EQ(RunCofferlyCli({"list", path_}, {"open sesame"}).code, kExitOk);
}

TEST_F(ReadCommands, EveryFailureHasItsLineAndCode) {
    std::vector<unsigned char> cut = CurrentDocument("open sesame", kAccounts);
    // Three records need 3328 bytes, so taking one away gives the 3327 that the message must name.
    cut.resize(cut.size() - 1);
    const std::string shortFile = folder_.Path("short.cfy");
    WriteBytes(shortFile, cut);
    // An empty name gives the path of the folder itself.
    const std::string folderPath = folder_.Path("");
    const std::string loop = folder_.Path("loop.cfy");
    // The target is looked up beside the link, so the link leads back to itself and opening it
    // fails with too many levels.
    ASSERT_EQ(symlink("loop.cfy", loop.c_str()), 0);
    struct Case {
        std::string file, password;
        int code;
        std::string err;
    } cases[] = {
        {path_, "open sesamE", kExitWrongPassword, path_ + ": wrong password"},
        {path_, "", kExitWrongPassword, path_ + ": wrong password"},
        {folder_.Path("none.cfy"), "x", kExitNotFound,
         folder_.Path("none.cfy") + ": cannot open: No such file or directory"},
        {shortFile, "open sesame", kExitDamaged,
         shortFile + ": damaged: the file holds 3327 bytes, its 3 records need 3328"},
        {folderPath, "x", kExitFailure, folderPath + ": is a folder, not a document"},
        {loop, "x", kExitFailure, loop + ": cannot open: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.password);
        // An empty password is still a line that was given, so it is judged and found wrong, where
        // no line at all would be a usage error.
        CliResult result = RunCofferlyCli({"verify", c.file}, {c.password});
        EXPECT_EQ(result.code, c.code);
        // The whole error output is compared, so a failure says exactly one line and adds no note
        // on the document's kind.
        EXPECT_EQ(result.err, "cofferly-cli: " + c.err + "\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST(HostileFiles, TheFuzzSeedsAreJudgedLikeTheProgramJudgesThem) {
    // Each seed gets the digest of a known password, so that every one
    // reaches its records; what they decipher to is garbage, and must be
    // handled as text all the same.
    struct Case {
        const char* seed;
        int code;
        const char* says;
    } cases[] = {
        {"bad_signature", kExitDamaged, "not a Cofferly document (no document signature)"},
        {"short", kExitDamaged, "damaged: the file holds 1756 bytes, its 3 records need 3328"},
        {"too_many", kExitDamaged, "the header counts 1025 records"},
        {"empty_current", kExitOk, "sound, classic, version 3.5, 0 accounts"},
        {"two_current", kExitOk, "sound, classic, version 3.5, 2 accounts"},
        {"one_legacy", kExitOk, "1 account (an older version"},
    };
    TempFolder folder;
    const uint32_t digest = PasswordDigest("hostile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::vector<unsigned char> bytes =
            ReadBytes(std::string(COFFERLY_FUZZ_CORPUS) + "/document_reader/" + c.seed);
        // The digest goes into bytes 8 to 11, so a seed under 12 bytes would be written past its
        // end. Even the seeds meant to be too short have to be this long.
        ASSERT_GE(bytes.size(), 12u);
        memcpy(bytes.data() + 8, &digest, sizeof digest);
        const std::string path = folder.Path(c.seed);
        WriteBytes(path, bytes);
        CliResult result = RunCofferlyCli({"verify", path}, {"hostile"});
        EXPECT_EQ(result.code, c.code);
        // A sound document is reported on the standard output and a damaged one on the error
        // output, so the two are searched together.
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
            << result.out << result.err;
        // Exporting forces every record through the text handling and must end with the same code
        // as verify, in both formats.
        for (const char* format : {"csv", "json"})
            EXPECT_EQ(RunCofferlyCli({"export", path, "--format", format}, {"hostile"}).code,
                      c.code);
        // None of the commands above may have changed the file, damaged or not.
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(Arguments, HelpOnEveryCommandAndUsageErrors) {
    for (const char* command :
         {"list", "show", "search", "clip", "add", "edit", "rm", "export", "import", "verify",
          "convert", "passwd", "new", "generate", "help"}) {
        SCOPED_TRACE(command);
        CliResult help = RunCofferlyCli({command, "--help"});
        EXPECT_EQ(help.code, kExitOk);
        EXPECT_NE(help.out.find(command), std::string::npos);
    }
    CliResult top = RunCofferlyCli({"--help"});
    EXPECT_NE(top.out.find(" 10  the file to create, or the account to add, already exists"),
              std::string::npos);
    // The test makes no file for the calls from here on: each must be refused on its arguments
    // alone, with the code for wrong usage and not the one for a missing file.
    EXPECT_EQ(RunCofferlyCli({}).code, kExitUsage);
    EXPECT_EQ(RunCofferlyCli({"export", "x.cfy", "--format", "xml"}).code, kExitUsage);
    EXPECT_EQ(RunCofferlyCli({"list", "x.cfy", "--password", "secret"}).code, kExitUsage);
    EXPECT_EQ(RunCofferlyCli({"generate", "--length", "3"}).code, kExitUsage);
}

namespace {

// The status is kept as waitpid gives it, so the caller can tell an exit from death by a signal.
struct Ended {
    int status = 0;
    std::string err;
};

// The program itself, started as a shell starts it (SIGPIPE at its
// default), its standard output a pipe that nobody reads any more.
Ended ExportIntoClosedPipe(const std::string& path, const char* format) {
    Ended ended;
    int out[2], err[2], password[2];
    if (pipe(out) != 0 || pipe(err) != 0 || pipe(password) != 0) {
        ADD_FAILURE() << "no pipes";
        return ended;
    }
    // Closed before the program starts, so no process holds a reading end and the very first write
    // to the pipe fails.
    close(out[0]);
    // The eleven letters and the line end fit in the pipe, so they can wait there until the
    // program reads them.
    if (write(password[1], "open sesame\n", 12) != 12)
        ADD_FAILURE() << "the password was not written";
    close(password[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_adddup2(&actions, password[0], 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // A signal that is ignored stays ignored in a started program. If whatever runs the tests
    // ignores SIGPIPE, the program would inherit that and this test could no longer show that it
    // copes with the signal by itself.
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // Descriptor 3 is where the password pipe was put above, and the list must end with a null
    // pointer.
    const char* argv[] = {COFFERLY_CLI_PROGRAM, "export", path.c_str(), "--format", format,
                          "--password-fd",      "3",      nullptr};
    pid_t pid;
    // posix_spawn returns an error number and not -1, hence the comparison with 0. pid is set only
    // when it succeeds, so waitpid has to stand second.
    if (posix_spawn(&pid, COFFERLY_CLI_PROGRAM, &actions, &attributes, const_cast<char**>(argv),
                    environ) != 0 ||
        waitpid(pid, &ended.status, 0) != pid)
        ADD_FAILURE() << "not run";
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must give up its own copy of the error pipe's writing end, or the loop below
    // would never see the end of input.
    for (int fd : {out[1], err[1], password[0]})
        close(fd);
    char said[256];
    // Read only after the program has ended, which works because its few lines fit in the pipe; a
    // longer output would leave it blocked on writing while waitpid waits for it.
    for (ssize_t got; (got = read(err[0], said, sizeof said)) > 0;)
        ended.err.append(said, static_cast<size_t>(got));
    close(err[0]);
    return ended;
}

} // namespace

TEST_F(ReadCommands, AClosedPipeIsSaidAndEndsWithExit1) {
    // Its first piece fails the write, where the small one fails the flush.
    std::vector<Account> many;
    // 300 comments of 700 characters are 210,000 characters, far more than is held back until the
    // end, so writing fails midway instead of at the flush.
    for (int i = 0; i < 300; ++i)
        many.push_back({"account " + std::to_string(i), "", "", "", std::string(700, 'n')});
    const std::string large = folder_.Path("large.cfy");
    WriteBytes(large, CurrentDocument("open sesame", many));
    for (const auto& [document, format] : {std::pair(path_, "csv"), std::pair(path_, "json"),
                                           std::pair(large, "csv"), std::pair(large, "json")}) {
        SCOPED_TRACE(document + " " + format);
        const Ended ended = ExportIntoClosedPipe(document, format);
        // This fails if SIGPIPE killed the program. It has to come first, as the exit code has a
        // meaning only after a normal exit.
        ASSERT_TRUE(WIFEXITED(ended.status)) << "ended by signal " << WTERMSIG(ended.status);
        EXPECT_EQ(WEXITSTATUS(ended.status), kExitFailure);
        // Both sizes must give the same single line, wherever the failure is noticed, and here the
        // cause is known and named.
        EXPECT_EQ(ended.err, ClassicNote(document) +
                                 "cofferly-cli: standard output: writing failed: Broken pipe\n");
    }
}

TEST(CliParser, AnErrorOverAnArgumentWithLineBreaksStaysOnOneLine) {
    for (const char* name : {"two\nlines", "two\rlines"}) {
        CliResult result = RunCofferlyCli({"list", "a.cfy", name});
        EXPECT_EQ(result.code, kExitUsage);
        // The line break is expected to be shown as a space. This check also guards the next one:
        // for an empty message, "not found" and size() - 1 are the same value and would compare
        // equal.
        EXPECT_NE(result.err.find("two lines"), std::string::npos) << result.err;
        // The first line end found must be the last character, so there is exactly one.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}
