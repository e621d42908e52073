/*
 * Fills a record table to kMaxRecords, checks that one more append is refused and leaves the count
 * alone, and that SetCount brings a count above the maximum down to it.
 */
#include "cli/record_table.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

TEST(RecordTable, HoldsAtMostTheDocumentsRecords) {
    RecordTable table;
    const AccountRecord record = MakeRecord({"name", "", "", "", ""});
    for (uint32_t i = 0; i < kMaxRecords; ++i)
        ASSERT_TRUE(table.Append(record)) << i;
    EXPECT_FALSE(table.Append(record));
    EXPECT_EQ(table.Count(), kMaxRecords);
    EXPECT_STREQ(table.Records()[kMaxRecords - 1].accountName, "name");

    table.SetCount(3);
    EXPECT_EQ(table.Count(), 3u);
    table.SetCount(kMaxRecords + 1);
    EXPECT_EQ(table.Count(), kMaxRecords);
}
