/*
 * Checks when a shown account is hidden again. Selecting an account fills the fields and stores a
 * deadline in Document.hideTime, and a tick later than that clears fields, selection and deadline.
 * The tests pass tick times of their own to the hiding code, so no test waits for a time-out. A
 * hideTime of 0 means that nothing is due.
 */
#include "account_fixture.h"

#include "accounts/account_list.h"
#include "app/program_records.h"
#include "app/display_timer.h"
#include "app/main_window.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"

#include <commctrl.h>

namespace {

void Tick(HWND window, DWORD tickTime) {
    HideAccountWhenDue(RecordsOf(window).form, Document, ProgramSettings.options, tickTime);
}

} // namespace

TEST_F(AccountTest, SelectionShowsTheAccountUntilTheFirstTickAfterItsTimeOut) {
    AccountRecord bank = Account("Bank", "me", "secret", "http://bank");
    snprintf(bank.comments, sizeof bank.comments, "%s", "PIN\r\n1234");
    LoadAccounts({Account("Mail", "m", "p", ""), bank}, 0);
    ProgramSettings.options.timeOut = 5;

    // The selection reads the clock itself, so its deadline is only known to lie between these two
    // readings plus 5000 ms, the time-out of 5 seconds.
    DWORD before = GetTickCount();
    UserSelects(2);
    DWORD after = GetTickCount();
    EXPECT_EQ(FieldText(IDC_USER_NAME), "me");
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");
    EXPECT_EQ(FieldText(IDC_WEB_SITE), "http://bank");
    EXPECT_EQ(FieldText(IDC_COMMENTS), "PIN\r\n1234");
    EXPECT_GE(Document.hideTime, before + 5000);
    EXPECT_LE(Document.hideTime, after + 5000);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_ENABLED);

    // Only a change of selection counts; other notifications leave all alone.
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_DROPDOWN), 0);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");

    DWORD deadline = Document.hideTime;
    // A tick equal to the deadline still shows the account; hiding takes at least one millisecond
    // more.
    Tick(window_, deadline);
    EXPECT_EQ(ListSelection(), 2);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");
    Tick(window_, deadline + 1);
    EXPECT_EQ(ListSelection(), 0);
    for (int id : {IDC_USER_NAME, IDC_PASSWORD, IDC_WEB_SITE, IDC_COMMENTS})
        EXPECT_EQ(FieldText(id), "") << id;
    EXPECT_EQ(Document.hideTime, 0u);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_INDETERMINATE);

    // "No Selection" empties the fields at once and still arms the timer.
    UserSelects(1);
    UserSelects(0);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "");
    EXPECT_NE(Document.hideTime, 0u);
}

TEST_F(AccountTest, TheShownAccountIsHiddenOnTimeAcrossTheTickCountersWrap) {
    LoadAccounts({Account("Bank", "me", "secret", "")}, 0);
    // Deadlines are selectedAt plus timeOut * 1000, modulo 2^32. In the second row 0xFFFFFFFF -
    // 500 + 1000 wraps to 499, so 0xFFFFFFFF is still early although the larger number, and 500 is
    // late. In the row whose sum is 0 the stored deadline must differ from 0, hence hiding is
    // expected at 2, not 1.
    struct Case {
        const char* name;
        DWORD selectedAt;
        DWORD timeOut;
        DWORD stillShownAt;
        DWORD hiddenAt;
    } cases[] = {
        {"no wrap", 1000, 30, 31000, 31001},
        {"the deadline wraps", 0xFFFFFFFFu - 500, 1, 0xFFFFFFFFu, 500},
        {"the tick count wraps after the deadline", 0xFFFFFFFFu - 40000, 30, 0xFFFFFFFFu - 10000,
         5},
        {"the deadline lands on 0", 0xFFFFFFFFu - 999, 1, 0, 2},
        {"the largest time-out", 0x7FFFFFFFu, 120, 0x7FFFFFFFu + 120000, 0x7FFFFFFFu + 120001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSettings.options.timeOut = c.timeOut;
        // Done step by step instead of with UserSelects, so that the deadline counts from
        // selectedAt and not from the real clock.
        Select(1);
        ShowAccount(Program.form, &Document.records[0]);
        ArmHideTimeAt(Document, ProgramSettings.options, c.selectedAt);
        ASSERT_NE(Document.hideTime, 0u);
        Tick(window_, c.stillShownAt);
        EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");
        Tick(window_, c.hiddenAt);
        EXPECT_EQ(FieldText(IDC_PASSWORD), "");
        EXPECT_EQ(ListSelection(), 0);
    }
}

TEST_F(AccountTest, NothingIsHiddenWhenAlwaysShownOrWithoutADocument) {
    LoadAccounts({Account("Bank", "me", "secret", "")}, 0);
    ProgramSettings.options.show = 1;
    UserSelects(1);
    EXPECT_EQ(Document.hideTime, 0u);
    // Show on: even a pending deadline is left alone.
    Document.hideTime = 1000;
    Tick(window_, 5000);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");

    // Switched off later, a selection made while on never expires.
    ProgramSettings.options.show = 0;
    Document.hideTime = 0;
    // Taken as a real deadline, 0 would be long past at this tick.
    Tick(window_, 0x7FFFFFFF);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");

    Document.hideTime = 1000;
    // With show off and the deadline passed, the unloaded document alone keeps the fields and
    // hideTime as they are.
    Document.loaded = 0;
    Tick(window_, 5000);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "secret");
    EXPECT_EQ(Document.hideTime, 1000u);
}
