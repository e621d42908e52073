#include "cli/record_table.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

TEST(RecordTable, HoldsAtMostTheDocumentsRecords) {
    RecordTable table;
    const AccountRecord record = MakeRecord({"name", "", "", "", ""});
    for (uint32_t i = 0; i < MaxRecords; ++i)
        ASSERT_TRUE(table.Append(record)) << i;
    EXPECT_FALSE(table.Append(record));
    EXPECT_EQ(table.Count(), MaxRecords);
    EXPECT_STREQ(table.Records()[MaxRecords - 1].accountName, "name");

    table.SetCount(3);
    EXPECT_EQ(table.Count(), 3u);
    table.SetCount(MaxRecords + 1);
    EXPECT_EQ(table.Count(), MaxRecords);
}
