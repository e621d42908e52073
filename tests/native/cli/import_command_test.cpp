// import: appending CSV accounts, the refusals that leave the document as
// it was, and the round trip through export.
#include "cli/exit_codes.h"
#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// As KeePassXC writes its CSV export.
constexpr const char* kKeePassXcExport =
    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
    "\"Last Modified\",\"Created\"\n"
    "\"Root\",\"Forum\",\"nick\",\"f0rum!\",\"https://forum.example\",\"joined 2019\",\"\",\"0\","
    "\"2024-01-02T10:00:00Z\",\"2019-05-06T10:00:00Z\"\n"
    "\"Root/Work\",\"VPN\",\"j.doe\",\"x\"\"y\",\"\",\"first\nsecond\",\"\",\"0\",\"\",\"\"\n";

// As Bitwarden writes its CSV export.
constexpr const char* kBitwardenExport =
    "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,"
    "login_totp\n"
    "Social,1,login,Fotos,,,0,https://photos.example,me@example.com,P\u00E4ss,\n"
    ",,login,Shop,\"gift card: 12\u20AC\",,0,https://shop.example,buyer,s h o p,\n";

// The header of a CSV export without --raw.
constexpr const char* kGuardedHeader =
    "AccountName,LoginName,Password,WebSite,Comments,Apostrophe added before = + - @ tab CR\r\n";

// `folder` has to stay the first member, because the two paths are built from it. Neither file
// exists until a test writes it.
struct Fixture : testing::Test {
    TempFolder folder;
    std::string path = folder.Path("a.cfy");
    std::string csv = folder.Path("in.csv");
};

// Returns the guarded CSV from standard output, as neither -o nor --raw is given. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::string Export(const std::string& path, const std::string& password) {
    CliResult result = RunCofferlyCli({"export", path, "--format", "csv"}, {password});
    EXPECT_EQ(result.code, kExitOk) << result.err;
    return result.out;
}

} // namespace

