// Texts in any script through the companion: kept whole by a protected
// document, refused by name where a classic one's code page cannot hold
// them, and classic documents of another system's code page opened with
// --code-page.
#include "cli/companion_files.h"
#include "cli/exit_codes.h"
#include "cli/posix_code_pages.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

namespace {

// A text to carry through the commands, with the code point a code page 1252 document must name
// when it refuses the text. The script name serves only to label a failure.
struct ScriptText {
    const char* script;
    std::string text;
    char32_t outside1252; // its first character that code page 1252 lacks; 0: none
};

const ScriptText kTexts[] = {
    {"Latin-1", "Cr\u00E8me br\u00FBl\u00E9e \u00E0 la fa\u00E7on", 0},
    {"Greek", "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", 0x0395},
    {"Cyrillic", "\u0421\u0431\u0435\u0440\u0431\u0430\u043D\u043A", 0x0421},
    {"Hebrew", "\u05E9\u05DC\u05D5\u05DD", 0x05E9},
    {"Arabic", "\u0645\u0631\u062D\u0628\u0627", 0x0645},
    {"CJK", "\u5FAE\u4FE1 \u65E5\u672C\u8A9E", 0x5FAE},
    {"emoji", "\U0001F511 vault", 0x1F511},
    // Kept as typed: a text is never put in another normal form.
    {"combining marks", "Cafe\u0301 Zu\u0308rich", 0x0301},
};

// Cyrillic and Chinese in one password, so that the key of a protected document, too, comes from
// text that code page 1252 cannot hold.
const std::string kPassword = "\u043F\u0430\u0440\u043E\u043B\u044C-\u5BC6\u7801";

// Writes a code point as the refusals do, with at least four digits and more when needed: 0x301
// gives U+0301, 0x1F511 gives U+1F511.
std::string Hex(char32_t c) {
    char name[16];
    snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// Puts every field in quotes, so a comma or line break inside one stays part of it. Quotes within
// a field are not doubled, so the rows must hold none.
std::string ToCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string csv;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            csv += (i ? ",\"" : "\"") + row[i] + "\"";
        csv += "\n";
    }
    return csv;
}

// Each test gets a fixture of its own, and so a new folder and a document path where nothing
// exists until the test makes it.
struct ScriptTexts : testing::Test {
    CliResult Run(std::vector<std::string> args, std::vector<std::string> lines = {kPassword}) {
        // The path goes in right after the command word: {"list", "--code-page", "1251"} runs as
        // list PATH --code-page 1251. The arguments must therefore begin with the command, and an
        // option placed before it needs RunCofferlyCli directly.
        args.insert(args.begin() + 1, path);
        return RunCofferlyCli(args, lines);
    }
    // Must stay above path, whose initializer asks the folder for a name; members are initialized
    // in the order they are declared.
    TempFolder folder;
    std::string path = folder.Path("a.cfy");
};

} // namespace

