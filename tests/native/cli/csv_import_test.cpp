/*
 * Runs CSV text through the import pipeline stage by stage: the reader turns text into rows that
 * know their lines, the header row is mapped to account fields, and the planner turns the
 * remaining rows into account records. The helpers below chain these stages, so a later test
 * depends on the earlier ones working. The planner's result is checked through its accounts, its
 * per-column uses and the exact wording of its refused and changed lists, so rewording a message
 * breaks tests here. Existing accounts are handed in as a plain array with a count, and null with
 * 0 stands for an empty document.
 */
#include "cli/account_import.h"
#include "cli/csv_reader.h"
#include "cli/text_export.h"
#include "support/stack_leftovers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Zeroing the whole record leaves its other texts empty, which the duplicate tests rely on when
// they compare login name and web site. The copy has no bound, so the name must fit the field
// together with its terminating zero.
AccountRecord MakeNamed(const char* name) {
    AccountRecord record;
    memset(&record, 0, sizeof record);
    strcpy(record.accountName, name);
    return record;
}

// Uses EXPECT rather than ASSERT because a function that returns a value cannot use ASSERT; after
// a failed read the test goes on with whatever rows were delivered. Callers pass temporary strings
// and use the rows afterwards, so the cells must own their text.
std::vector<CsvRow> Rows(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvFailure failure = ReadCsv(text, rows);
    EXPECT_FALSE(failure.failed) << failure.line << ": " << failure.message;
    return rows;
}

// Sink for CsvStream. The cast is unchecked, so the context given to the stream must be a pointer
// to a vector of CsvRow, and that vector must outlive the stream's last call. The row is moved
// out, which leaves nothing useful in the stream's copy.
bool KeepAll(CsvRow& row, void* context) {
    static_cast<std::vector<CsvRow>*>(context)->push_back(std::move(row));
    return true;
}

// The planner's rules for a classic document of code page 1252, whose
// limits and refusals most of these cases are about.
ImportRules Classic() {
    // Sets just the kind of document and its codec. The other rules keep their defaults, and tests
    // depend on them: notes are not cut, unmappable characters are not replaced and duplicates are
    // skipped.
    ImportRules rules;
    rules.fields = {DocumentKind::Classic, TextCodec{}};
    return rules;
}

// Reads the whole text but maps its first row alone, so a caller may pass either a bare header or
// a complete file. The text must hold at least one row, since front() of an empty vector is
// undefined. A failed mapping is reported and still returned.
ColumnMapping Map(const std::string& csv, std::string_view overrides = {}) {
    std::vector<CsvRow> rows = Rows(csv);
    ColumnMapping mapping;
    std::string error;
    EXPECT_TRUE(MapColumns(rows.front(), overrides, mapping, error)) << error;
    return mapping;
}

// Header lines as the two programs write them.
constexpr const char* kKeePassXc = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\","
                                   "\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\",\"Created\"\n";
constexpr const char* kBitwarden = "folder,favorite,type,name,notes,fields,reprompt,login_uri,"
                                   "login_username,login_password,login_totp\n";

} // namespace

TEST(CsvReader, CellsKnowTheLineTheyStartOn) {
    std::vector<CsvRow> rows = Rows("\xEF\xBB\xBF"
                                    "a,b\r\n\r\n x ,\"multi\r\nline\",\"q\"\"uote\"\n\nlast,\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells[0].text, "a"); // the byte-order mark is gone
    EXPECT_EQ(rows[1].line, 3u);
    ASSERT_EQ(rows[1].cells.size(), 3u);
    EXPECT_EQ(rows[1].cells[0].text, " x "); // spaces belong to the field
    EXPECT_EQ(rows[1].cells[1].text, "multi\r\nline");
    EXPECT_EQ(rows[1].cells[2].text, "q\"uote");
    EXPECT_EQ(rows[1].cells[2].line, 4u);
    EXPECT_EQ(rows[2].line, 6u);
    // The comma before the line end opens one more cell, so the row has two cells and the second
    // is empty.
    ASSERT_EQ(rows[2].cells.size(), 2u);
    EXPECT_EQ(rows[2].cells[1].text, "");
}

TEST(CsvReader, RefusesBrokenQuotingWithItsLine) {
    struct Case {
        const char* text;
        unsigned line;
    } cases[] = {
        {"a,b\nx,\"open\n", 2}, // never closed
        {"a,b\nx,\"y\"z\n", 2}, // text after the closing quote
        {"a,b\nc,d\nx,un\"quoted\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CsvRow> rows;
        CsvFailure failure = ReadCsv(c.text, rows);
        EXPECT_TRUE(failure.failed);
        EXPECT_EQ(failure.line, c.line);
    }
}

TEST(CsvReader, ABareCarriageReturnStartsARowOnItsLine) {
    std::vector<CsvRow> rows = Rows("a,b\nx,y\rz,w\r\n\"q\r\",1\rlast,2\n");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].line, 2u);
    EXPECT_EQ(rows[2].line, 2u);
    EXPECT_EQ(rows[2].cells[0].text, "z");
    EXPECT_EQ(rows[2].cells[0].line, 2u);
    EXPECT_EQ(rows[3].cells[0].text, "q\r"); // inside quotes it belongs to the field
    EXPECT_EQ(rows[4].line, 3u);
}

