#include "cli/cp1252.h"
#include "cli/text_export.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

std::vector<AccountRecord> Tricky() {
    return {MakeRecord({"Bank", "jdoe", "p,w\"1", "https://bank.example", "line 1\r\nline 2"}),
            MakeRecord({" Spaced ", "", "", "", "caf\xE9 \x80 \x81"}),
            MakeRecord({"Tab\there", "a\x01z", "", "", ""})};
}

} // namespace

TEST(TextExport, CsvQuotesOnlyWhatNeedsIt) {
    std::vector<AccountRecord> records = Tricky();
    EXPECT_EQ(std::string(ExportCsv(records.data(), 3)),
              "AccountName,LoginName,Password,WebSite,Comments\r\n"
              "Bank,jdoe,\"p,w\"\"1\",https://bank.example,\"line 1\r\nline 2\"\r\n"
              "\" Spaced \",,,,caf\u00E9 \u20AC \u0081\r\n"
              "Tab\there,a\x01z,,,\r\n");
    EXPECT_EQ(std::string(ExportCsv(records.data(), 0)),
              "AccountName,LoginName,Password,WebSite,Comments\r\n");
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
              "    \"Comments\": \"caf\u00E9 \u20AC \u0081\"\n"
              "  }\n"
              "]\n");
    EXPECT_EQ(std::string(ExportJson(records.data(), 0)), "[]\n");
    EXPECT_NE(std::string(ExportJson(records.data() + 2, 1)).find("\"a\\u0001z\""),
              std::string::npos);
}

TEST(TextExport, JsonIsWhatTheLibraryWritesForTheWholeTree) {
    // Every byte a text can hold, in every field, against nlohmann's own
    // dump of the tree.
    std::vector<AccountRecord> records;
    for (int start = 1; start < 256; start += 40) {
        std::string text;
        for (int b = start; b < start + 40 && b < 256; ++b)
            text.push_back(static_cast<char>(b));
        records.push_back(
            MakeRecord({text, text.substr(0, 20), text.substr(text.size() / 2), text, text}));
    }
    nlohmann::ordered_json tree = nlohmann::ordered_json::array();
    for (const AccountRecord& record : records) {
        nlohmann::ordered_json account;
        for (const char* field : {"AccountName", "LoginName", "Password", "WebSite", "Comments"}) {
            const char* text = field[0] == 'A'   ? record.AccountName
                               : field[0] == 'L' ? record.LoginName
                               : field[0] == 'P' ? record.Password
                               : field[0] == 'W' ? record.WebSite
                                                 : record.Comments;
            SecretString utf8;
            Cp1252ToUtf8(text, utf8);
            account[field] = std::string(utf8);
        }
        tree.push_back(account);
    }
    EXPECT_EQ(std::string(ExportJson(records.data(), static_cast<uint32_t>(records.size()))),
              tree.dump(2) + "\n");
    auto parsed = nlohmann::json::parse(std::string(ExportJson(records.data(), 1)));
    EXPECT_EQ(parsed[0]["Comments"].get<std::string>(), std::string(records[0].Comments));
}
