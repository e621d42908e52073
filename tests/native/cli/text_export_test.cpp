#include "cli/text_export.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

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
