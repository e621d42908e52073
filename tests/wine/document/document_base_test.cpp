/*
 * Fills a document of three records, keeps it in a base under a random key and compares each field
 * that unmasking gives back with the original. The same base then keeps a shorter document, which
 * must replace the longer one entirely, and is finally wiped, after which it is no longer known
 * and counts no records.
 */
#include "accounts/system_random.h"
#include "document/account_document.h"
#include "document/document_base.h"
#include "document/document_key.h"
#include "document/store/record_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// The merge's base gives back each field's text as it was kept: a damaged
// field without its zero whole, nothing of what lies past a field's zero,
// and nothing of a longer base kept before.
TEST(DocumentBaseTest, GivesBackEachFieldsTextAsKept) {
    auto document = std::make_unique<AccountDocument>();
    document->recordCount = 3;
    for (uint32_t i = 0; i < 3; ++i)
        for (const FieldLayout& layout : kFieldLayouts)
            snprintf(FieldBytes(document->records[i], layout.field), layout.memory.width, "%s %u",
                     layout.name, i);
    // Fills the field to its last byte, leaving no terminating zero, so its text can end only at
    // the field's width.
    memset(FieldBytes(document->records[1], AccountField::Comments), 'c',
           LayoutOf(AccountField::Comments).memory.width);
    char* password = FieldBytes(document->records[2], AccountField::Password);
    // The zero stays in place and the stray byte lands just behind it, outside the field's text.
    password[strlen(password) + 1] = 'x';

    DocumentKey key(SystemRandomBytes, nullptr);
    DocumentBase base;
    base.Keep(*document, key);
    ASSERT_TRUE(base.Known());
    ASSERT_EQ(base.Count(), 3u);
    std::vector<AccountRecord> out(3);
    // Filled with a nonzero pattern, so that bytes Unmask fails to write are noticed; the check
    // past the password's zero relies on this.
    memset(out.data(), 0x5A, out.size() * sizeof out[0]);
    base.Unmask(out.data());
    for (uint32_t i = 0; i < 3; ++i)
        for (const FieldLayout& layout : kFieldLayouts)
            EXPECT_EQ(FieldText(out[i], layout.field),
                      FieldText(document->records[i], layout.field))
                << layout.name << " of record " << i;
    EXPECT_EQ(FieldText(out[1], AccountField::Comments).size(),
              LayoutOf(AccountField::Comments).memory.width);
    const char* given = FieldBytes(out[2], AccountField::Password);
    EXPECT_EQ(given[strlen(given) + 1], 0) << "what lay past the zero came back";

    document->recordCount = 1;
    snprintf(document->records[0].accountName, sizeof document->records[0].accountName, "only");
    base.Keep(*document, key);
    // The count has to fall from three to one, as Unmask below is given room for a single record.
    ASSERT_EQ(base.Count(), 1u);
    AccountRecord one;
    base.Unmask(&one);
    EXPECT_EQ(FieldText(one, AccountField::AccountName), "only");
    EXPECT_EQ(FieldText(one, AccountField::Comments), "Comments 0");
    base.Wipe();
    EXPECT_FALSE(base.Known());
    EXPECT_EQ(base.Count(), 0u);
}