TEST(CsvReader, AFieldTooLongForAnyDocumentIsRefusedAtItsLine) {
    const std::string longest(kLongestCsvField, 'x');
    const std::string message =
        "a field longer than 65536 bytes (no field of a document holds more than a few thousand)";
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"the longest", "a,b\nc,d\n" + longest + ",\"" + longest + "\"\n", false},
        {"unquoted", "a,b\nc,d\n" + longest + "x,d\n", true},
        {"quoted, on two lines", "a,b\nc,d\ne,\"f\n" + longest + "\"\n", true},
        {"never closed", "a,b\nc,d\ne,\"" + std::string(8 << 20, 'y'), true},
        {"the last field of the file", "a,b\nc,d\ne," + longest + "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each text is fed once whole and once in pieces of 1000 bytes. In the second pass a long
        // field spans some 66 pieces, so the limit holds only if the length is counted across Feed
        // calls. The line number must come out the same both ways.
        for (size_t piece : {c.text.size(), size_t(1000)}) {
            std::vector<CsvRow> rows;
            CsvStream stream(KeepAll, &rows);
            bool read = true;
            for (size_t at = 0; read && at < c.text.size(); at += piece)
                read = stream.Feed(std::string_view(c.text).substr(at, piece));
            // Finish is called only when all pieces were accepted; a refusal during Feed ends the
            // reading, and the stream is then asked for its failure.
            read = read && stream.Finish();
            EXPECT_EQ(read, !c.refused);
            if (!c.refused)
                continue;
            EXPECT_EQ(stream.Failure().message, message);
            EXPECT_EQ(stream.Failure().line, 3u);
            EXPECT_EQ(rows.size(), 2u); // the row of the long field never reaches the sink
        }
    }
}

TEST(CsvReader, OnlyTheFirstPieceLosesAByteOrderMark) {
    std::vector<CsvRow> rows;
    CsvStream stream(KeepAll, &rows);
    ASSERT_TRUE(stream.Feed("\xEF\xBB\xBFname\n"));
    // This mark opens a piece but not the text, so its three bytes are data. Stripping it at each
    // Feed would lose bytes whenever a piece happened to begin with them.
    ASSERT_TRUE(stream.Feed("\xEF\xBB\xBFx\n"));
    ASSERT_TRUE(stream.Finish());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0].cells[0].text), "name");
    EXPECT_EQ(std::string(rows[1].cells[0].text), "\xEF\xBB\xBFx");
}

