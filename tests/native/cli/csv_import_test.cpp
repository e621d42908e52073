#include "cli/account_import.h"
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

namespace {

std::vector<CsvRow> Rows(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvFailure failure = ReadCsv(text, rows);
    EXPECT_FALSE(failure.failed) << failure.line << ": " << failure.message;
    return rows;
}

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

TEST(ColumnMapping, KnowsTheExportsOfOtherPasswordKeepers) {
    struct Case {
        std::string header;
        ColumnMapping expected;
    } cases[] = {
        {kKeePassXc, {{1, 2, 3, 4, 5}}},
        {kBitwarden, {{3, 8, 9, 7, 4}}},
        {"\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"\n", {{0, 1, 2, 3, 4}}},
        {"AccountName,LoginName,Password,WebSite,Comments\n", {{0, 1, 2, 3, 4}}},
        {"name,url,username,password,note\n", {{0, 2, 3, 1, 4}}},
        {"url,username,password,totp,extra,name,grouping,fav\n", {{5, 1, 2, 0, 4}}},
        // Two columns for one field: the first wins.
        {"title,username,name,user,notes,extra\n", {{0, 1, -1, -1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ColumnMapping mapping = Map(c.header);
        for (size_t f = 0; f < kAccountFieldCount; ++f)
            EXPECT_EQ(mapping.column[f], c.expected.column[f]) << FieldName(AccountField(f));
    }
}

TEST(ColumnMapping, ColumnsOptionOverridesAndExplainsItsMistakes) {
    ColumnMapping mapping = Map(kKeePassXc, "AccountName=group,comments=,Web Site= TOTP ");
    EXPECT_EQ(mapping.column[0], 0);
    EXPECT_EQ(mapping.column[1], 2);
    EXPECT_EQ(mapping.column[3], 6);
    EXPECT_EQ(mapping.column[4], -1);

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
    EXPECT_FALSE(MapColumns(rows[0], "Colour=Site", mapping, error));
    EXPECT_NE(error.find("not FIELD=HEADER"), std::string::npos);
}

TEST(ImportPlan, ConvertsToTheCodePageAndFillsTheFields) {
    std::vector<CsvRow> rows =
        Rows(std::string(kKeePassXc) + "\"Root\",\"Caf\u00E9\",\"me\",\"\u20ACuro\",\"https://"
                                       "x\",\"a\nb\",\"\",\"0\",\"\",\"\"\n");
    ImportPlan plan = PlanImport(rows, Map(kKeePassXc), 0, false);
    ASSERT_EQ(plan.accounts.size(), 1u);
    EXPECT_TRUE(plan.refused.empty());
    EXPECT_STREQ(plan.accounts[0].AccountName, "Caf\xE9");
    EXPECT_STREQ(plan.accounts[0].LoginName, "me");
    EXPECT_STREQ(plan.accounts[0].Password, "\x80uro");
    EXPECT_STREQ(plan.accounts[0].WebSite, "https://x");
    EXPECT_STREQ(plan.accounts[0].Comments, "a\nb");
}

TEST(ImportPlan, ListsWhatCannotBeImportedWithLineAndField) {
    // A one-letter name is a name.
    std::vector<CsvRow> rows = Rows(std::string(kBitwarden) + ",,login,k,,,,,,,\n"
                                                              ",,login,Chinese,\u4E2D,,,,,,\n"
                                                              ",,login,,notes only,,,,,,\n"
                                                              ",,login,short row\n"
                                                              ",,login,bad,,,,,\xFF,,\n");
    ImportPlan plan = PlanImport(rows, Map(kBitwarden), 0, true);
    EXPECT_EQ(plan.accounts.size(), 1u);
    ASSERT_EQ(plan.refused.size(), 4u);
    EXPECT_EQ(plan.refused[0], "line 3, Comments: U+4E2D is not a character of code page 1252");
    EXPECT_EQ(plan.refused[1], "line 4: no account name");
    EXPECT_EQ(plan.refused[2], "line 5: 4 fields, the header has 11");
    EXPECT_EQ(plan.refused[3], "line 6, LoginName: not valid UTF-8 (byte 1)");
}

TEST(ImportPlan, LongTextsAndTheSurplusAreListedAndCutOnlyWhenAsked) {
    const std::string header = "name,password,notes\n";
    std::string csv = header + std::string(48, 'N') + "," + std::string(47, 'p') + "," +
                      std::string(752, 'c') + "\nsecond,x,y\nthird,x,y\n";
    std::vector<CsvRow> rows = Rows(csv);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        ImportPlan plan = PlanImport(rows, Map(header), MaxRecords - 2, cut);
        ASSERT_EQ(plan.tooLong.size(), 2u);
        EXPECT_EQ(plan.tooLong[0], std::string("line 2, AccountName: 48 characters, the field "
                                               "holds 47") +
                                       (cut ? " (cut)" : ""));
        EXPECT_EQ(plan.tooLong[1].substr(0, 38), "line 2, Comments: 752 characters, the ");
        ASSERT_EQ(plan.surplus.size(), 1u);
        EXPECT_EQ(plan.surplus[0].substr(0, 40), "line 4, \"third\": the document is full (1");
        ASSERT_EQ(plan.accounts.size(), 2u);
        EXPECT_EQ(std::string(plan.accounts[0].AccountName), std::string(47, 'N'));
        EXPECT_EQ(std::string(plan.accounts[0].Password), std::string(47, 'p'));
        EXPECT_EQ(std::string(plan.accounts[0].Comments), std::string(751, 'c'));
    }
}

namespace {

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
        EXPECT_EQ(
            PlanImport(rows, Map(csv), 0, false, NoteProgress, &calls, c.step).accounts.size(),
            10u);
        EXPECT_EQ(calls, c.calls);
    }
}
