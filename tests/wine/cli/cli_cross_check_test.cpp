// cofferly-cli's Windows build against the program's own Win32 reader and
// writer: what one writes, the other reads with the same accounts.
#include "app/program_records.h"
#include "cli/cli_app.h"
#include "cli/exit_codes.h"
#include "cli/importers/kdbx_xml.h"
#include "document/document_key.h"
#include "document/store/protected_format.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "support/import_result_cases.h"
#include "wine/document/document_fixture.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <sstream>

namespace {

// What one run leaves behind: the value RunCli returned and the text it wrote to its two streams.
struct CliResult {
    int code;
    std::string out, err;
};

// The password lines go down a CRT pipe named with --password-fd.
CliResult RunCofferlyCli(std::vector<std::string> args, const std::string& passwordLines) {
    // All lines are written before RunCli starts, on the same thread, so they must fit in the
    // pipe's 4096 bytes; with nobody reading yet, a longer text could block the write. Binary mode
    // keeps the line ends as given.
    int fds[2];
    EXPECT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
    EXPECT_EQ(_write(fds[1], passwordLines.data(), static_cast<unsigned>(passwordLines.size())),
              static_cast<int>(passwordLines.size()));
    // With the write end closed, a reader that wants more lines than were given meets the end of
    // the file instead of waiting for ever.
    _close(fds[1]);
    args.push_back("--password-fd");
    args.push_back(std::to_string(fds[0]));
    // These pointers lead into the strings of args, so args must not grow or change from here
    // until RunCli returns.
    std::vector<const char*> argv{"cofferly-cli"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    // The read end has to stay open for the whole run, because RunCli was given its number.
    _close(fds[0]);
    return {code, out.str(), err.str()};
}

std::string SampleCsv(uint32_t count) {
    std::string csv = "AccountName,LoginName,Password,WebSite,Comments,Apostrophe added before = + "
                      "- @ tab CR\r\n";
    for (uint32_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        csv += "Account " + n + ",user" + n + ",pw-" + n + "-%s&,https://example.test/" + n +
               ",\"Notes for " + n + "\r\nsecond line\",\r\n";
    }
    return csv;
}

} // namespace

using CliCrossCheck = DocumentFileTest;

// The program writes and cofferly-cli reads. The sample password holds %s and &, which must come
// through unchanged.
TEST_F(CliCrossCheck, ADocumentSavedByTheProgramExportsItsAccounts) {
    UseFile("saved.cfy");
    Fill(3, "pass");
    ASSERT_TRUE(Write());
    CliResult result = RunCofferlyCli({"export", Document.fileName, "--format", "csv"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, SampleCsv(3));
}

TEST_F(CliCrossCheck, ADocumentWrittenByCofferlyCliOpensInTheProgram) {
    // The program writes it; cofferly-cli rewrites every record under a new
    // password; the program reads it back.
    const std::string path = UseFile("rewritten.cfy");
    Fill(5, "pass");
    ASSERT_TRUE(Write());
    // Two lines go down the pipe: the password that opens the document, then its new one.
    CliResult result = RunCofferlyCli({"passwd", path}, "pass\nchanged\n");
    ASSERT_EQ(result.code, 0) << result.err;
    // Clears what Fill left in memory, so the records compared below can have come from the file
    // alone. The file name goes with it, which is why UseFile is called again.
    memset(&Document, 0, sizeof Document);
    UseFile("rewritten.cfy");
    ASSERT_TRUE(Read("changed"));
    ASSERT_EQ(Document.recordCount, 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        const AccountRecord expected = SampleRecord(i);
        // Compares whole records, bytes behind the strings' terminators included, so leftovers
        // there would fail the test as well as a wrong text.
        EXPECT_EQ(memcmp(&Document.records[i], &expected, sizeof expected), 0) << i;
    }
    // Opening a document must not by itself count as a change.
    EXPECT_EQ(Document.modified, 0);
}

TEST_F(CliCrossCheck, ALegacyDocumentConvertedByCofferlyCliOpensAsCurrent) {
    const std::string path = UseFile("old.cfy");
    // The old document is built byte by byte and written in binary mode, since the program's own
    // Write is not what makes this file.
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string image =
        FileImage(3, 4, "pass", {LegacyRecord("Bank", "s3cret", "line 1\r\nline 2", "me")});
    fwrite(image.data(), 1, image.size(), file);
    fclose(file);
    CliResult result = RunCofferlyCli({"convert", path}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    ASSERT_TRUE(Read("pass")); // no conversion question: it is current now
    ASSERT_EQ(Document.recordCount, 1u);
    EXPECT_STREQ(Document.records[0].accountName, "Bank");
    EXPECT_STREQ(Document.records[0].loginName, "me");
    EXPECT_STREQ(Document.records[0].password, "s3cret");
    EXPECT_STREQ(Document.records[0].comments, "line 1\r\nline 2");
    EXPECT_EQ(Document.modified, 0);
    EXPECT_EQ(Document.header.minorVersion, 5);
}

TEST_F(CliCrossCheck, ADocumentTheProgramHoldsOpenIsLocked) {
    const std::string path = UseFile("held.cfy");
    Fill(1, "pass");
    ASSERT_TRUE(Write());
    // A share mode of 0 refuses other opens of the file while this handle lives, which stands in
    // for the program holding the document.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CliResult result = RunCofferlyCli({"list", path}, "pass\n");
    // Exit code 6 is the answer to a document that is in use.
    EXPECT_EQ(result.code, 6) << result.err;
    CloseHandle(held);
    // The same command succeeds once the handle is closed, so the refusal came from the lock and
    // not from the file or the password.
    EXPECT_EQ(RunCofferlyCli({"list", path}, "pass\n").out, "Account 0\n");
}

TEST_F(CliCrossCheck, AProtectedDocumentGoesBothWaysBetweenTheProgramAndCofferlyCli) {
    // cofferly-cli protects what the program wrote; the program opens it
    // with its password and saves it again with the key it kept.
    const std::string path = UseFile("both ways.cfy");
    Fill(4, "pass");
    ASSERT_TRUE(Write());
    // One password line is enough: the conversion changes the protection and keeps the password.
    CliResult result = RunCofferlyCli({"convert", path, "--protection", "strong"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    memset(&Document, 0, sizeof Document);
    UseFile("both ways.cfy");
    ASSERT_TRUE(Read("pass"));
    ASSERT_EQ(Document.recordCount, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const AccountRecord expected = SampleRecord(i);
        EXPECT_EQ(memcmp(&Document.records[i], &expected, sizeof expected), 0) << i;
    }
    // The major version tells a protected document from a classic one, and reading it leaves a
    // valid key in ProgramKey for the save that follows.
    EXPECT_EQ(Document.header.majorVersion, kProtectedMajorVersion);
    ASSERT_TRUE(ProgramKey.Valid());
    // Drops the fourth record, so that the export of three further down proves the program's
    // second save reached the file.
    Document.recordCount = 3;
    ASSERT_TRUE(Write());

    result = RunCofferlyCli({"verify", path}, "pass\n");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("sound, protected"), std::string::npos) << result.out;
    result = RunCofferlyCli({"export", path, "--format", "csv"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, SampleCsv(3));
    // A wrong password has exit code 4, apart from the 6 of a locked document.
    EXPECT_EQ(RunCofferlyCli({"list", path}, "wrong\n").code, 4) << "a wrong password";
}

TEST_F(CliCrossCheck, AClassicDocumentTheProgramProtectsAtItsSaveReadsInCofferlyCli) {
    const std::string path = UseFile("protected by the program.cfy");
    Fill(2, "pass");
    ASSERT_TRUE(Write());
    // Turned on after the first Write, so the file on disk is still classic when Read opens it and
    // the change of protection falls to the second Write.
    settings_.strongProtection = 1;
    ASSERT_TRUE(Read("pass")); // keyed at the opening
    // No record was edited, so the document is marked as changed by hand before it is saved.
    Document.modified = 1;
    ASSERT_TRUE(Write());
    CliResult result = RunCofferlyCli({"export", path, "--format", "csv"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, SampleCsv(2));
    EXPECT_NE(RunCofferlyCli({"verify", path}, "pass\n").out.find("protected"), std::string::npos);

    // And back to classic with cofferly-cli: the program reads it without a key.
    result = RunCofferlyCli({"convert", path, "--protection", "classic"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    settings_.strongProtection = 0;
    // It was protected here, so the program asks before it opens it classic.
    std::string asked;
    // ReadDocument is called directly here because two boxes come up, the password and then the
    // question. Both answers must be queued before the call, which waits on them.
    ExpectPassword("pass");
    ExpectQuestion(true, &asked);
    ASSERT_EQ(ReadDocument(nullptr, Document, ProgramKey, settings_), 1);
    EXPECT_NE(asked.find("This is a classic document"), std::string::npos) << asked;
    // Back in the classic format the signature is the classic one again, and the key from the
    // protected opening must be gone.
    EXPECT_EQ(Document.header.signature, kDocumentSignature);
    EXPECT_FALSE(ProgramKey.Valid());
    EXPECT_EQ(Document.recordCount, 2u);
}

TEST_F(CliCrossCheck, TheAccountCommandsChangeADocumentTheProgramReads) {
    const std::string path = UseFile("accounts.cfy");
    Fill(3, "pass");
    ASSERT_TRUE(Write());
    // The first password line opens the document and the second becomes the new account's
    // password, so the secret does not appear among the arguments.
    CliResult added =
        RunCofferlyCli({"add", path, "Shop", "-u", "buyer", "--url", "https://s"}, "pass\nsh0p\n");
    ASSERT_EQ(added.code, 0) << added.err;
    // Accounts are numbered from 1, so 2 means Account 1. Its note is given with a bare line feed
    // and is stored as CR LF, as the check of comments below shows.
    ASSERT_EQ(RunCofferlyCli({"edit", path, "2", "--notes", "a\nb"}, "pass\n").code, 0);
    // Three accounts plus Shop less Account 0 leaves three, which moves Account 1 to index 0 and
    // puts Shop at index 2.
    CliResult removed = RunCofferlyCli({"rm", path, "Account 0", "--yes"}, "pass\n");
    ASSERT_EQ(removed.code, 0) << removed.err;
    // The search ignores case: SHOP finds Shop.
    EXPECT_EQ(RunCofferlyCli({"search", path, "SHOP"}, "pass\n").out, "Shop\n");
    EXPECT_EQ(RunCofferlyCli({"show", path, "Shop", "-a", "password"}, "pass\n").out, "sh0p\n");

    memset(&Document, 0, sizeof Document);
    UseFile("accounts.cfy");
    ASSERT_TRUE(Read("pass"));
    ASSERT_EQ(Document.recordCount, 3u);
    EXPECT_STREQ(Document.records[0].accountName, "Account 1");
    EXPECT_STREQ(Document.records[0].comments, "a\r\nb");
    EXPECT_STREQ(Document.records[2].accountName, "Shop");
    EXPECT_STREQ(Document.records[2].password, "sh0p");
    EXPECT_STREQ(Document.records[2].webSite, "https://s");
}

// Sends five accounts through a JSON file into a new document, then compares the JSON exports of
// both documents as text. A field lost or altered on the way in would show as a difference, even
// one this test does not name.
TEST_F(CliCrossCheck, AJsonExportImportsBackExactly) {
    const std::string path = UseFile("source.cfy");
    Fill(5, "pass");
    ASSERT_TRUE(Write());
    const std::string json = UseFile("backup.json");
    ASSERT_EQ(RunCofferlyCli({"export", path, "--format", "json", "-o", json}, "pass\n").code, 0);
    const std::string copy = UseFile("copy.cfy");
    // The one password line is for the new document; it differs from the source's, so the exports
    // below have to use a different one for each file.
    CliResult imported =
        RunCofferlyCli({"import", copy, "--new", "--from", "json", json}, "other\n");
    ASSERT_EQ(imported.code, 0) << imported.err;
    CliResult first = RunCofferlyCli({"export", path, "--format", "json"}, "pass\n");
    CliResult again = RunCofferlyCli({"export", copy, "--format", "json"}, "other\n");
    EXPECT_EQ(again.out, first.out);
}

TEST_F(CliCrossCheck, EverySourceImportsAsOnLinux) {
    // The results the native companion gives, kept beside the samples: the
    // KeePass databases read here through XmlLite, there through expat.
    for (const ImportResultCase& c : ImportResultCases()) {
        SCOPED_TRACE(c.name);
        const std::string source = std::string(COFFERLY_SAMPLES) + "/" + c.source;
        const std::string path = UseFile(c.name + ".cfy");
        // The order matters for the parser: the case's own options first, then its key file if it
        // has one, and the source as the last argument.
        std::vector<std::string> args{"import", path, "--new"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (!c.keyFile.empty())
            args.insert(args.end(),
                        {"--key-file", std::string(COFFERLY_SAMPLES) + "/" + c.keyFile});
        args.push_back(source);
        // The case's lines must give the new document the password "pass", because the export that
        // follows opens it with that.
        std::string passwords;
        for (const std::string& line : c.passwords)
            passwords += line + "\n";
        CliResult imported = RunCofferlyCli(args, passwords);
        CliResult exported = RunCofferlyCli({"export", path, "--format", "json"}, "pass\n");
        // Exit code, output and errors of the import are joined with the export, so an import that
        // is refused is compared just as fully as one that succeeds.
        std::string result = "exit " + std::to_string(imported.code) + "\n" + imported.out +
                             imported.err + "---\n" + exported.out;
        // The two paths differ from machine to machine, so they are replaced by fixed words before
        // comparing. The search goes on behind the word just put in, so that word is not scanned
        // again.
        for (const auto& [from, to] : {std::pair{source, "SOURCE"}, std::pair{path, "DOCUMENT"}})
            for (size_t at = result.find(from); at != std::string::npos;
                 at = result.find(from, at + strlen(to)))
                result.replace(at, from.size(), to);
        // Read in binary mode, so that line ends take part in the comparison as they were kept.
        FILE* kept =
            fopen((std::string(COFFERLY_SAMPLES) + "/imported/" + c.name + ".txt").c_str(), "rb");
        ASSERT_NE(kept, nullptr);
        std::string expected;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, kept)) > 0;)
            expected.append(buffer, n);
        fclose(kept);
        EXPECT_EQ(result, expected);
    }
}

// A KeePass database's XML refused here as expat refuses it natively: a
// document type, a mismatched tag, malformed UTF-8; a key file's the same.
TEST_F(CliCrossCheck, XmlLiteRefusesWhatExpatRefuses) {
    // One payload serves all the cases, with just its xml replaced; the other fields stay the same
    // throughout.
    KdbxPayload payload;
    payload.version = 0x00040000;
    payload.innerStream = 3;
    payload.innerKey.assign(64, 0x5A);
    // Pairs an XML text with a part of the error it must bring. In the third, \xC3 opens a
    // two-byte character that the bracket cannot complete. The last refuses U+10348 written as a
    // numeric reference, while the same character as plain UTF-8 bytes is accepted further down.
    struct Case {
        const char* xml;
        const char* says;
    } cases[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE KeePassFile [<!ENTITY a \"aaaa\">]>"
         "<KeePassFile>&a;</KeePassFile>",
         "declares a document type"},
        {"<KeePassFile><Root></KeePassFile>", "the database's XML is damaged"},
        {"<KeePassFile><Root><Group><Name>\xC3(</Name></Group></Root></KeePassFile>",
         "the database's XML is damaged"},
        {"<KeePass/>", "not a KeePass file"},
        {"<KeePassFile>&#x10348;</KeePassFile>", "past U+FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        payload.xml = c.xml;
        // Fresh for each case, so that a message left by an earlier one cannot satisfy the check.
        SourceTable table;
        std::string error;
        EXPECT_FALSE(MapKdbxXml(payload, KdbxXmlLimits{}, table, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A byte-order mark; entities, character references, a character past
    // U+FFFF and CDATA as expat gives them.
    payload.xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><KeePassFile><Root>"
                  "<Group><Name>r</Name><Entry><String><Key>Title</Key><Value>\xC3\xA9&amp;"
                  "&#xE9;\xF0\x90\x8D\x88<![CDATA[<x>]]></Value></String></Entry></Group></Root></"
                  "KeePassFile>";
    SourceTable table;
    std::string error;
    ASSERT_TRUE(MapKdbxXml(payload, KdbxXmlLimits{}, table, error)) << error;
    ASSERT_EQ(table.rows.size(), 1u);
    // The pieces of the value join into one text: the raw bytes \xC3\xA9, then &amp; as &, then
    // &#xE9; as the same two bytes again, then the four bytes of U+10348, and last the CDATA
    // content with its angle brackets untouched.
    EXPECT_EQ(std::string(table.rows[0].cells[0].text), "\xC3\xA9&\xC3\xA9\xF0\x90\x8D\x88<x>");
}

TEST_F(CliCrossCheck, HelpAndAnUnknownCommandAreOneLineOrTheList) {
    CliResult unknown = RunCofferlyCli({"frobnicate"}, "");
    EXPECT_EQ(unknown.code, 2);
    // A position of 0 means the message starts the error output, with nothing printed before it.
    EXPECT_EQ(unknown.err.find("cofferly-cli: unknown command \"frobnicate\"; the commands: "), 0u);
    // The runner adds --password-fd, which --help comes before.
    EXPECT_NE(RunCofferlyCli({"search", "--help"}, "").out.find("--all-fields"), std::string::npos);
    CliResult clip = RunCofferlyCli({"clip", "x.cfy", "y"}, "");
    EXPECT_NE(clip.code, 0);
    // Nothing that only the Linux build has.
    const std::string help = RunCofferlyCli({"--help"}, "").out;
    EXPECT_EQ(help.find("xclip"), std::string::npos);
}

TEST_F(CliCrossCheck, AnOpenSessionLeftAloneClosesAfterItsIdleLimit) {
    const std::string path = UseFile("session.cfy");
    Fill(2, "pass");
    ASSERT_TRUE(Write());
    // The session's commands come down a pipe that stays open, as a console
    // left alone would.
    int input[2];
    // The write end stays open during the run, so the session sees no end of input and has to
    // finish by its idle limit of one second.
    ASSERT_EQ(_pipe(input, 4096, _O_BINARY), 0);
    const std::string line = "ls\n";
    ASSERT_EQ(_write(input[1], line.data(), static_cast<unsigned>(line.size())), 3);
    // Keeps a second descriptor for the real standard input, because _dup2 closes whatever
    // descriptor 0 held. Without it the input could not be given back to the tests that follow.
    const int saved = _dup(0);
    ASSERT_EQ(_dup2(input[0], 0), 0);
    CliResult result = RunCofferlyCli({"open", path, "--idle", "1"}, "pass\n");
    // The end of the input lets the session's reader go before the input
    // is given back.
    _close(input[1]);
    // Gives the reader time to notice the end of the input; descriptor 0 must not change under a
    // read still in progress.
    Sleep(300);
    _dup2(saved, 0);
    _close(saved);
    _close(input[0]);
    EXPECT_EQ(result.code, 0) << result.err;
    // The single ls was answered before the limit ran out, with one account name to a line.
    EXPECT_EQ(result.out,
              std::string(SampleRecord(0).accountName) + "\n" + SampleRecord(1).accountName + "\n");
    EXPECT_NE(result.err.find("closed after 1 seconds without a command; its key is wiped"),
              std::string::npos)
        << result.err;
}

TEST_F(CliCrossCheck, AnalyzeLooksPasswordsUpInAnOfflineList) {
    const std::string path = UseFile("breached.cfy");
    // A new document takes its password twice, so both lines are the same.
    ASSERT_EQ(RunCofferlyCli({"new", path}, "pass\npass\n").code, 0);
    // Here the second line is the account's password, the one that the offline list must contain.
    ASSERT_EQ(RunCofferlyCli({"add", path, "Mail", "-p"}, "pass\nqwertyuiop\n").code, 0);
    CliResult result =
        RunCofferlyCli({"analyze", path, "--hibp", COFFERLY_SAMPLES "/pwned-sample.txt"}, "pass\n");
    ASSERT_EQ(result.code, 0) << result.err;
    // The count printed beside the account name is the one the list gives for its password, not a
    // number of accounts.
    EXPECT_NE(result.out.find("In the list of breached passwords: 1\n  \"Mail\": seen 1078184 "
                              "times\n"),
              std::string::npos)
        << result.out;
}
