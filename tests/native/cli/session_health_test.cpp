// open's session, driven through a pipe as its standard input, and the
// health commands, analyze and estimate.
#include "cli/cli_app.h"
#include "cli/command_words.h"
#include "cli/exit_codes.h"
#include "cli/password_strength.h"
#include "cli/pwned_list.h"
#include "document/store/protected_format.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>
#include <unistd.h>

namespace {

// Runs open in a thread of its own with a pipe as its standard input;
// the test writes the commands when it chooses.
// What the session prints, read by the test while the session runs.
class SharedText : public std::streambuf {
  public:
    std::string Text() {
        std::lock_guard<std::mutex> hold(lock_);
        return text_;
    }

  protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            std::lock_guard<std::mutex> hold(lock_);
            text_ += traits_type::to_char_type(c);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> hold(lock_);
        text_.append(s, static_cast<size_t>(n));
        return n;
    }

  private:
    std::mutex lock_;
    std::string text_;
};

class Session {
  public:
    Session(const std::string& path, const std::string& password,
            std::vector<std::string> extra = {}) {
        EXPECT_EQ(pipe(commands_), 0);
        EXPECT_EQ(pipe(password_), 0);
        const std::string line = password + "\n";
        EXPECT_EQ(write(password_[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        close(password_[1]);
        savedInput_ = dup(0);
        dup2(commands_[0], 0);
        close(commands_[0]);
        args_ = {"cofferly-cli", "open", path, "--password-fd", std::to_string(password_[0])};
        args_.insert(args_.end(), extra.begin(), extra.end());
        thread_ = std::thread([this] {
            std::vector<const char*> argv;
            for (const std::string& arg : args_)
                argv.push_back(arg.c_str());
            code_ = RunCli(static_cast<int>(argv.size()), argv.data(), out_, err_);
        });
    }
    ~Session() {
        if (thread_.joinable())
            End();
    }
    // Waits until the session has printed `text`: it has done the commands
    // before it.
    bool Printed(const std::string& text) {
        for (int i = 0; i < 400; ++i) {
            if (outText_.Text().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    void Type(const std::string& lines) {
        EXPECT_EQ(write(commands_[1], lines.data(), lines.size()),
                  static_cast<ssize_t>(lines.size()));
    }
    // The end of the input, and the session's; or, with `keepInput`, the
    // session's own end while the input stays open.
    CliResult End(bool keepInput = false) {
        if (!keepInput && commands_[1] >= 0)
            close(commands_[1]);
        thread_.join();
        if (commands_[1] >= 0)
            close(commands_[1]);
        commands_[1] = -1;
        dup2(savedInput_, 0);
        close(savedInput_);
        close(password_[0]);
        return {code_, outText_.Text(), err_.str()};
    }

  private:
    int commands_[2] = {-1, -1};
    int password_[2] = {-1, -1};
    int savedInput_ = -1;
    std::vector<std::string> args_;
    std::thread thread_;
    SharedText outText_;
    std::ostream out_{&outText_};
    std::ostringstream err_;
    int code_ = -1;
};

// Waits until the file is no longer these bytes: the session wrote it.
bool ChangesFrom(const std::string& path, const std::vector<unsigned char>& before) {
    for (int i = 0; i < 400; ++i) {
        if (ReadBytes(path) != before)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(OpenSession, RunsManyCommandsOnOneDerivationAndReadsOthersChanges) {
    TempFolder folder;
    const std::string path = folder.Path("p.cfy");
    ASSERT_EQ(RunCofferlyCli({"new", path}, {"session pass"}).code, kExitOk);
    ASSERT_EQ(RunCofferlyCli({"add", path, "Mail", "-g", "20"}, {"session pass"}).code, kExitOk);

    const uint64_t before = ProtectedKeyDerivations();
    Session session(path, "session pass");
    std::vector<unsigned char> bytes = ReadBytes(path);
    session.Type("ls\nadd -g 24 \"Two words\"\n");
    ASSERT_TRUE(ChangesFrom(path, bytes));
    // Another program's change, between two of the session's commands.
    ASSERT_EQ(RunCofferlyCli({"add", path, "Outside", "-g", "20"}, {"session pass"}).code, kExitOk);
    bytes = ReadBytes(path);
    session.Type("show -s 'Two words'\n  \nmv Mail Post\nrm -y Outside\nverify\nls\n"
                 "passwd\nnew\nfrobnicate\nshow \"unclosed\nestimate hunter2\n"
                 "add -g 20 Last\n");
    ASSERT_TRUE(session.Printed("account \"Last\" added"));
    // The session's read, the other program's; none for the session's
    // eight reads and four writes since.
    EXPECT_EQ(ProtectedKeyDerivations(), before + 2);

    // Another password since: the kept key is refused, nothing derived.
    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"session pass", "another pass"}).code, kExitOk);
    const uint64_t changed = ProtectedKeyDerivations();
    session.Type("ls\nquit\nls\n");
    const CliResult result = session.End();
    EXPECT_EQ(ProtectedKeyDerivations(), changed);

    EXPECT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(Occurrences(result.out, "Mail\n"), 1u) << result.out;
    EXPECT_NE(result.out.find("Password:     "), std::string::npos);
    EXPECT_NE(result.out.find("AccountName:  Two words\n"), std::string::npos);
    EXPECT_NE(result.out.find("sound, protected"), std::string::npos);
    // The last ls: the other program's account seen, then removed; the rename.
    EXPECT_NE(result.out.find("Post\nTwo words\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("account \"Last\" added, 3 in all"), std::string::npos);
    for (const char* said :
         {"is open (1 account)", "passwd runs outside a session", "new runs outside a session",
          "unknown command \"frobnicate\"", "the double quote is not closed", "not as an argument",
          "the session's key no longer opens it"}) {
        SCOPED_TRACE(said);
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
    }
    // quit ended it: the ls after it was never run.
    EXPECT_EQ(Occurrences(result.err, "no longer opens it"), 1u);
}

TEST(OpenSession, RefusesAWrongPasswordAndClosesWhenIdle) {
    TempFolder folder;
    const std::string path = folder.Path("c.cfy");
    WriteBytes(path, CurrentDocument("classic", {{"Bank", "me", "pw", "", ""}}));
    {
        Session wrong(path, "not it");
        const CliResult result = wrong.End();
        EXPECT_EQ(result.code, kExitWrongPassword);
    }
    // A classic document keeps its digest; the input stays open and silent.
    Session idle(path, "classic", {"--idle", "1"});
    idle.Type("show Bank\n");
    const CliResult result = idle.End(true);
    EXPECT_EQ(result.code, kExitOk);
    EXPECT_NE(result.out.find("LoginName:    me\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("closed after 1 seconds without a command"), std::string::npos)
        << result.err;
}

TEST(OpenSession, SplitsItsLinesAsAShellDoes) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        bool ok;
    } cases[] = {
        {"  show   -s  Bank ", {"show", "-s", "Bank"}, true},
        {"show 'Two words' \"and \\\"three\\\"\"", {"show", "Two words", "and \"three\""}, true},
        {"a\\ b '' \"\"", {"a b", "", ""}, true},
        {"it's", {}, false},
        {"end\\", {}, false},
        {"a\rb\tc", {"a", "b", "c"}, true},
        {"\\x", {"x"}, true},
        {"\"a\\\"", {}, false},                          // the quote escaped, none closes
        {"\"a\\\\b\" \"a\\b\"", {"a\\b", "a\\b"}, true}, // in quotes only \\ and \" are escapes
    };
    // One vector for all: each line's words replace the last line's.
    std::vector<SecretString> words{"stale"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_EQ(SplitCommandWords(c.line, words, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::vector<std::string>(words.begin(), words.end()), c.words);
        }
    }
    // A backslash that ends the line inside quotes is kept, whatever
    // follows the line in memory.
    const std::string longer = "\"ab\\\"";
    std::string error;
    EXPECT_FALSE(SplitCommandWords(std::string_view(longer).substr(0, 4), words, error));
    EXPECT_EQ(error, "the double quote is not closed");
}

namespace {

std::string WeakLine(const std::string& name, const std::string& password) {
    const double bits = EstimateStrength(password).bits;
    char text[16];
    snprintf(text, sizeof text, "%.1f", bits);
    return "  \"" + name + "\": " + text + " bits, found in " + CrackTime(bits, 1e10) +
           " offline\n";
}

} // namespace

TEST(Health, AnalyzeNamesReusedAndWeakPasswordsAndPrintsNone) {
    TempFolder folder;
    const std::string path = folder.Path("h.cfy");
    // Sorts before password1: the groups still come in the document's order.
    const std::string strong = "Av9#qL2!mZ8@wR5$kP3&";
    WriteBytes(path, CurrentDocument("pass", {{"Bank", "", "password1", "", ""},
                                              {"Mail", "", strong, "", ""},
                                              {"Shop", "", "password1", "", ""},
                                              {"Forum", "", "qwertyuiop", "", ""},
                                              {"Work", "", strong, "", ""},
                                              {"Empty", "", "", "", ""},
                                              {"Blank", "", "", "", ""}}));
    const std::string report =
        "Reused passwords: 2 passwords\n  2 accounts: \"Bank\", \"Shop\"\n"
        "  2 accounts: \"Mail\", \"Work\"\nWeak passwords (under 40 bits): 3\n" +
        WeakLine("Bank", "password1") + WeakLine("Shop", "password1") +
        WeakLine("Forum", "qwertyuiop") + "Without a password: 2 accounts\n";
    const std::string note = StrengthKnowsPatterns()
                                 ? ""
                                 : "cofferly-cli: this build has no zxcvbn: weak means short or of "
                                   "few character classes, and a dictionary word of many letters "
                                   "passes\n";
    const CliResult result = RunCofferlyCli({"analyze", path}, {"pass"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(result.out, report);
    EXPECT_EQ(result.err, note);
    EXPECT_EQ(RunCofferlyCli({"analyze", path}, {"wrong"}).code, kExitWrongPassword);

    // The empty password is in the list too, and is never looked up.
    std::vector<std::string> lines = {Sha1Hex("password1") + ":2", Sha1Hex("qwertyuiop") + ":1",
                                      Sha1Hex("") + ":5"};
    std::sort(lines.begin(), lines.end());
    const std::string list = folder.Path("pwned.txt");
    WriteText(list, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
    const CliResult listed = RunCofferlyCli({"analyze", path, "--hibp", list}, {"pass"});
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    EXPECT_EQ(listed.out, report +
                              "In the list of breached passwords: 3\n  \"Bank\": seen 2 times\n"
                              "  \"Shop\": seen 2 times\n  \"Forum\": seen 1 time\n");
    // The same list from the download: other counts, the same accounts.
    EXPECT_NE(RunCofferlyCli(
                  {"analyze", path, "--hibp", std::string(COFFERLY_SAMPLES) + "/pwned-sample.txt"},
                  {"pass"})
                  .out.find("In the list of breached passwords: 3\n  \"Bank\": seen 2413945 "
                            "times\n"),
              std::string::npos);
    EXPECT_EQ(RunCofferlyCli({"analyze", path, "--hibp", folder.Path("none.txt")}, {"pass"}).code,
              kExitNotFound);
    const std::string bad = folder.Path("bad.txt");
    WriteText(bad, "not a hash\n");
    const CliResult unread = RunCofferlyCli({"analyze", path, "--hibp", bad}, {"pass"});
    EXPECT_EQ(unread.code, kExitFailure);
    EXPECT_NE(unread.err.find(bad + ": the line at byte 0 is not SHA1:COUNT"), std::string::npos)
        << unread.err;

    const std::string clean = folder.Path("clean.cfy");
    WriteBytes(clean, CurrentDocument(
                          "pass", {{"Mail", "", strong, "", ""}, {"Work", "", strong, "", ""}}));
    const CliResult one = RunCofferlyCli({"analyze", clean}, {"pass"});
    EXPECT_EQ(one.out, "Reused passwords: 1 password\n  2 accounts: \"Mail\", \"Work\"\n"
                       "Weak passwords (under 40 bits): none\n");
    EXPECT_NE(RunCofferlyCli({"analyze", "--help"}, {}).out.find("\nWeak: under 40 bits by "),
              std::string::npos);
}

TEST(Health, EstimateReadsThePasswordLikeAPassword) {
    struct Case {
        std::string password;
        std::string holds;
    } cases[] = {
        {"password", "weak"},
        {"qwertyuiop", "weak"},
        // A random one of many classes; zxcvbn finds no pattern in it.
        {"vT9#qL2!mZ8@wR5$kP3&", "not weak"},
        {"correct horse battery staple", "Length 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const CliResult result = RunCofferlyCli({"estimate"}, {c.password});
        EXPECT_EQ(result.code, kExitOk) << result.err;
        EXPECT_NE(result.out.find(c.holds), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("Crack time: "), std::string::npos);
        EXPECT_EQ(result.out.find(c.password), std::string::npos);
    }
}