TEST(ColumnMapping, KnowsTheExportsOfOtherPasswordKeepers) {
    struct Case {
        std::string header;
        // Column numbers count from 0 and are listed in field order: account name, login name,
        // password, web site, comments. In the second header "name" is column 3, "login_username"
        // 8, "login_password" 9, "login_uri" 7 and "notes" 4. A field without a column gets -1.
        std::vector<int> expected;
    } cases[] = {
        {kKeePassXc, {1, 2, 3, 4, 5}},
        {kBitwarden, {3, 8, 9, 7, 4}},
        {"\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"\n", {0, 1, 2, 3, 4}},
        {"AccountName,LoginName,Password,WebSite,Comments\n", {0, 1, 2, 3, 4}},
        {"name,url,username,password,note\n", {0, 2, 3, 1, 4}},
        {"url,username,password,totp,extra,name,grouping,fav\n", {5, 1, 2, 0, 4}},
        // Two columns for one field: the first wins.
        {"title,username,name,user,notes,extra\n", {0, 1, -1, -1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ColumnMapping mapping = Map(c.header);
        for (size_t f = 0; f < kAccountFieldCount; ++f)
            EXPECT_EQ(mapping.column[f], c.expected[f]) << FieldName(AccountField(f));
    }
}

TEST(ColumnMapping, ColumnsOptionOverridesAndExplainsItsMistakes) {
    // Entries are separated by commas. Field names and titles match regardless of case, the spaces
    // around " TOTP " are dropped, and an empty title takes the column away from its field, giving
    // -1. LoginName is not mentioned and keeps column 2, which was found from the header.
    ColumnMapping mapping = Map(kKeePassXc, "AccountName=group,comments=,Web Site= TOTP ");
    EXPECT_EQ(mapping.column[0], 0);
    EXPECT_EQ(mapping.column[1], 2);
    EXPECT_EQ(mapping.column[3], 6);
    EXPECT_EQ(mapping.column[4], -1);

    // None of these titles is known by itself, so without overrides there is no source for the
    // account name and the mapping fails. "Kite" and "Site" differ in their first letter alone, so
    // a comparison that skipped it would pick column 0 instead of 1.
    std::vector<CsvRow> rows = Rows("Kite,Site,Secret\n");
    std::string error;
    EXPECT_FALSE(MapColumns(rows[0], "", mapping, error));
    EXPECT_NE(error.find("no column for the account name"), std::string::npos);
    // The title is matched whole, its first letter included.
    EXPECT_TRUE(MapColumns(rows[0], "AccountName=Site,Password=Secret", mapping, error));
    EXPECT_EQ(mapping.column[0], 1);
    EXPECT_EQ(mapping.column[2], 2);
    EXPECT_FALSE(MapColumns(rows[0], "AccountName=Nowhere", mapping, error));
    EXPECT_NE(error.find("no column \"Nowhere\""), std::string::npos);
    // Nor a longer title, nor one of its length that starts alike.
    for (const char* title : {"AccountName=Sites", "AccountName=Sour"})
        EXPECT_FALSE(MapColumns(rows[0], title, mapping, error)) << title;
    // An unknown field name gets the same message as an entry of the wrong form.
    EXPECT_FALSE(MapColumns(rows[0], "Colour=Site", mapping, error));
    EXPECT_NE(error.find("not FIELD=HEADER"), std::string::npos);
}

TEST(ColumnMapping, FindsTheGroupTheNoiseAndOurOwnGuardedExport) {
    // The mark is the title of an extra sixth column. It counts only after the five exact field
    // titles: "Name" or "Notes" in their place still map to fields, but formulaGuard stays false.
    // The header with "guid" has no name column and still maps, because a web site can supply the
    // name through its host.
    const std::string mark = std::string(",") + kGuardedCsvMark + "\n";
    struct Case {
        std::string header;
        int group;
        std::vector<int> noise;
        bool guarded;
    } cases[] = {
        {"folder,name,grouping\n", 0, {}, false}, // the first group column wins
        {"name,url,grouping\n", 2, {}, false},
        {"guid,url,username,password,httpRealm,formActionOrigin\n", -1, {0}, false},
        {"AccountName,LoginName,Password,WebSite,Comments" + mark, -1, {}, true},
        {"Name,LoginName,Password,WebSite,Comments" + mark, -1, {}, false},
        {"AccountName,LoginName,Password,WebSite,Notes" + mark, -1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ColumnMapping mapping = Map(c.header);
        EXPECT_EQ(mapping.group, c.group);
        EXPECT_EQ(mapping.noise, c.noise);
        EXPECT_EQ(mapping.formulaGuard, c.guarded);
    }
}

TEST(ImportPlan, ChecksTheTextsAndFillsTheFields) {
    std::vector<CsvRow> rows =
        Rows(std::string(kKeePassXc) + "\"Root\",\"Caf\u00E9\",\"me\",\"\u20ACuro\",\"https://"
                                       "x\",\"a\nb\",\"\",\"0\",\"\",\"\"\n");
    // The header row is passed along with the data rows and yields no account, so one data row
    // gives one account.
    ImportPlan plan = PlanImport(rows, Map(kKeePassXc), Classic(), nullptr, 0);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_EQ(plan.refused.Count(), 0u);
    // The plan keeps its texts in UTF-8 even for a document of code page 1252. The code page
    // decides which characters are accepted, not how the plan stores them.
    EXPECT_STREQ(plan.accounts[0].accountName, "Caf\u00E9");
    EXPECT_STREQ(plan.accounts[0].loginName, "me");
    EXPECT_STREQ(plan.accounts[0].password, "\u20ACuro");
    EXPECT_STREQ(plan.accounts[0].webSite, "https://x");
    // The columns without a field follow the notes, labelled; empty ones
    // are left out of them.
    EXPECT_STREQ(plan.accounts[0].comments, "a\nb\r\nGroup: Root\r\nIcon: 0");
    // A field's column left out with --columns stays out of the notes, and
    // only that one.
    plan = PlanImport(rows, Map(kKeePassXc, "Comments="), Classic(), nullptr, 0);
    // The column of the left-out field is dropped, not treated as one more column without a field.
    // The notes therefore start with "Group: Root" and have no line break in front of it.
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_STREQ(plan.accounts[0].comments, "Group: Root\r\nIcon: 0");
}

TEST(ImportPlan, ListsEveryProblemOfEveryRowWithLineAndField) {
    std::vector<CsvRow> rows = Rows(std::string(kBitwarden) +
                                    ",,login,ok,,,,,,,\n"
                                    ",,login,Chinese,\u4E2D,,,,,,\n"
                                    ",,login,,notes only,,,,,,\n"
                                    ",,login,short row\n"
                                    ",,login,bad,,,,,\xFF,,\n"
                                    "\u2603,,login,\u4E2D,,,,,," +
                                    std::string(48, 'p') + ",\n" + ",,login,\xFF,,,,,,,\n");
    ImportPlan plan = PlanImport(rows, Map(kBitwarden), Classic(), nullptr, 0);
    EXPECT_EQ(plan.accounts.size(), 1u);
    EXPECT_EQ(plan.refusedRows, 6u);
    EXPECT_EQ(plan.refused.lines,
              (std::vector<std::string>{
                  "line 3, Comments: U+4E2D is not a character of code page 1252",
                  "line 4: no account name", "line 5: 4 fields, the header has 11",
                  "line 6, LoginName: not valid UTF-8 (byte 1)",
                  "line 7, AccountName: U+4E2D is not a character of code page 1252",
                  "line 7, Password: 48 characters, the field holds 47 (a password is never cut)",
                  "line 7, \"folder\": U+2603 is not a character of code page 1252",
                  "line 8, AccountName: not valid UTF-8 (byte 1)", // and nothing more of it
              }));

    ImportRules replacing = Classic();
    replacing.replaceUnmappable = true;
    plan = PlanImport(rows, Map(kBitwarden), replacing, nullptr, 0);
    EXPECT_EQ(plan.accounts.size(), 2u);
    EXPECT_STREQ(plan.accounts[1].comments, "?"); // Bitwarden's type is left out
    EXPECT_EQ(plan.changed.lines,
              std::vector<std::string>{"line 3, Comments: 1 character outside code page 1252 "
                                       "(U+4E2D) stored as ?"});
}

TEST(ImportPlan, OnlyTheNotesAreCutAndTheSurplusIsRefused) {
    const std::string header = "name,password,notes,totp\n";
    std::string csv = header + std::string(48, 'N') + "," + std::string(47, 'p') + ",x,\n" +
                      "long notes,x," + std::string(740, 'c') + ",otpauth://totp/x\n" +
                      "second,x,y,\nthird,x,y,\n";
    std::vector<CsvRow> rows = Rows(csv);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        ImportRules rules = Classic();
        rules.cut = cut;
        std::vector<AccountRecord> existing(kMaxRecords - 2, MakeNamed("x"));
        ImportPlan plan = PlanImport(rows, Map(header), rules, existing.data(), kMaxRecords - 2);
        // Must stop the test when it fails, because entries 0 and 1 are read below.
        ASSERT_GE(plan.refused.lines.size(), 2u);
        EXPECT_EQ(plan.refused.lines[0], "line 2, AccountName: 48 characters, the field holds 47 "
                                         "(never cut)");
        if (!cut) {
            EXPECT_EQ(plan.refused.lines[1], "line 3, Comments: 764 characters with totp kept in "
                                             "them, the field holds 751 (--cut cuts the notes)");
            EXPECT_EQ(plan.refused.lines.size(), 2u);
            EXPECT_EQ(plan.accounts.size(), 2u); // second and third fill the room
            continue;
        }
        EXPECT_EQ(plan.changed.lines,
                  std::vector<std::string>{"line 3, Comments: 764 characters cut to 751; lost: "
                                           "the end of \"totp\""});
        ASSERT_EQ(plan.accounts.size(), 2u);
        // After the 740 characters, the line break and the label take 8, up to 748, which leaves 3
        // of the 751 for the value: "otp".
        EXPECT_EQ(std::string(plan.accounts[0].comments), std::string(740, 'c') + "\r\ntotp: otp");
        // Compares the first 39 characters, up to and including the opening parenthesis, so the
        // text inside the parentheses may change without breaking the test.
        EXPECT_EQ(plan.refused.lines[1].substr(0, 39), "line 5, \"third\": the document is full (");
    }
}

TEST(ImportPlan, TheNotesTakeTheOtherColumnsAndSayWhatACutLoses) {
    const std::string header = "notes,name,t,\n"; // the notes first, a column without a title
    // The length is chosen so that single characters decide the wording. With 748 the limit leaves
    // room for the line break and the "t" of the label, so "the end of" t is lost. With 749 the
    // line break alone fits and "all of" t is lost, though the break stays in the notes. With 751
    // nothing is added.
    const std::string c748(748, 'c');
    struct Case {
        std::string notes, t, untitled;
        bool cut;
        std::string overrides;
        std::string comments; // empty: refused
        std::string said;     // the one change or refusal listed
    } cases[] = {
        {"n", "x", "u", false, "", "n\r\nt: x\r\ncolumn 4: u", ""},
        {c748, "x", "", true, "", (c748 + "\r\nt: x").substr(0, 751),
         "line 2, Comments: 754 characters cut to 751; lost: the end of \"t\""},
        {c748 + "c", "x", "", true, "", c748 + "c\r\n",
         "line 2, Comments: 755 characters cut to 751; lost: all of \"t\""},
        {c748 + "ccc", "x", "", true, "", c748 + "ccc",
         "line 2, Comments: 757 characters cut to 751; lost: all of \"t\""},
        {c748 + "ccc", "x", "", false, "", "",
         "line 2, Comments: 757 characters with t kept in them, the field holds 751 (--cut cuts "
         "the notes)"},
        {"", std::string(760, 'x'), "", false, "Comments=", "",
         "line 2, Comments: 763 characters with t kept in them, the field holds 751 (--cut cuts "
         "the notes)"},
        {c748 + "cccc", "\u4E2D", "", false, "", "", // too long too, but that is not said
         "line 2, \"t\": U+4E2D is not a character of code page 1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The name "N" is fixed and always valid, so what is listed for a row comes from the notes
        // or from the columns that join them. In the "Comments=" case the notes start with "t: "
        // and no line break, hence 3 + 760 = 763.
        std::vector<CsvRow> rows = Rows(header + c.notes + ",N," + c.t + "," + c.untitled + "\n");
        ImportRules rules = Classic();
        rules.cut = c.cut;
        ImportPlan plan = PlanImport(rows, Map(header, c.overrides), rules, nullptr, 0);
        if (c.comments.empty()) {
            EXPECT_EQ(plan.accounts.size(), 0u);
            // Compares the whole list, so a row refused for a bad character must not be listed a
            // second time for its length.
            EXPECT_EQ(plan.refused.lines, std::vector<std::string>{c.said});
            continue;
        }
        ASSERT_EQ(plan.accounts.size(), 1u);
        EXPECT_EQ(std::string(plan.accounts[0].comments), c.comments);
        EXPECT_EQ(plan.changed.lines,
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    }
    // A left-out field's column stays out of the notes, also the first one.
    const std::string login = "username,name,\nme,N,e\n";
    ImportPlan plan = PlanImport(Rows(login), Map(login, "LoginName="), Classic(), nullptr, 0);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_STREQ(plan.accounts[0].comments, "column 3: e");
    ASSERT_EQ(plan.columns.size(), 3u);
    // A column switched off by an override has its own use, distinct from a column that holds a
    // field and from one that goes to the notes.
    EXPECT_EQ(plan.columns[0].use, ColumnUse::LeftOut);
    EXPECT_EQ(plan.columns[1].use, ColumnUse::Field);
    EXPECT_EQ(plan.columns[2].use, ColumnUse::Notes);
}

TEST(ImportPlan, AHostileFileStopsBeingReadAndListed) {
    std::string csv = "name,notes\n";
    for (int i = 0; i < 5000; ++i)
        csv += ",\x1B[31m\n";
    std::vector<CsvRow> rows = Rows(csv);
    ImportPlan plan = PlanImport(rows, Map("name,notes\n"), Classic(), nullptr, 0);
    EXPECT_EQ(plan.rowsRead, kMostRefusedRows);
    EXPECT_EQ(plan.refused.lines.size(), kMostListed + 1);
    EXPECT_EQ(plan.refused.unlisted, kMostRefusedRows - kMostListed);
    EXPECT_EQ(plan.refused.lines.back(), "line 1026 on: not read, after 1024 refused rows");
    EXPECT_EQ(plan.stoppedAt, 1026u);

    // Rows that are all taken (here skipped as duplicates) stop after as
    // many as an export of a full document, each twice, could have.
    csv = "name\n";
    for (size_t i = 0; i < 2 * kMaxRecords + kMostRefusedRows + 5; ++i)
        csv += "a\n";
    const AccountRecord existing = MakeNamed("a");
    plan = PlanImport(Rows(csv), Map("name\n"), Classic(), &existing, 1);
    EXPECT_EQ(plan.rowsRead, 2 * kMaxRecords + kMostRefusedRows);
    EXPECT_EQ(plan.refused.lines,
              std::vector<std::string>{"line 3074 on: not read, after 3072 rows"});
    EXPECT_EQ(plan.stoppedAt, 3074u);
}

TEST(ImportPlan, DuplicatesAreSkippedKeptOrReplaced) {
    const std::string header = "name,username,url,password\n";
    // The first row equals the existing account in name, login name and web site but brings
    // another password, and it still counts as a duplicate. The second row differs in its login
    // name, so it is new under all three rules.
    std::vector<CsvRow> rows = Rows(header + "Bank,jdoe,https://b,new\nBank,other,https://b,pw\n");
    AccountRecord existing = MakeNamed("Bank");
    strcpy(existing.loginName, "jdoe");
    strcpy(existing.webSite, "https://b");
    for (Duplicates rule : {Duplicates::Skip, Duplicates::Keep, Duplicates::Replace}) {
        ImportRules rules = Classic();
        rules.duplicates = rule;
        ImportPlan plan = PlanImport(rows, Map(header), rules, &existing, 1);
        EXPECT_EQ(plan.duplicates, 1u);
        EXPECT_EQ(plan.accounts.size(), rule == Duplicates::Skip ? 1u : 2u);
        // Keep appends both rows. Skip drops the duplicate, and Replace puts it over an existing
        // account, so each of these appends one.
        EXPECT_EQ(plan.Appended(), rule == Duplicates::Keep ? 2u : 1u);
        if (rule == Duplicates::Replace) {
            // Runs parallel to the accounts: the first overwrites existing account 0, and -1 marks
            // the second as appended.
            EXPECT_EQ(plan.replaces, (std::vector<int>{0, -1}));
        }
    }
}

TEST(ImportPlan, FirefoxNamesTheAccountByTheSitesHost) {
    const std::string header =
        "\"url\",\"username\",\"password\",\"httpRealm\",\"formActionOrigin\","
        "\"guid\",\"timeCreated\",\"timeLastUsed\",\"timePasswordChanged\"\n";
    std::vector<CsvRow> rows = Rows(
        header + "\"https://me@www.example.com:8443/a?b\",\"u\",\"p\",\"r\",\"\",\"{g}\",\"1\","
                 "\"2\",\"3\"\n");
    ImportPlan plan = PlanImport(rows, Map(header), Classic(), nullptr, 0);
    ASSERT_EQ(plan.accounts.size(), 1u);
    // There is no name column here, so the name comes from the address. The scheme, the user part
    // "me@", the port 8443, the path and the query are all dropped.
    EXPECT_STREQ(plan.accounts[0].accountName, "www.example.com");
    EXPECT_STREQ(plan.accounts[0].comments, "httpRealm: r"); // its guid and times are noise
    ASSERT_EQ(plan.columns.size(), 9u);
    EXPECT_EQ(plan.columns[3].use, ColumnUse::Notes);
    EXPECT_EQ(plan.columns[4].use, ColumnUse::Empty);
    EXPECT_EQ(plan.columns[5].use, ColumnUse::Noise);
    EXPECT_EQ(plan.columns[8].use, ColumnUse::Noise);
    EXPECT_EQ(plan.columns[0].use, ColumnUse::Field);
    // The host fills the name only when the name can hold it.
    for (size_t length : {47, 48}) {
        SCOPED_TRACE(length);
        // 47 characters is the most an account name holds. A host of 48 is refused instead of
        // shortened, as a name from a name column would be.
        const std::string host(length, 'h');
        plan = PlanImport(Rows(header + "\"https://" + host + "/\",\"u\",\"p\",,,,,,\n"),
                          Map(header), Classic(), nullptr, 0);
        EXPECT_EQ(plan.accounts.size(), length == 47 ? 1u : 0u);
        if (length == 47) {
            EXPECT_EQ(std::string(plan.accounts[0].accountName), host);
        } else {
            ASSERT_FALSE(plan.refused.lines.empty());
            EXPECT_EQ(plan.refused.lines[0], "line 2, AccountName: the web site's host has 48 "
                                             "characters, the field holds 47 (never cut)");
        }
    }
    EXPECT_EQ(SiteHost("example.org"), "example.org");
    // The colons inside the brackets belong to the address; the one after the closing bracket
    // starts the port. The brackets stay part of the host.
    EXPECT_EQ(SiteHost("http://[::1]:80/"), "[::1]");
    // The origin keeps the scheme and the host but neither the user part nor the port. Where the
    // address has no scheme, none is added.
    EXPECT_EQ(SiteOrigin("https://me@www.example.com:8080/x"), "https://www.example.com");
    EXPECT_EQ(SiteOrigin("example.org/a"), "example.org");
}

// What each keeper's own columns, a name left empty, a name two groups
// share and a web site too long for its field become.
TEST(ImportPlan, EachKeepersLayoutBecomesAccounts) {
    const std::string chrome = "name,url,username,password,note\n";
    const std::string longPath = "https://www.example.com/" + std::string(120, 'p');
    // A name shared by two groups is prefixed with the last part of the group's path, so
    // "Root/Work" gives "Work: Email" while the notes keep the full path. A group of 45 characters
    // would make 45 + 7 = 52, more than the 47 a name holds, so that name stays and the changed
    // list says so.
    struct Case {
        const char* what;
        std::string csv;
        bool keepTimes;
        std::vector<std::string> names, comments;
        std::vector<std::string> changed;
        std::vector<ColumnUse> uses; // of the first columns; empty: not looked at
    } cases[] = {
        {"KeePassXC's times are noise",
         std::string(kKeePassXc) + "Root,Mail,me,pw,,,,0,2024-01-02,2023-05-06\n",
         false,
         {"Mail"},
         {"Group: Root\r\nIcon: 0"},
         {},
         {ColumnUse::Notes, ColumnUse::Field, ColumnUse::Field, ColumnUse::Field, ColumnUse::Field,
          ColumnUse::Field, ColumnUse::Empty, ColumnUse::Notes, ColumnUse::Noise,
          ColumnUse::Noise}},
        {"--keep-times keeps them",
         std::string(kKeePassXc) + "Root,Mail,me,pw,,,,0,2024-01-02,2023-05-06\n",
         true,
         {"Mail"},
         {"Group: Root\r\nIcon: 0\r\nLast Modified: 2024-01-02\r\nCreated: 2023-05-06"},
         {},
         {}},
        {"a title of two groups takes each one's name",
         std::string(kKeePassXc) + "Root/Work,Email,a,p,,,,,,\nRoot/Home,Email,b,p,,,,,,\n"
                                   "Root/Work,Bank,c,p,,,,,,\n",
         false,
         {"Work: Email", "Home: Email", "Bank"},
         {"Group: Root/Work", "Group: Root/Home", "Group: Root/Work"},
         {"line 2, AccountName: \"Email\" is also an account of another group, named \"Work: "
          "Email\"",
          "line 3, AccountName: \"Email\" is also an account of another group, named \"Home: "
          "Email\""},
         {}},
        {"one title twice in one group stays as it is",
         std::string(kKeePassXc) + "Root,Email,a,p,,,,,,\nRoot,Email,b,p,,,,,,\n",
         false,
         {"Email", "Email"},
         {"Group: Root", "Group: Root"},
         {},
         {}},
        {"a group name too long for the field leaves the name",
         std::string(kBitwarden) + std::string(45, 'f') + ",,login,Email,,,,,a,p,\n" +
             ",,login,Email,,,,,b,p,\n",
         false,
         {"Email", "Email"},
         {"folder: " + std::string(45, 'f'), ""},
         {"line 2, AccountName: \"Email\" is also an account of another group; \"" +
          std::string(45, 'f') + ": Email\" is too long for the field, so the name stays"},
         {ColumnUse::Notes, ColumnUse::Empty, ColumnUse::Noise, ColumnUse::Field, ColumnUse::Field,
          ColumnUse::Empty, ColumnUse::Noise}},
        {"Chrome's row without a name takes the host",
         chrome + ",https://login.example.net/x,me,pw,\nNamed,https://a.example,me,pw,\n",
         false,
         {"login.example.net", "Named"},
         {"", ""},
         {"line 2, AccountName: empty, named \"login.example.net\" by the web site's host"},
         {}},
        {"a web site too long keeps its origin, the rest in the notes",
         chrome + "Long," + longPath + ",me,pw,hi\n",
         false,
         {"Long"},
         {"hi\r\nurl: " + longPath},
         {"line 2, WebSite: 144 characters, the field holds 127: \"https://www.example.com\" kept "
          "in it, the whole address in the notes"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CsvRow> rows = Rows(c.csv);
        ColumnMapping mapping;
        std::string error;
        // Calls MapColumns directly because Map has no way to pass keepTimes.
        ASSERT_TRUE(MapColumns(rows.front(), "", mapping, error, c.keepTimes)) << error;
        ImportPlan plan = PlanImport(rows, mapping, Classic(), nullptr, 0);
        EXPECT_EQ(plan.refused.lines, std::vector<std::string>{});
        // Guards the indexing below; names and comments must have the same number of entries in
        // each case.
        ASSERT_EQ(plan.accounts.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(std::string(plan.accounts[i].accountName), c.names[i]);
            EXPECT_EQ(std::string(plan.accounts[i].comments), c.comments[i]);
        }
        EXPECT_EQ(plan.changed.lines, c.changed);
        for (size_t i = 0; i < c.uses.size(); ++i)
            EXPECT_EQ(plan.columns[i].use, c.uses[i]) << plan.columns[i].title;
    }
    // The web site keeps its origin in the field it was read for.
    const std::vector<CsvRow> rows = Rows(chrome + "Long," + longPath + ",me,pw,\n");
    ImportPlan plan = PlanImport(rows, Map(chrome), Classic(), nullptr, 0);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_STREQ(plan.accounts[0].webSite, "https://www.example.com");
    // A duplicate is found by the name a group gave it.
    const std::string two =
        std::string(kKeePassXc) + "Work,Email,a,p,,,,,,\nHome,Email,b,p,,,,,,\n";
    // The existing account has the prefixed name, not the "Email" in the file. The match works
    // only if names are compared after prefixing, and whether "Email" needs a prefix is known only
    // once the later "Home" row has been read.
    AccountRecord existing = MakeNamed("Work: Email");
    strcpy(existing.loginName, "a");
    plan = PlanImport(Rows(two), Map(two), Classic(), &existing, 1);
    EXPECT_EQ(plan.duplicates, 1u);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_STREQ(plan.accounts[0].accountName, "Home: Email");
}

namespace {

// The context must be a pointer to a vector of size pairs; each call appends the rows done and the
// total, so the order of calls can be checked too.
void NoteProgress(size_t done, size_t total, void* context) {
    static_cast<std::vector<std::pair<size_t, size_t>>*>(context)->emplace_back(done, total);
}

} // namespace

TEST(ImportPlan, ProgressIsHeardEveryStepRows) {
    std::string csv = "name\n";
    for (int i = 0; i < 10; ++i)
        csv += "a" + std::to_string(i) + "\n";
    const std::vector<CsvRow> rows = Rows(csv);
    using Calls = std::vector<std::pair<size_t, size_t>>;
    // The total is the 10 data rows, without the header. With a step of 4 the calls come at 8 and
    // not again at 10, so a listener must not wait for a call where done equals total.
    const struct Case {
        size_t step;
        Calls calls;
    } cases[] = {
        {4, {{4, 10}, {8, 10}}},
        {10, {{10, 10}}},
        {0, {}}, // no progress rather than a division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Calls calls;
        EXPECT_EQ(PlanImport(rows, Map(csv), Classic(), nullptr, 0, NoteProgress, &calls, c.step)
                      .accounts.size(),
                  10u);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ImportPlan, ColumnsInTheNotesAreLabelledAsTheDocumentCanHoldTheirTitles) {
    const std::string header = "name,\xFF,\u4E2D\n";
    std::vector<CsvRow> rows = Rows(header + "A,x,y\n");
    // The default rules are not those of a classic document, and there a title outside code page
    // 1252 is kept as it is.
    ImportRules wide;
    for (const ImportRules& rules : {Classic(), wide}) {
        ImportPlan plan = PlanImport(rows, Map(header), rules, nullptr, 0);
        ASSERT_EQ(plan.accounts.size(), 1u);
        // Titles are treated more mildly than values: a bad one does not refuse the row. A title
        // that is not valid UTF-8 is replaced by its column number, counted from 1, and a
        // character outside the code page becomes "?".
        EXPECT_STREQ(plan.accounts[0].comments, rules.fields.kind == DocumentKind::Classic
                                                    ? "column 2: x\r\n?: y"
                                                    : "column 2: x\r\n\u4E2D: y");
    }
}

TEST(ImportPlan, AWebSiteTooLongKeepsItsOriginAndTheWholeAddressGoesToTheNotes) {
    const std::string header = "name,url,notes\n";
    std::string path;
    for (int i = 0; i < 130; ++i)
        path += "\u00E9";
    const std::string site = "https://example.com/" + path; // 150 characters, 280 bytes
    ImportPlan plan =
        PlanImport(Rows(header + "A," + site + ",\n"), Map(header), Classic(), nullptr, 0);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_STREQ(plan.accounts[0].webSite, "https://example.com");
    // The moved address needs 5 + 150 = 155 characters, well within the 751 of the notes. With 740
    // characters of notes already there it would be 740 + 2 + 155 = 897, so the next case is
    // refused.
    EXPECT_EQ(std::string(plan.accounts[0].comments), "url: " + site);
    EXPECT_EQ(plan.changed.lines,
              std::vector<std::string>{"line 2, WebSite: 150 characters, the field holds 127: "
                                       "\"https://example.com\" kept in it, the whole address in "
                                       "the notes"});
    // The notes that cannot hold it name it among what they keep.
    plan = PlanImport(Rows(header + "A," + site + "," + std::string(740, 'n') + "\n"), Map(header),
                      Classic(), nullptr, 0);
    EXPECT_EQ(plan.accounts.size(), 0u);
    ASSERT_EQ(plan.refused.lines.size(), 1u);
    EXPECT_NE(plan.refused.lines[0].find("with url kept in them"), std::string::npos)
        << plan.refused.lines[0];
    // An origin that the field cannot hold either is refused.
    plan = PlanImport(Rows(header + "A,https://" + std::string(130, 'h') + "/,\n"), Map(header),
                      Classic(), nullptr, 0);
    // The origin without its final slash still has 138 characters, more than the 127 of the field,
    // so moving the address to the notes cannot help.
    EXPECT_EQ(plan.accounts.size(), 0u);
    EXPECT_EQ(plan.refused.lines, std::vector<std::string>{"line 2, WebSite: 139 characters, the "
                                                           "field holds 127 (never cut)"});
}

TEST(ImportPlan, AnEmptyNameIsTheSitesHostWhereThereIsOne) {
    const std::string header = "url,name,username,password\n";
    // A name in its own column wins over the host. An address without a scheme, such as "x",
    // counts as a host itself. With neither name nor address the row is refused.
    struct Case {
        std::string row, name; // empty name: refused
    } cases[] = {
        {"https://x.org/,A,u,p", "A"},
        {"https://x.org/,,u,p", "x.org"},
        {"x,,u,p", "x"},
        {",,u,p", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ImportPlan plan =
            PlanImport(Rows(header + c.row + "\n"), Map(header), Classic(), nullptr, 0);
        ASSERT_EQ(plan.accounts.size(), c.name.empty() ? 0u : 1u);
        if (!c.name.empty()) {
            EXPECT_EQ(std::string(plan.accounts[0].accountName), c.name);
        }
    }
}

TEST(ImportPlan, TwoAccountsOfOneNameTakeTheirGroupsNames) {
    const std::string header = "group,name,username\n";
    struct Case {
        std::string rows;
        std::vector<std::string> names;
    } cases[] = {
        {"Root/A,Mail,u1\n,Other,u2\nB,Mail,u3\n", {"A: Mail", "Other", "B: Mail"}},
        {",Other,u2\nA,Mail,u1\nB,Mail,u3\n", {"Other", "A: Mail", "B: Mail"}},
        {"A,Mail,u1\nA,Mail,u2\n", {"Mail", "Mail"}}, // one group: nothing tells them apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::vector<CsvRow> rows = Rows(header + c.rows);
        ColumnMapping mapping = Map(header);
        // Drives the planner by hand as a stream would: the header goes to the constructor, then
        // the rows go to Add one by one, and Finish completes the plan. When the first "Mail" is
        // added nothing shows that another group will use the name, so the names are final only
        // after Finish.
        ImportPlanner planner(rows[0], mapping, Classic(), nullptr, 0);
        for (size_t r = 1; r < rows.size(); ++r)
            ASSERT_TRUE(planner.Add(rows[r]));
        planner.Finish();
        // A second call finds the plan complete.
        const ImportPlan& plan = planner.Finish();
        // Repeating the work of Finish would show here, for instance as "A: A: Mail" or, in the
        // check at the end, as more than three columns.
        ASSERT_EQ(plan.accounts.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(std::string(plan.accounts[i].accountName), c.names[i]);
        EXPECT_EQ(plan.columns.size(), 3u);
    }
}

TEST(ImportPlan, ARowsPasswordIsNotLeftWhereTheRowWasRead) {
    const std::string header = "name,password\n";
    const std::string secret = "Left-nowhere-7f3a9c21d8e4b";
    std::vector<CsvRow> rows = Rows(header + "A," + secret + "\n");
    ColumnMapping mapping = Map(header);
    const ImportRules rules = Classic();
    ImportPlanner planner(rows[0], mapping, rules, nullptr, 0);
    // Both flags guard against an empty success: if the call never ran, no trace of the secret
    // would be found either.
    bool added = false, started = false;
    EXPECT_FALSE(LeavesOnItsStack([&] { added = planner.Add(rows[1]); }, secret, started));
    ASSERT_TRUE(started);
    EXPECT_TRUE(added);
    ASSERT_EQ(planner.Finish().accounts.size(), 1u);
    // The password must still reach the plan, otherwise a planner that simply dropped it would
    // pass the check above.
    EXPECT_EQ(std::string(planner.Finish().accounts[0].password), secret);
}