TEST_F(ScriptTexts, AProtectedDocumentKeepsEveryScriptThroughAddShowExportAndImport) {
    ASSERT_EQ(RunCofferlyCli({"new", path}, {kPassword}).code, kExitOk);
    for (const ScriptText& t : kTexts) {
        SCOPED_TRACE(t.script);
        // The same text goes into name, login, address and notes, so each field is tried with each
        // script. The first line of input opens the document and the second is the new account's
        // password.
        CliResult added = Run({"add", t.text, "-u", t.text, "--url", "https://x/" + t.text,
                               "--notes", t.text + "\n" + t.text},
                              {kPassword, t.text + "-pw"});
        ASSERT_EQ(added.code, kExitOk) << added.err;
        // The document began empty and gains one account a round, so the expected total is the
        // text's index plus one: Greek, at index 1, gives 2.
        EXPECT_EQ(added.out, path + ": account \"" + t.text + "\" added, " +
                                 std::to_string(&t - kTexts + 1) + " in all\n");
        // The values come out one to a line in the order asked for, without labels. The notes take
        // two lines, as their line break is printed as a plain newline.
        EXPECT_EQ(Run({"show", t.text, "-a", "LoginName", "-a", "Password", "-a", "WebSite", "-a",
                       "Comments"})
                      .out,
                  t.text + "\n" + t.text + "-pw\nhttps://x/" + t.text + "\n" + t.text + "\n" +
                      t.text + "\n");
    }
    // Search folds the case of every script, and matches either normal form.
    EXPECT_EQ(Run({"search", "\u0395\u039B\u039B\u0397\u039D\u0399\u039A\u0386"}).out,
              kTexts[1].text + "\n");
    EXPECT_EQ(Run({"search", "\u0441\u0431\u0435\u0440"}).out, kTexts[2].text + "\n");
    // The query uses the single characters U+00E9 and U+00FC, while the stored name has a letter
    // followed by a combining mark. The name printed is still the decomposed one, so matching has
    // not altered it.
    EXPECT_EQ(Run({"search", "caf\u00E9 z\u00FC"}).out, kTexts[7].text + "\n");

    CliResult json = Run({"export", "--format", "json"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    ASSERT_EQ(parsed.size(), std::size(kTexts));
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        EXPECT_EQ(parsed[i]["AccountName"], kTexts[i].text);
        // The notes were given with a bare newline, yet the export has a carriage return before
        // it; show, above, printed the newline alone.
        EXPECT_EQ(parsed[i]["Comments"], kTexts[i].text + "\r\n" + kTexts[i].text);
    }
    // Into a new document, protected by default, and out again the same.
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        // This first export is the reference: the copy made from it must export to exactly the
        // same text, which covers all fields, their line breaks and the order of the accounts at
        // once.
        const std::string exported = Run({"export", "--format", format}).out;
        const std::string source = folder.Path(std::string("out.") + format);
        const std::string copy = folder.Path(std::string("copy-") + format + ".cfy");
        WriteText(source, exported);
        CliResult imported =
            RunCofferlyCli({"import", copy, "--new", "--from", format, source}, {"other pw"});
        ASSERT_EQ(imported.code, kExitOk) << imported.err;
        EXPECT_EQ(RunCofferlyCli({"export", copy, "--format", format}, {"other pw"}).out, exported);
    }
}

