// keepassxc-cli's habits, as its manual shows them, against the companion:
// each works, or says plainly what differs.
#include "cli/exit_codes.h"
#include "cli/totp.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of command lines in order against one shared document, checking each exit code and
// a piece of text in each output stream, then tests the TOTP functions directly. The placeholder
// in a row is replaced by the real path just before the call, and the password is supplied only to
// calls that read one. Rows depend on earlier ones, so their order matters. The TOTP part parses
// keys from URIs or from notes and computes codes for fixed times, so it does not depend on the
// clock.
struct Habit {
    std::vector<std::string> args; // FILE stands for the document
    int code;
    std::string out; // a text the output must hold; empty: anything
    std::string err; // likewise for standard error
};

} // namespace

// Entry "A" is added by one row, renamed by the mv row and removed under its new name by the rm
// row, so these three must stay in that order.
TEST(KeePassXcHabits, EachInvocationWorksOrSaysWhatDiffers) {
    TempFolder folder;
    const std::string path = folder.Path("db.cfy");
    // The notes carry a TOTP key because the "totp" and "show -t" rows need one. Their codes
    // change with the clock, so those rows check only the exit code.
    WriteBytes(path, CurrentDocument(
                         "pass", {{"Mail", "me", "pw", "https://m",
                                   "TOTP: "
                                   "otpauth://totp/x?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"}}));
    const Habit habits[] = {
        {{"-v"}, kExitOk, "cofferly-cli ", ""},
        {{"ls", "FILE"}, kExitOk, "Mail\n", ""},
        {{"locate", "FILE", "mai"}, kExitOk, "Mail\n", ""},
        {{"db-info", "FILE"}, kExitOk, "sound", ""},
        {{"show", "-s", "FILE", "Mail"}, kExitOk, "Password:     pw\n", ""},
        {{"show", "FILE", "Mail", "--show-protected"}, kExitOk, "Password:     pw\n", ""},
        {{"show", "FILE", "Mail", "-a", "username"}, kExitOk, "me\n", ""},
        {{"show", "-t", "FILE", "Mail"}, kExitOk, "", ""},
        {{"totp", "FILE", "Mail"}, kExitOk, "", ""},
        {{"export", "FILE"}, kExitOk, "AccountName,LoginName,Password", ""},
        {{"export", "-f", "csv", "FILE"}, kExitOk, "Mail,me,pw", ""},
        {{"export", "-f", "xml", "FILE"}, kExitUsage, "", "xml"},
        {{"add", "-g", "FILE", "A"}, kExitOk, "added", ""},
        {{"add", "FILE", "B", "-g", "-L", "30", "-l", "-U", "-n", "-s", "--every-group"},
         kExitOk,
         "added",
         ""},
        {{"add", "FILE", "C", "-g", "-e", "-x", "abc", "--exclude-similar"}, kExitOk, "added", ""},
        {{"add", "-g", "12", "FILE", "D"}, kExitOk, "added", ""},
        {{"add", "-q", "-u", "me", "--url", "https://x", "-g", "FILE", "E"}, kExitOk, "added", ""},
        {{"add", "FILE", "F", "-g", "-L", "99"}, kExitUsage, "", "--length"},
        {{"add", "FILE", "F9", "-g", "9"}, kExitOk, "added", ""}, // 9 is a length
        {{"add", "FILE", "Last", "-g"}, kExitOk, "added", ""},
        // An empty word is no length: -g is the flag and the word is left over.
        {{"add", "FILE", "G", "-g", ""}, kExitUsage, "", "not expected:  ("},
        {{"add", "FILE", "G", "-g", "-x",
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
         kExitFailure,
         "",
         "no character is left"},
        {{"mv", "FILE", "A", "Renamed"}, kExitOk, "renamed", ""},
        {{"rm", "FILE", "Renamed", "-y"}, kExitOk, "", ""},
        {{"clip", "FILE", "Mail", "-a", "nosuch"}, kExitUsage, "", "-a: \"nosuch\""},
        {{"add", "FILE", "H", "--frobnicate"}, kExitUsage, "", "--frobnicate"},
        {{"help", "add"}, kExitOk, "Usage: cofferly-cli add", ""},
        {{"help", "ls"}, kExitOk, "Usage: cofferly-cli list", ""},
        {{"analyze", "FILE"}, kExitOk, "Reused passwords: none", ""},
        {{"estimate", "hunter2"}, kExitUsage, "", "not as an argument (keepassxc-cli's way)"},
        {{"estimate"}, kExitOk, "Crack time: ", ""},
        {{"help", "open"}, kExitOk, "Usage: cofferly-cli open", ""},
        {{"help", "analyze"}, kExitOk, "Usage: cofferly-cli analyze", ""},
    };
    for (const Habit& habit : habits) {
        std::vector<std::string> args;
        std::string shown;
        // Only an argument that is exactly FILE is replaced. The trace keeps the placeholder, so a
        // failure reads like its row in the table.
        for (const std::string& arg : habit.args) {
            args.push_back(arg == "FILE" ? path : arg);
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        // A lone "-v" has one argument and gets no password, and "help add" has two but is
        // excluded by name. A lone "estimate" also has one, yet reads the password it is to judge
        // from the same input.
        const bool needsPassword =
            (args.size() > 1 || habit.args[0] == "estimate") && habit.args[0] != "help";
        CliResult result = RunCofferlyCli(args, needsPassword ? std::vector<std::string>{"pass"}
                                                              : std::vector<std::string>{});
        EXPECT_EQ(result.code, habit.code) << result.err;
        // An empty expected text is found at position 0, so it passes whatever was printed.
        EXPECT_NE(result.out.find(habit.out), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(habit.err), std::string::npos) << result.err;
    }
    // A command's own help keeps the exit codes to the top-level one.
    EXPECT_EQ(RunCofferlyCli({"help", "add"}).out.find("Exit"), std::string::npos);
    EXPECT_NE(RunCofferlyCli({"--help"}).out.find("db-create (new)"), std::string::npos);
}

TEST(Totp, GivesTheCodesOfTheRfcVectors) {
    // RFC 6238, appendix B: the ASCII seeds "1234567890" repeated to each hash's size.
    const std::string sha1 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
    // 32 bytes of seed: 48 characters give 30 bytes and the last four give "12". The padding is
    // left off here but kept in the SHA-512 secret, so the parser has to take both.
    const std::string sha256 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA";
    const std::string sha512 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                               "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=";
    // The time needs 64 bits: the last one, 20000000000, is past the 32-bit range. The three codes
    // are for SHA-1, SHA-256 and SHA-512.
    struct Case {
        uint64_t time;
        const char *one, *two, *five;
    } cases[] = {
        {59, "94287082", "46119246", "90693936"},
        {1111111109, "07081804", "68084774", "25091201"},
        {1111111111, "14050471", "67062674", "99943326"},
        {1234567890, "89005924", "91819424", "93441116"},
        {2000000000, "69279037", "90698825", "38618901"},
        {20000000000, "65353130", "77737706", "47863826"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // One key object is parsed into three times, so each parse must replace the algorithm the
        // one before it set.
        TotpKey key;
        std::string error;
        for (const auto& [secret, algorithm, expected] :
             {std::tuple{sha1, "SHA1", c.one}, std::tuple{sha256, "SHA256", c.two},
              std::tuple{sha512, "SHA512", c.five}}) {
            ASSERT_TRUE(ParseTotpKey("otpauth://totp/x?secret=" + secret +
                                         "&algorithm=" + algorithm + "&digits=8",
                                     key, error))
                << error;
            EXPECT_EQ(TotpCode(key, c.time), expected);
        }
    }
    // The notes as the importers write them; 6 digits and 30 seconds unless told.
    TotpKey key;
    std::string error;
    ASSERT_TRUE(FindTotpKey("first line\r\nTOTP: " + sha1 + "\r\n", key, error)) << error;
    // The last six digits of the 8-digit code 94287082 for the same time. It comes out only if the
    // defaults of 6 digits and 30 seconds were used.
    EXPECT_EQ(TotpCode(key, 59), "287082");
    ASSERT_TRUE(FindTotpKey("otpauth://totp/x?secret=" + sha1 + "&period=60", key, error));
    EXPECT_EQ(key.period, 60u);
    // In turn: a counter-based key, characters outside the base32 alphabet, a digit count that is
    // not supported, an unsupported hash, and notes with no key at all.
    for (const char* refused : {"otpauth://hotp/x?secret=GEZA", "otpauth://totp/x?secret=1!",
                                "otpauth://totp/x?secret=GEZA&digits=9",
                                "otpauth://totp/x?secret=GEZA&algorithm=MD5", "no key here"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(FindTotpKey(refused, key, error));
        EXPECT_FALSE(error.empty());
    }
}
