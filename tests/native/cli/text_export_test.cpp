/*
 * Checks how account records are exported as CSV and JSON, down to the byte. Records are built in
 * memory and handed over as a pointer and a count, so a test can export the first few of a vector
 * or a single one from its middle. Small exports are compared with text written out here, and JSON
 * is also parsed back or held against nlohmann's own output. Large exports are taken once as a
 * whole and once in pieces through a sink, and both ways must give the same bytes. Each test
 * builds its own records, so the tests can run in any order.
 */
#include "cli/text_export.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The order matters, as tests pick records by position: the first has a comma, a quote and a line
// break, the second blanks at both ends and characters of two, three and four bytes in UTF-8, the
// third a tab and a control character.
std::vector<AccountRecord> Tricky() {
    return {MakeRecord({"Bank", "jdoe", "p,w\"1", "https://bank.example", "line 1\r\nline 2"}),
            MakeRecord({" Spaced ", "", "", "", "caf\u00E9 \u20AC \u0081 \u4E2D \U0001F511"}),
            MakeRecord({"Tab\there", "a\x01z", "", "", ""})};
}

constexpr const char* kRawHeader = "AccountName,LoginName,Password,WebSite,Comments\r\n";
// The sixth column has no values; its heading alone tells a reader that apostrophes were added.
// Each guarded row therefore ends in one more comma than a raw one.
constexpr const char* kGuardedHeader =
    "AccountName,LoginName,Password,WebSite,Comments,Apostrophe added before = + - @ tab CR\r\n";

} // namespace

TEST(TextExport, CsvQuotesOnlyWhatNeedsIt) {
    std::vector<AccountRecord> records = Tricky();
    // The comma, the quote, the line break and the blanks at the ends cause quoting; a tab inside
    // a text, the control character and characters beyond ASCII do not.
    EXPECT_EQ(std::string(ExportCsv(records.data(), 3)),
              std::string(kGuardedHeader) +
                  "Bank,jdoe,\"p,w\"\"1\",https://bank.example,\"line 1\r\nline 2\",\r\n"
                  "\" Spaced \",,,,caf\u00E9 \u20AC \u0081 \u4E2D \U0001F511,\r\n"
                  "Tab\there,a\x01z,,,,\r\n");
    // No records still give the heading line, so an empty export remains a readable table.
    EXPECT_EQ(std::string(ExportCsv(records.data(), 0)), kGuardedHeader);
    // Raw drops the sixth column along with the apostrophes, so the row ends right after the
    // comments.
    EXPECT_EQ(std::string(ExportCsv(records.data(), 1, CsvCells::Raw)),
              std::string(kRawHeader) +
                  "Bank,jdoe,\"p,w\"\"1\",https://bank.example,\"line 1\r\nline 2\"\r\n");
}