// Each document is made with the decomposed password and must then open with either form, so both
// forms have to lead to the same key or digest.
TEST_F(ScriptTexts, APasswordTypedDecomposedOpensWhatOneTypedComposedMade) {
    struct Case {
        const char* protection;
        std::string composed, decomposed;
    } cases[] = {
        {"strong", "Caf\u00E9 \u0439\u043E\u0434", "Cafe\u0301 \u0438\u0306\u043E\u0434"},
        {"classic", "Caf\u00E9 \u00C5ngstr\u00F6m", "Cafe\u0301 A\u030Angstro\u0308m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protection);
        const std::string document = folder.Path(std::string(c.protection) + ".cfy");
        ASSERT_EQ(
            RunCofferlyCli({"new", "--protection", c.protection, document}, {c.decomposed}).code,
            kExitOk);
        EXPECT_EQ(RunCofferlyCli({"verify", document}, {c.composed}).code, kExitOk);
        EXPECT_EQ(RunCofferlyCli({"verify", document}, {c.decomposed}).code, kExitOk);
        // One letter more must fail, or the two checks above would also pass if verify took any
        // password.
        EXPECT_EQ(RunCofferlyCli({"verify", document}, {c.composed + "x"}).code,
                  kExitWrongPassword);
    }
    // The classic digest is of the code page's bytes, as the window keys it.
    EXPECT_EQ(ReadBytes(folder.Path("classic.cfy")),
              CurrentDocument("Caf\u00E9 \u00C5ngstr\u00F6m", {}));
}

TEST_F(ScriptTexts, AClassicDocumentRefusesByNameWhatItsCodePageCannotHold) {
    WriteBytes(path, CurrentDocument("pass", {}));
    // Serves both to reset the document before each round and to prove that a refusal left the
    // file as it was.
    const std::vector<unsigned char> empty = ReadBytes(path);
    std::vector<std::vector<std::string>> rows = {{"Title", "Username", "Password"}};
    std::vector<std::string> listed;
    for (const ScriptText& t : kTexts) {
        SCOPED_TRACE(t.script);
        WriteBytes(path, empty);
        CliResult added = Run({"add", "N", "-u", t.text}, {"pass", "pw"});
        // Zero marks a text that fits code page 1252 whole, here Latin-1; it must be stored and
        // read back unchanged.
        if (!t.outside1252) {
            EXPECT_EQ(added.code, kExitOk) << added.err;
            EXPECT_EQ(Run({"show", "N", "-a", "login"}, {"pass"}).out, t.text + "\n");
        } else {
            EXPECT_EQ(added.code, kExitUsage);
            EXPECT_NE(added.err.find("--login: " + Hex(t.outside1252) +
                                     " is not a character of code page 1252"),
                      std::string::npos)
                << added.err;
            EXPECT_EQ(ReadBytes(path), empty);
            // Built before this text's own row is pushed, or the line number would be one too
            // high. For Greek, rows holds the header and Latin-1, so the line is 2 + 1 = 3.
            listed.push_back("  line " + std::to_string(rows.size() + 1) + ", AccountName: " +
                             Hex(t.outside1252) + " is not a character of code page 1252\n");
        }
        rows.push_back({t.text, "u", "p"});
    }
    WriteBytes(path, empty);
    const std::string csv = folder.Path("in.csv");
    WriteText(csv, ToCsv(rows));
    CliResult refused = Run({"import", csv}, {"pass"});
    EXPECT_EQ(refused.code, kExitImportRefused);
    // One refusal must list every offending row, not stop at the first.
    for (const std::string& line : listed)
        EXPECT_NE(refused.err.find(line), std::string::npos) << line << refused.err;
    // The Latin-1 row alone would have fitted, but an import with refused rows writes none of
    // them.
    EXPECT_EQ(ReadBytes(path), empty);
}

TEST_F(ScriptTexts, AKeePassXcExportInEveryScriptImportsIntoANewProtectedDocument) {
    // 4 + 50 + 2 + 1 = 57 characters. All of them exist in code page 1252, so a classic document
    // can refuse this password only for its length.
    const std::string password57 = "Zq8!" + std::string(50, 'x') + "\u00E9\u00FC!";
    ASSERT_EQ(password57.size(), 57u + 2); // 57 characters, two of them of two bytes
    std::vector<std::vector<std::string>> rows = {
        {"Group", "Title", "Username", "Password", "URL", "Notes"}};
    for (const ScriptText& t : kTexts)
        rows.push_back({"Root/" + t.text, t.text, t.text, password57, "https://x/", t.text});
    const std::string csv = folder.Path("keepassxc.csv");
    WriteText(csv, ToCsv(rows));
    // The single line of input is the password for the document that import creates.
    CliResult imported = Run({"import", "--new", csv}, {"new pass"});
    ASSERT_EQ(imported.code, kExitOk) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_NE(imported.out.find(": 8 accounts imported, 8 in all\n"), std::string::npos);
    for (const ScriptText& t : kTexts) {
        SCOPED_TRACE(t.script);
        // An account has no group field here: the Group column ends up as a last line of the
        // notes.
        EXPECT_EQ(Run({"show", t.text, "-a", "Password", "-a", "Comments"}, {"new pass"}).out,
                  password57 + "\n" + t.text + "\nGroup: Root/" + t.text + "\n");
    }
    // The same rows into a new classic document: refused by row and field.
    CliResult classic = RunCofferlyCli(
        {"import", folder.Path("c.cfy"), "--new", "--protection", "classic", csv}, {"new pass"});
    EXPECT_EQ(classic.code, kExitImportRefused);
    EXPECT_NE(classic.err.find("line 2, Password: 57 characters, the field holds 47"),
              std::string::npos)
        << classic.err;
    EXPECT_NE(classic.err.find("line 3, AccountName: U+0395 is not a character of code page 1252"),
              std::string::npos);
    EXPECT_NE(classic.err.find("--replace-unmappable"), std::string::npos);
}

TEST_F(ScriptTexts, EachKindCountsItsFieldsAsItsRecordsDo) {
    // 127 bytes of UTF-8 in a protected name, 47 characters in a classic one.
    std::string name127;
    // 42 characters of three bytes each make 126 bytes, and the x below brings the name to exactly
    // 127.
    for (int i = 0; i < 42; ++i)
        name127 += "\u5FAE";
    name127 += "x";
    ASSERT_EQ(RunCofferlyCli({"new", path}, {"pass"}).code, kExitOk);
    struct Case {
        std::vector<std::string> args;
        std::string password;
        std::string says; // empty: added
    } cases[] = {
        {{"add", name127}, "pw", ""},
        {{"add", name127 + "y"}, "pw", "NAME: 128 bytes of UTF-8, the field holds 127"},
        {{"add", "P"}, std::string(255, 'p'), ""},
        {{"add", "Q"},
         std::string(256, 'p'),
         "the password has 256 bytes of UTF-8, the field holds 255"},
        {{"add", "W", "--url", std::string(512, 'w')},
         "pw",
         "--url: 512 bytes of UTF-8, the field holds 511"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        CliResult result = Run(c.args, {"pass", c.password});
        EXPECT_EQ(result.code, c.says.empty() ? kExitOk : kExitUsage) << result.err;
        // Searching for an empty string succeeds at position 0, so for the cases that are added
        // this line checks nothing and the exit code decides.
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    EXPECT_EQ(Run({"show", name127, "-a", "name"}, {"pass"}).out, name127 + "\n");
}

TEST_F(ScriptTexts, ConvertingToClassicNamesTheAccountAndFieldItCannotKeep) {
    struct Case {
        std::vector<std::string> account; // add's arguments after the name
        std::string says;
    } cases[] = {
        {{"-u", kTexts[2].text},
         "account 2 \"Two\", LoginName: U+0421 is not a character of code "
         "page 1252"},
        {{"--url", std::string(128, 'w')},
         "account 2 \"Two\", WebSite: 128 characters, the field holds 127 in a classic document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string document = folder.Path("c" + std::to_string(&c - cases) + ".cfy");
        ASSERT_EQ(RunCofferlyCli({"new", document}, {"pass"}).code, kExitOk);
        // This first account fits a classic document, accent included, so the refusal has to point
        // to the second account and not merely to the first it meets.
        ASSERT_EQ(RunCofferlyCli({"add", document, "Caf\u00E9"}, {"pass", "pw"}).code, kExitOk);
        std::vector<std::string> add = {"add", document, "Two"};
        add.insert(add.end(), c.account.begin(), c.account.end());
        ASSERT_EQ(RunCofferlyCli(add, {"pass", "pw"}).code, kExitOk);
        const std::vector<unsigned char> before = ReadBytes(document);
        CliResult refused =
            RunCofferlyCli({"convert", document, "--protection", "classic"}, {"pass"});
        EXPECT_EQ(refused.code, kExitFailure);
        // The whole message is compared. The clause about the only characters kept belongs to the
        // code page refusal alone, which is the case that passes -u.
        EXPECT_EQ(
            refused.err,
            "cofferly-cli: " + document + ": " + c.says +
                (c.account[0] == "-u" ? ", the only characters a classic document keeps" : "") +
                "; not changed\n");
        EXPECT_EQ(ReadBytes(document), before);
    }
}

namespace {

// A classic document as the program writes it on a Russian system: its
// texts and its password's digest in code page 1251, by the store's writer.
void WriteCyrillicDocument(const std::string& path, const std::string& password,
                           const std::vector<Account>& accounts) {
    IconvCodePages codePages;
    // The codec keeps a pointer to codePages, which must outlive every use of it, the write at the
    // end included.
    const TextCodec cyrillic{1251, &codePages};
    std::vector<AccountRecord> records;
    for (const Account& account : accounts)
        records.push_back(MakeRecord(account));
    DocumentHeader header = {};
    // The digest is taken over the password's bytes in code page 1251, not its UTF-8, and must be
    // in the header before the request below is filled from it.
    ASSERT_TRUE(DigestInCodePage(reinterpret_cast<const unsigned char*>(password.data()),
                                 password.size(), cyrillic, header.passwordDigest));
    WriteRequest request;
    request.path = path;
    request.digest = header.passwordDigest;
    request.previous = header;
    // The request points into the vector, so records must not grow or go away before the write is
    // done.
    request.records = records.data();
    request.count = static_cast<uint32_t>(records.size());
    request.classic = cyrillic;
    request.mustCreate = true;
    SecretWorkMemory memory;
    // A failed ASSERT returns only from this helper; the calling test would run on and fail at its
    // first read.
    ASSERT_FALSE(WriteDocumentFile(CompanionFiles(), memory, request).fault);
}

} // namespace

TEST_F(ScriptTexts, AClassicDocumentOfCodePage1251OpensWithItsCodePage) {
    const std::string password = "\u043F\u0430\u0440\u043E\u043B\u044C1"; // пароль1
    WriteCyrillicDocument(path, password,
                          {{kTexts[2].text, "\u0438\u0432\u0430\u043D", "pw", "",
                            "\u0437\u0430\u043C\u0435\u0442\u043A\u0438"}});
    // The reads and refusals that follow must leave the file exactly so, which is compared before
    // the first add.
    const std::vector<unsigned char> written = ReadBytes(path);
    EXPECT_EQ(Run({"list", "--code-page", "1251"}, {password}).out, kTexts[2].text + "\n");
    // Here the option stands before the command word, where Run cannot put it, and must work the
    // same.
    EXPECT_EQ(RunCofferlyCli({"--code-page", "1251", "show", path, kTexts[2].text, "-a", "notes"},
                             {password})
                  .out,
              "\u0437\u0430\u043C\u0435\u0442\u043A\u0438\n");

    // Without the option the document is taken as code page 1252. The password's first letter,
    // U+043F, has no place there, so the message can say more than that the password is wrong.
    CliResult refused = Run({"list"}, {password});
    EXPECT_EQ(refused.code, kExitWrongPassword);
    EXPECT_EQ(refused.err, "cofferly-cli: " + path +
                               ": wrong password for a document of code page 1252, which cannot "
                               "hold the password's U+043F; a document written on a system of "
                               "another code page opens with --code-page N (1251 Cyrillic, 1253 "
                               "Greek, 932 Japanese, 936 Chinese...)\n");
    // With the right code page and a password it can hold, the plain message is left, without the
    // advice on code pages.
    EXPECT_EQ(Run({"list", "--code-page", "1251"}, {"wrong"}).err,
              "cofferly-cli: " + path + ": wrong password\n");
    CliResult unknown = Run({"list", "--code-page", "4242"}, {password});
    EXPECT_EQ(unknown.code, kExitUsage);
    EXPECT_EQ(unknown.err,
              "cofferly-cli: --code-page 4242: not a code page this system converts\n");
    EXPECT_EQ(ReadBytes(path), written);

    // A write keeps the document's code page: what 1251 holds is taken,
    // what it lacks is refused.
    CliResult added =
        Run({"add", "\u041F\u043E\u0447\u0442\u0430", "--code-page", "1251"}, {password, "pw"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
    EXPECT_EQ(Run({"list", "--code-page", "1251"}, {password}).out,
              kTexts[2].text + "\n\u041F\u043E\u0447\u0442\u0430\n");
    // Code page 1251 has no Greek letters, so the name is refused at its first one, and the
    // message names 1251 rather than the default 1252.
    CliResult greek = Run({"add", kTexts[1].text, "--code-page", "1251"}, {password, "pw"});
    EXPECT_EQ(greek.code, kExitUsage);
    EXPECT_NE(greek.err.find("NAME: U+0395 is not a character of code page 1251"),
              std::string::npos)
        << greek.err;
}
