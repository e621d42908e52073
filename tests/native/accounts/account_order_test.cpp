/*
 * Holds the account comparisons and SortRecords to their rules: empty texts go last, other texts
 * follow the collation passed in, and equal texts keep their earlier order. Small hand-made tables
 * show the order by name, login and password, a table of kMaxRecords shows that size sorts
 * completely, and tables of many equal names show that no record is lost or doubled. Each test
 * passes a plain byte comparison as the collation, so the expected orders do not depend on a
 * locale.
 */
#include "accounts/account_order.h"
#include "document/account_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Bytewise(const char* a, const char* b) {
    return std::strcmp(a, b);
}

// strcmp promises only the sign of its result, so results are reduced to -1, 0 or 1 before they
// are compared.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

AccountRecord Record(const char* name, const char* login, const char* password) {
    AccountRecord r = {};
    std::snprintf(r.accountName, sizeof r.accountName, "%s", name);
    std::snprintf(r.loginName, sizeof r.loginName, "%s", login);
    std::snprintf(r.password, sizeof r.password, "%s", password);
    return r;
}

} // namespace

TEST(AccountOrder, EmptyFieldsGoLastAndOtherwiseTheCollationDecides) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The byte comparison alone would put "" before "a" and before " "; the signs expected here
    // are the opposite, so emptiness has to be decided before the collation is asked.
    const Case cases[] = {
        {"", "", 0},
        {"", "a", 1},
        {"a", "", -1},
        {"a", "b", -1},
        {"b", "a", 1},
        {"a", "a", 0},
        // A blank is not empty.
        {" ", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareFieldTexts(c.a, c.b, Bytewise)), c.sign) << c.a << " | " << c.b;

    // Each order looks at its own field only.
    AccountRecord x = Record("a", "z", "");
    AccountRecord y = Record("b", "", "m");
    // y's empty login goes after "z", which makes this negative; x's empty password makes the next
    // one positive.
    EXPECT_LT(CompareAccountName(x, y, Bytewise), 0);
    EXPECT_LT(CompareLoginName(x, y, Bytewise), 0);
    EXPECT_GT(ComparePassword(x, y, Bytewise), 0);
}

TEST(AccountOrder, SortPutsEveryRecordInOrderWithEmptiesLast) {
    std::vector<AccountRecord> records = {
        Record("delta", "", "4"),   Record("alpha", "x", ""),  Record("", "b", "2"),
        Record("charlie", "", "1"), Record("bravo", "a", "3"),
    };
    // Each name is followed by a comma, so an empty name shows as a comma of its own: "delta,," is
    // delta and then the nameless record.
    auto names = [&] {
        std::string all;
        for (const AccountRecord& r : records)
            all += std::string(r.accountName) + ",";
        return all;
    };
    SortRecords(records.data(), 5, kSortByAccountName, Bytewise);
    EXPECT_EQ(names(), "alpha,bravo,charlie,delta,,");

    SortRecords(records.data(), 5, kSortByLoginName, Bytewise);
    EXPECT_STREQ(records[0].loginName, "a");
    EXPECT_STREQ(records[1].loginName, "b");
    EXPECT_STREQ(records[2].loginName, "x");
    EXPECT_STREQ(records[3].loginName, "");
    EXPECT_STREQ(records[4].loginName, "");

    // Any order other than 1 and 2 sorts by password.
    for (int order : {int{kSortByPassword}, 7}) {
        SortRecords(records.data(), 5, order, Bytewise);
        EXPECT_EQ(names(), "charlie,,bravo,delta,alpha,") << order;
    }

    // Whole records move: every field stays with its account.
    EXPECT_STREQ(records[1].loginName, "b");
    EXPECT_STREQ(records[2].loginName, "a");
}

TEST(AccountOrder, ATableOfTheLargestSizeSortsCompletely) {
    std::vector<AccountRecord> records(kMaxRecords);
    // Multiplying by the prime 7919 scatters the numbers yet gives each one once, as long as
    // kMaxRecords is not a multiple of it. Four padded digits make byte order the same as number
    // order below 10000. The copy in comments shows that the rest of a record moves with its name.
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        std::snprintf(records[i].accountName, sizeof records[i].accountName, "%04u",
                      (i * 7919u) % kMaxRecords);
        std::snprintf(records[i].comments, sizeof records[i].comments, "%s",
                      records[i].accountName);
    }
    SortRecords(records.data(), kMaxRecords, kSortByAccountName, Bytewise);
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        char expected[8];
        std::snprintf(expected, sizeof expected, "%04u", i);
        ASSERT_STREQ(records[i].accountName, expected);
        ASSERT_STREQ(records[i].comments, expected);
    }
}

TEST(AccountOrder, EqualTextsKeepEveryRecord) {
    // Many equal keys: a comparison that answered "before" for equal texts
    // would let the sort run past the ends of its table.
    for (uint32_t count : {2u, 17u, 300u}) {
        SCOPED_TRACE(count);
        std::vector<AccountRecord> records(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::snprintf(records[i].accountName, sizeof records[i].accountName, "%s",
                          i % 3 ? "same" : "");
            // The login keeps the record's starting position, which the checks after the sort read
            // back.
            std::snprintf(records[i].loginName, sizeof records[i].loginName, "%u", i);
        }
        SortRecords(records.data(), count, kSortByAccountName, Bytewise);
        std::vector<bool> seen(count, false);
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned long n = std::strtoul(records[i].loginName, nullptr, 10);
            // Has to stop the test here, because n indexes seen next. In range and never repeated,
            // over count records, means each one is still there.
            ASSERT_LT(n, count);
            EXPECT_FALSE(seen[n]) << n;
            seen[n] = true;
            // Equal texts keep the order they had.
            if (i > 0 && !std::strcmp(records[i].accountName, records[i - 1].accountName)) {
                EXPECT_GT(n, std::strtoul(records[i - 1].loginName, nullptr, 10)) << i;
            }
            // Positions 0, 3, 6 and so on were given empty names, (count + 2) / 3 of them. For 17
            // that is 6, so the first 11 records read "same" and the last 6 are empty.
            EXPECT_STREQ(records[i].accountName, i < count - (count + 2) / 3 ? "same" : "") << i;
        }
    }
}