TEST(TextExport, CsvCellsASpreadsheetWouldRunGetAnApostropheUnlessRaw) {
    // Both expected cells include their CSV quotes. The apostrophe belongs to the text and so goes
    // inside them: a carriage return before =1 is written as quote, apostrophe, carriage return,
    // =1, quote.
    struct Case {
        const char* text;
        const char* guarded; // the cell as written
        const char* raw;
    } cases[] = {
        {"=HYPERLINK(\"http://evil.example\",\"x\")",
         "\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"x\"\")\"",
         "\"=HYPERLINK(\"\"http://evil.example\"\",\"\"x\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0", "+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3", "-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)", "@SUM(A1:A9)"},
        {"\t=1", "'\t=1", "\t=1"},
        {"\r=1", "\"'\r=1\"", "\"\r=1\""},
        // Apostrophes before such a start get one more, so that taking one
        // off gives the text back; others stay as they are.
        {"'=1", "''=1", "'=1"},
        {"''-", "'''-", "''-"},
        {"'quoted'", "'quoted'", "'quoted'"},
        {"'", "'", "'"},
        {"a=b", "a=b", "a=b"},
        {" =1", "\" =1\"", "\" =1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes into the password, the third column, hence "name,," before it. Three
        // commas follow in the guarded row, for the web site, the comments and the added column,
        // and two in the raw one.
        const AccountRecord record = MakeRecord({"name", "", c.text, "", ""});
        EXPECT_EQ(std::string(ExportCsv(&record, 1)),
                  std::string(kGuardedHeader) + "name,," + c.guarded + ",,,\r\n");
        EXPECT_EQ(std::string(ExportCsv(&record, 1, CsvCells::Raw)),
                  std::string(kRawHeader) + "name,," + c.raw + ",,\r\n");
        // Adds the apostrophe just where NeedsFormulaGuard asks for it and expects
        // WithoutFormulaGuard to undo exactly that: '=1 becomes ''=1 and comes back as '=1, while
        // 'quoted' gets none and must not lose its own.
        const std::string guarded = (NeedsFormulaGuard(c.text) ? "'" : "") + std::string(c.text);
        EXPECT_EQ(WithoutFormulaGuard(guarded), c.text);
        // JSON keeps every text as it is.
        EXPECT_EQ(nlohmann::json::parse(std::string(ExportJson(&record, 1)))[0]["Password"]
                      .get<std::string>(),
                  c.text);
    }
}

TEST(TextExport, JsonIsAnArrayOfObjectsWithTheFiveFieldsInOrder) {
    std::vector<AccountRecord> records = Tricky();
    EXPECT_EQ(std::string(ExportJson(records.data(), 2)),
              "[\n"
              "  {\n"
              "    \"AccountName\": \"Bank\",\n"
              "    \"LoginName\": \"jdoe\",\n"
              "    \"Password\": \"p,w\\\"1\",\n"
              "    \"WebSite\": \"https://bank.example\",\n"
              "    \"Comments\": \"line 1\\r\\nline 2\"\n"
              "  },\n"
              "  {\n"
              "    \"AccountName\": \" Spaced \",\n"
              "    \"LoginName\": \"\",\n"
              "    \"Password\": \"\",\n"
              "    \"WebSite\": \"\",\n"
              "    \"Comments\": \"caf\u00E9 \u20AC \u0081 \u4E2D \U0001F511\"\n"
              "  }\n"
              "]\n");
    // An empty array closes on the same line, as nlohmann's dump writes it too.
    EXPECT_EQ(std::string(ExportJson(records.data(), 0)), "[]\n");
    // JSON does not allow a bare control character inside a string, so the byte 1 that CSV writes
    // as it is must be escaped here.
    EXPECT_NE(std::string(ExportJson(records.data() + 2, 1)).find("\"a\\u0001z\""),
              std::string::npos);
}

TEST(TextExport, JsonIsWhatTheLibraryWritesForTheWholeTree) {
    // Every character of the first 2048, and some of each length of UTF-8,
    // in every field, against nlohmann's own dump of the tree.
    std::vector<AccountRecord> records;
    // These five take three or four bytes each in UTF-8; the loop adds those of one and two bytes.
    // It starts at 1 because a zero would end the text within its field.
    std::vector<char32_t> characters = {0xFFFD, 0x4E2D, 0xFEFF, 0x1F511, 0x10FFFF};
    for (char32_t c = 1; c < 0x800; ++c)
        characters.push_back(c);
    // Five and 2047 characters make 2052, so there are 51 records of 40 characters and a last one
    // of 12.
    for (size_t start = 0; start < characters.size(); start += 40) {
        std::string text;
        for (size_t i = start; i < start + 40 && i < characters.size(); ++i) {
            // Four bytes are the longest form UTF-8 has; EncodeUtf8 returns how many of them it
            // filled.
            char bytes[4];
            text.append(bytes, EncodeUtf8(characters[i], bytes));
        }
        // The cuts must fall between characters: nlohmann's dump throws on a text that is not
        // valid UTF-8, which half a character would be.
        const size_t half = CutUtf8(text.data(), text.size(), text.size() / 2);
        records.push_back(MakeRecord({text, text.substr(0, CutUtf8(text.data(), text.size(), 20)),
                                      text.substr(half), text, text}));
    }
    // The ordered kind keeps the fields as inserted. Plain nlohmann::json sorts its keys, which
    // would put Comments before LoginName.
    nlohmann::ordered_json tree = nlohmann::ordered_json::array();
    for (const AccountRecord& record : records) {
        nlohmann::ordered_json account;
        for (const char* field : {"AccountName", "LoginName", "Password", "WebSite", "Comments"}) {
            // The five names start with different letters, so the first one is enough to pick the
            // member; C is what remains.
            const char* text = field[0] == 'A'   ? record.accountName
                               : field[0] == 'L' ? record.loginName
                               : field[0] == 'P' ? record.password
                               : field[0] == 'W' ? record.webSite
                                                 : record.comments;
            account[field] = std::string(text);
        }
        tree.push_back(account);
    }
    // dump(2) indents by two blanks and leaves characters beyond ASCII as they are, but writes no
    // line end after the last bracket, so that is added.
    EXPECT_EQ(std::string(ExportJson(records.data(), static_cast<uint32_t>(records.size()))),
              tree.dump(2) + "\n");
    // The first record holds the five long characters and the codes 1 to 35, among them control
    // characters and the quote.
    auto parsed = nlohmann::json::parse(std::string(ExportJson(records.data(), 1)));
    EXPECT_EQ(parsed[0]["Comments"].get<std::string>(), std::string(records[0].comments));
}

TEST(TextExport, EachTextIsWrittenAsAnotherReaderTakesItBack) {
    // Both expected forms include their quotes. A text of one quote becomes four in CSV, two
    // around a doubled one, and a backslash and a quote within quotes in JSON. A backslash means
    // nothing to CSV and stays bare.
    struct Case {
        const char* text;
        const char* csv;
        const char* json;
    } cases[] = {
        // A reader may trim a blank at either end unless the field is quoted.
        {" lead", "\" lead\"", "\" lead\""},
        {"trail ", "\"trail \"", "\"trail \""},
        {"in side", "in side", "\"in side\""},
        // Texts made only of the characters that need escaping.
        {"\"", "\"\"\"\"", "\"\\\"\""},
        {"\\", "\\", "\"\\\\\""},
        {"\"\"", "\"\"\"\"\"\"", "\"\\\"\\\"\""},
        {"\\\\", "\\\\", "\"\\\\\\\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AccountRecord record = MakeRecord({c.text, "", "", "", ""});
        EXPECT_EQ(std::string(ExportCsv(&record, 1)),
                  std::string(kGuardedHeader) + c.csv + ",,,,,\r\n");
        const std::string json(ExportJson(&record, 1));
        // Compares just the start of the export, up to the comma after the first value.
        const std::string field = "[\n  {\n    \"AccountName\": " + std::string(c.json) + ",";
        EXPECT_EQ(json.substr(0, field.size()), field);
        EXPECT_EQ(nlohmann::json::parse(json)[0]["AccountName"].get<std::string>(), c.text);
    }
}

namespace {

struct Pieces {
    std::vector<std::string> seen;
    // An index counted from 0; the default is larger than any number of pieces, so nothing is
    // refused.
    size_t refuseFrom = SIZE_MAX; // the first piece refused
};

// Stores the piece before deciding, so a refused one is counted as well. With refuseFrom 0 the
// first piece makes the size 1, and 1 <= 0 is false.
bool TakePiece(const SecretString& piece, void* context) {
    Pieces& pieces = *static_cast<Pieces*>(context);
    pieces.seen.emplace_back(piece);
    return pieces.seen.size() <= pieces.refuseFrom;
}

using WholeExport = SecretString (*)(const AccountRecord*, uint32_t);
using PieceExport = bool (*)(const AccountRecord*, uint32_t, ExportSink, void*);

} // namespace

TEST(TextExport, ALargeExportIsWholeAndARefusedPieceEndsIt) {
    // 300 accounts with long comments: several pieces of 64 KB.
    std::vector<AccountRecord> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(MakeRecord({"account " + std::to_string(i), "login", "pw", "site",
                                      std::string(700, static_cast<char>('a' + i % 26))}));
    const uint32_t count = static_cast<uint32_t>(records.size());
    struct Format {
        const char* name;
        WholeExport whole;
        // ExportCsv has a further parameter with a default value, and a function pointer does not
        // carry defaults. The lambdas give the CSV functions the same shape as the JSON ones.
        PieceExport inPieces;
    } formats[] = {{"csv", [](const AccountRecord* r, uint32_t n) { return ExportCsv(r, n); },
                    [](const AccountRecord* r, uint32_t n, ExportSink sink, void* context) {
                        return ExportCsvTo(r, n, sink, context);
                    }},
                   {"json", ExportJson, ExportJsonTo}};
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string whole(format.whole(records.data(), count));
        Pieces pieces;
        ASSERT_TRUE(format.inPieces(records.data(), count, TakePiece, &pieces));
        // The comments alone are 300 times 700, or 210,000 bytes, which is more than three times
        // 65,536.
        EXPECT_GE(pieces.seen.size(), 3u);
        std::string joined;
        for (const std::string& piece : pieces.seen)
            joined += piece;
        EXPECT_EQ(whole, joined);

        // An output that failed is not written to again.
        Pieces refusing;
        refusing.refuseFrom = 0;
        EXPECT_FALSE(format.inPieces(records.data(), count, TakePiece, &refusing));
        EXPECT_EQ(refusing.seen.size(), 1u);
    }
    // Parsing the whole shows that the commas between the objects hold over all 300 records.
    const nlohmann::json parsed =
        nlohmann::json::parse(std::string(ExportJson(records.data(), count)));
    EXPECT_EQ(parsed.size(), records.size());
}