// One account is there and two rows come in, hence 2 imported and 3 in all. The second half
// imports the same file again with other options.
TEST_F(Fixture, ImportAppendsAKeePassXcExport) {
    WriteBytes(path, CurrentDocument("pass", {{"Bank", "jdoe", "s3cret", "", ""}}));
    WriteText(csv, kKeePassXcExport);
    CliResult result = RunCofferlyCli({"import", path, "--from", "csv", csv}, {"pass"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    // The report is compared whole, so a column that is mapped, kept, ignored or left out
    // differently fails here.
    EXPECT_EQ(result.out, csv +
                              ": columns:\n"
                              "  \"Group\": kept in the notes as \"Group: ...\"\n"
                              "  \"Title\": AccountName\n"
                              "  \"Username\": LoginName\n"
                              "  \"Password\": Password\n"
                              "  \"URL\": WebSite\n"
                              "  \"Notes\": Comments\n"
                              "  \"TOTP\": ignored: empty in every row\n"
                              "  \"Icon\": kept in the notes as \"Icon: ...\"\n"
                              "  \"Last Modified\": left out: KeePassXC's own bookkeeping "
                              "(--keep-times keeps it)\n"
                              "  \"Created\": left out: KeePassXC's own bookkeeping (--keep-times "
                              "keeps it)\n" +
                              path + ": 2 accounts imported, 3 in all\n");
    // The old account stays first and the rows follow in file order. An account's own notes come
    // before the lines made from other columns, and those are joined with CR LF, while the line
    // feed inside the VPN notes stays as it was. The comma at each row's end belongs to the sixth
    // column, which has a heading but no values.
    EXPECT_EQ(Export(path, "pass"),
              std::string(kGuardedHeader) +
                  "Bank,jdoe,s3cret,,,\r\n"
                  "Forum,nick,f0rum!,https://forum.example,\"joined 2019\r\nGroup: Root\r\nIcon: "
                  "0\",\r\n"
                  "VPN,j.doe,\"x\"\"y\",,\"first\nsecond\r\nGroup: Root/Work\r\nIcon: 0\",\r\n");
    // The backup beside the document holds exactly the bytes from before the import.
    EXPECT_EQ(ReadBytes(folder.Path("Backup of a.cfy")),
              CurrentDocument("pass", {{"Bank", "jdoe", "s3cret", "", ""}}));
    // Asked, the times come too.
    result = RunCofferlyCli(
        {"import", path, "--keep-times", "--duplicates", "replace", "--from", "csv", csv},
        {"pass"});
    // Both accounts are there already from the first run. With `replace` their notes are written
    // anew, this time with the times.
    ASSERT_EQ(result.code, kExitOk) << result.err;
    EXPECT_NE(result.out.find("\"Created\": kept in the notes as \"Created: ...\""),
              std::string::npos);
    EXPECT_NE(Export(path, "pass")
                  .find("Icon: 0\r\nLast Modified: 2024-01-02T10:00:00Z\r\nCreated: "
                        "2019-05-06T10:00:00Z\""),
              std::string::npos);
}

// The source format is not named here: without --from the import still reads the file as CSV and
// finds its columns.
TEST_F(Fixture, ImportNewCreatesADocumentTheProgramReads) {
    WriteText(csv, kBitwardenExport);
    CliResult result =
        RunCofferlyCli({"import", path, "--new", "--protection", "classic", csv}, {"fresh pass"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    // The program's own reader over the file, and the program's own bytes
    // for the same records.
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // Comparing whole files works because the same records and password give the same bytes. The
    // expected notes also fix what is dropped: `type` and `reprompt` have values in both rows but
    // leave no line, and the empty folder and favorite of the second row leave none either.
    EXPECT_EQ(bytes, CurrentDocument("fresh pass",
                                     {{"Fotos", "me@example.com", "P\u00E4ss",
                                       "https://photos.example", "folder: Social\r\nfavorite: 1"},
                                      {"Shop", "buyer", "s h o p", "https://shop.example",
                                       "gift card: 12\u20AC"}}));
    DocumentHeader header;
    // Copied out, as the byte vector promises no alignment for a header.
    memcpy(&header, bytes.data(), sizeof header);
    ASSERT_EQ(CheckHeader(header, PasswordDigest("fresh pass")), HeaderCheck::Ok);
    // A separate copy of what follows the header, since DecodeRecordArea is given a pointer it may
    // write through. `records` has room for exactly the two imported accounts.
    std::vector<unsigned char> area(bytes.begin() + sizeof header, bytes.end());
    AccountRecord records[2];
    DecodeRecordArea(header, area.data(), TextCodec{}, records);
    // The euro sign is one byte in code page 1252 and three in UTF-8, so this passes only if the
    // text is converted back.
    EXPECT_STREQ(records[1].comments, "gift card: 12\u20AC");

    // --new does not write over a document that is there, even with its right password.
    EXPECT_EQ(RunCofferlyCli({"import", path, "--new", csv}, {"fresh pass"}).code, kExitExists);
}

// The values are those most easily lost on the way: a comma and a quote, a line break, a leading
// space, the undefined code page bytes 81 and 9D, and a lone tab. The tab leaves with an
// apostrophe before it and must come back without.
TEST_F(Fixture, ExportImportExportGivesTheSameText) {
    WriteBytes(path, CurrentDocument("pass", {{"Bank", "jdoe", "p,\"w", "https://b", "a\r\nb"},
                                              {" lead", "\u0081\u009D", "\u00FF", "", "\t"}}));
    const std::string first = Export(path, "pass");
    WriteText(csv, first);
    const std::string copy = folder.Path("copy.cfy");
    // The copy has another password, so only the exported texts can be equal, not the files.
    ASSERT_EQ(RunCofferlyCli({"import", copy, "--new", csv}, {"other"}).code, kExitOk);
    EXPECT_EQ(Export(copy, "other"), first);
}

// The cases share one document that is not rewritten between them, so a change made by one of them
// would also show in those after it.
TEST_F(Fixture, RefusalsListWhatDoesNotFitAndChangeNothing) {
    WriteBytes(path, CurrentDocument("pass", {{"Bank", "", "", "", ""}}));
    const std::vector<unsigned char> before = ReadBytes(path);
    struct Case {
        std::string csv;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"name,password\nok," + std::string(48, 'p') + "\n",
         {},
         "  line 2, Password: 48 characters, the field holds 47 (a password is never cut)\n"},
        {"name,notes\nok,\u4E2D\n",
         {"--cut"},
         "  line 2, Comments: U+4E2D is not a character of code page 1252\n"},
        {"name,notes\n\"open,x\n", {}, "in.csv: line 2: a quoted field is not closed"},
        {"site,secret\nx,y\n", {}, "no column for the account name"},
        {"", {}, "no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        WriteText(csv, c.csv);
        std::vector<std::string> args = {"import", path, csv};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliResult result = RunCofferlyCli(args, {"pass"});
        EXPECT_EQ(result.code, kExitImportRefused);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing imported"), std::string::npos) << result.err;
        // Compared after each case, so the exit code and the message alone are not enough.
        EXPECT_EQ(ReadBytes(path), before);
    }
    // A CSV file that is missing has its own exit code, apart from one that is refused.
    EXPECT_EQ(RunCofferlyCli({"import", path, folder.Path("none.csv")}, {"pass"}).code,
              kExitNotFound);
    // `csv` still holds the last case's empty text, which is refused under the right password.
    // That the wrong password is reported instead shows that it is checked first.
    EXPECT_EQ(RunCofferlyCli({"import", path, csv}, {"wrong"}).code, kExitWrongPassword);
    EXPECT_EQ(ReadBytes(path), before);
}

// 1022 accounts leave two places. Of the 301 rows acct1 and acct2 take them, and the other 299 are
// refused.
TEST_F(Fixture, The1025thAccountIsRefusedOrLeftOutWithSkipRefused) {
    std::vector<Account> many(1022, Account{"x", "", "", "", ""});
    WriteBytes(path, CurrentDocument("pass", many));
    const std::vector<unsigned char> before = ReadBytes(path);
    std::string text = "name,password\n";
    for (int i = 1; i <= 300; ++i)
        text += "acct" + std::to_string(i) + ",pw\n";
    text += "\"\x1B]0;owned\x07\x1B[2J\",pw\n"; // a name that would drive the terminal
    WriteText(csv, text);

    CliResult refused = RunCofferlyCli({"import", path, csv}, {"pass"});
    EXPECT_EQ(refused.code, kExitImportRefused);
    EXPECT_NE(refused.err.find("in.csv: 299 rows refused; nothing imported (--skip-refused "
                               "imports the others):\n"
                               "  line 4, \"acct3\": the document is full (1024 accounts)\n"),
              std::string::npos)
        << refused.err;
    // The listing names 100 refusals, acct3 to acct102, and only counts the other 199.
    EXPECT_NE(refused.err.find("\"acct102\""), std::string::npos);
    EXPECT_EQ(refused.err.find("\"acct103\""), std::string::npos); // only counted
    EXPECT_NE(refused.err.find("\n  and 199 more\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), before);

    // The hostile name is the last refusal; with no limit on the listing it
    // would be quoted, so check the filter directly on a short file.
    WriteText(csv, "name,password\n" + std::string(1, '"') + "\x1B]0;owned\x07\x1B[2J\",pw\n");
    // With no place left the file's single row is refused and so stands first in the listing,
    // where its name is printed.
    std::vector<Account> full(1024, Account{"x", "", "", "", ""});
    WriteBytes(path, CurrentDocument("pass", full));
    CliResult hostile = RunCofferlyCli({"import", path, csv}, {"pass"});
    // Each of the three control characters, ESC, BEL and ESC, is printed as one question mark; the
    // printable rest stays.
    EXPECT_NE(hostile.err.find("line 2, \"?]0;owned??[2J\": the document is full"),
              std::string::npos)
        << hostile.err;
    EXPECT_EQ(hostile.err.find('\x1B'), std::string::npos);

    // Brings back the document with two free places and the long file, both overwritten just
    // above.
    WriteBytes(path, before);
    WriteText(csv, text);
    CliResult skipped = RunCofferlyCli({"import", path, csv, "--skip-refused"}, {"pass"});
    ASSERT_EQ(skipped.code, kExitOk) << skipped.err;
    EXPECT_NE(skipped.err.find("299 rows refused and left out:"), std::string::npos);
    // 301 rows pass the mark of 256 once, so the progress line shows up.
    EXPECT_NE(skipped.err.find("import: 256 rows checked"), std::string::npos); // progress
    EXPECT_NE(skipped.out.find(path + ": 2 accounts imported, 299 rows refused, 1024 in all\n"),
              std::string::npos)
        << skipped.out;
    // A header of 256 bytes and 1024 records of 1024 bytes each: the file is full but not longer.
    EXPECT_EQ(ReadBytes(path).size(), 256u + 1024 * 1024);
}

// The option decides against what a heading suggests: `Site` becomes the account name and the web
// site stays empty. `Remark` is not named in the option and is kept in the notes under its own
// heading.
TEST_F(Fixture, ColumnsNameTheFieldsOfAnUnknownLayout) {
    WriteBytes(path, CurrentDocument("pass", {}));
    WriteText(csv, "Site,Who,Secret,Remark\nForum,nick,pw,hello\n");
    CliResult result = RunCofferlyCli(
        {"import", path, csv, "--columns", "AccountName=Site,LoginName=Who,Password=Secret"},
        {"pass"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    EXPECT_EQ(Export(path, "pass"),
              std::string(kGuardedHeader) + "Forum,nick,pw,,Remark: hello,\r\n");
}

// The guard puts one apostrophe before a text that starts with = + - @, a tab or a CR, so that a
// spreadsheet does not take it for a formula. The texts chosen include some that already start
// with an apostrophe, where taking it off again could go wrong.
TEST_F(Fixture, OnlyOurGuardedExportHasItsApostrophesTakenOff) {
    WriteBytes(path, CurrentDocument("pass", {{"=HYPERLINK(\"http://x\",\"y\")", "-me", "+1",
                                               "@SUM(A1)", "'=kept apostrophe"},
                                              {"'plain", "\t=tab", "'", "a=b", "\r-"}}));
    CliResult raw = RunCofferlyCli({"export", path, "--format", "csv", "--raw"}, {"pass"});
    ASSERT_EQ(raw.code, kExitOk) << raw.err;
    // Raw output shows the stored texts with CSV quoting only: a quote, a comma or a CR brings
    // quotes around the field, a tab does not.
    EXPECT_EQ(raw.out, "AccountName,LoginName,Password,WebSite,Comments\r\n"
                       "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",-me,+1,@SUM(A1),'=kept "
                       "apostrophe\r\n"
                       "'plain,\t=tab,',a=b,\"\r-\"\r\n");
    const std::string guarded = Export(path, "pass");
    // `'=kept apostrophe` gets a second apostrophe, because otherwise the import could not tell
    // its own from an added one. `'plain` and the lone apostrophe are left alone, as no listed
    // character follows, and so is `a=b`, where the sign is not at the start.
    EXPECT_EQ(guarded, std::string(kGuardedHeader) +
                           "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",'-me,'+1,'@SUM(A1),''=kept "
                           "apostrophe,\r\n"
                           "'plain,'\t=tab,',a=b,\"'\r-\",\r\n");
    WriteText(csv, guarded);
    const std::string copy = folder.Path("copy.cfy");
    ASSERT_EQ(RunCofferlyCli({"import", copy, "--new", csv}, {"other"}).code, kExitOk);
    // Compared raw, so an apostrophe left over or one too many taken off would show.
    EXPECT_EQ(RunCofferlyCli({"export", copy, "--format", "csv", "--raw"}, {"other"}).out, raw.out);

    // Another keeper's file, or ours written --raw, keeps every apostrophe.
    for (const std::string& text :
         {std::string("name,password\n'=x,'-y\n"),
          std::string("AccountName,LoginName,Password,WebSite,Comments\r\n'=x,,'-y,,\r\n")}) {
        // Neither header has the sixth column that marks a guarded export, and so the import has
        // no reason to take anything off. Both texts end up as the same account.
        SCOPED_TRACE(text);
        const std::string other = folder.Path("other.cfy");
        // The second round uses the same name, and --new refuses a document that exists.
        std::remove(other.c_str());
        WriteText(csv, text);
        ASSERT_EQ(RunCofferlyCli({"import", other, "--new", csv}, {"other"}).code, kExitOk);
        EXPECT_EQ(RunCofferlyCli({"export", other, "--format", "csv", "--raw"}, {"other"}).out,
                  "AccountName,LoginName,Password,WebSite,Comments\r\n'=x,,'-y,,\r\n");
    }
}
