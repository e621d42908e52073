/*
 * Checks the account orders first by calling the comparison functions on pairs of records, then by
 * running the sort commands on four loaded accounts and reading back the list, fields, menu checks
 * and Document. The commands run in turn on one table, so a later sort starts from the order the
 * earlier one left.
 */
#include "account_fixture.h"

#include "accounts/account_order.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"

#include <commctrl.h>

namespace {

int Collate(const char* a, const char* b) {
    return lstrcmpA(a, b);
}

} // namespace

TEST_F(AccountTest, TheOrdersFollowThePlatformsWordSort) {
    // The platform's collation, unlike a byte comparison.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"apple", "Apple"}, {"_x", "a"}, {"alpha", "Zeta"}, {"bank", "Bank2"}, {"a", ""},
    };
    // The pair "a" and "" goes beyond the collation: lstrcmpA puts an empty string first, yet the
    // comparisons must put it last.
    for (const Case& c : cases) {
        AccountRecord a = Account(c.before, c.before, c.before, "");
        AccountRecord b = Account(c.after, c.after, c.after, "");
        EXPECT_LT(CompareAccountName(a, b, Collate), 0) << c.before << " < " << c.after;
        EXPECT_GT(CompareLoginName(b, a, Collate), 0) << c.before << " < " << c.after;
        EXPECT_LT(ComparePassword(a, b, Collate), 0) << c.before << " < " << c.after;
    }
}

TEST_F(AccountTest, SortingRebuildsTheListShowsNothingAndMarksTheChange) {
    LoadAccounts({Account("Zeta", "", "3", ""), Account("apple", "b", "", ""),
                  Account("_x", "", "1", ""), Account("Apple", "a", "2", "")},
                 1);
    UserSelects(1);
    // Read after the selection, which can set it; the sort empties the fields but must not move
    // this deadline.
    DWORD hideTime = Document.hideTime;

    Command(IDM_SORT_ACCOUNT);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"_x", "apple", "Apple", "Zeta"}));
    EXPECT_EQ(ListSelection(), 0);
    EXPECT_EQ(FieldText(IDC_USER_NAME), "");
    EXPECT_EQ(Document.modified, 1);
    EXPECT_EQ(Document.sortOrder, 1);
    EXPECT_EQ(Document.hideTime, hideTime);
    EXPECT_EQ(GetFocus(), Item(IDC_ACCOUNT_LIST));
    EXPECT_EQ(MenuState(IDM_SORT_ACCOUNT) & MF_CHECKED, UINT(MF_CHECKED));
    ExpectSavedAndReadBack();

    // Empty login names last, in any order among themselves.
    Command(IDM_SORT_USER_NAME);
    // Login names "a" and "b" put Apple ahead of apple, the reverse of the account order just
    // checked, so a table left in that order fails here.
    std::vector<std::string> names = ListNames();
    EXPECT_EQ(names[0], "Apple");
    EXPECT_EQ(names[1], "apple");
    EXPECT_STREQ(Document.records[2].loginName, "");
    EXPECT_STREQ(Document.records[3].loginName, "");
    EXPECT_EQ(MenuState(IDM_SORT_USER_NAME) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(MenuState(IDM_SORT_ACCOUNT) & MF_CHECKED, 0u);

    Command(IDM_SORT_PASSWORD);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"_x", "Apple", "Zeta", "apple"}));
    EXPECT_EQ(Document.sortOrder, 3);

    // An already sorted table still counts as changed.
    Document.modified = 0;
    Command(IDM_SORT_PASSWORD);
    EXPECT_EQ(Document.modified, 1);
    ExpectSavedAndReadBack();
}
