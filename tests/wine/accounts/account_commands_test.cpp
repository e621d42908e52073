/*
 * Sends the add, delete and copy commands to the main window and compares the account table, the
 * list, the modified flag and the clipboard with what each should leave. Where a dialog is due,
 * its answer is queued on a DialogDriver before the command, since Command returns only after the
 * dialog has closed. List entry 0 is "No Selection", so record i is shown at entry i + 1.
 */
#include "account_fixture.h"

#include "accounts/account_commands.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/support/dialog_driver.h"

#include <cstdio>
#include <cstring>

namespace {

void PutOnClipboard(const char* text) {
    // A failed assertion ends only this helper, not the test that called it.
    ASSERT_EQ(CopyTextToClipboard(nullptr, text), 1);
}

} // namespace

TEST_F(AccountTest, AddingStopsAtTheLargestTable) {
    std::vector<AccountRecord> records;
    // 1023 records, A0000 to A1022, leave exactly one of the 1024 places free.
    for (int i = 0; i < 1023; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "A%04d", i);
        records.push_back(Account(name, "l", "p", ""));
    }
    LoadAccounts(records, 0);
    DialogDriver driver;
    driver.Expect(" Add a New Account", [](DialogView& d) {
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, "Last");
        d.Press(IDOK);
    });
    Command(IDM_ADD_ACCOUNT);
    driver.Finish();
    ASSERT_EQ(Document.recordCount, 1024u);
    EXPECT_EQ(ListSelection(), 1024);
    EXPECT_STREQ(Document.records[1023].accountName, "Last");

    // The 1025th: no editor, nothing changes.
    Document.modified = 0;
    DialogDriver none;
    // Called directly because Command drops the result; 0 tells that nothing was added.
    EXPECT_EQ(AddAccount(Program.form, Document, ProgramSettings.options), 0);
    none.Finish();
    EXPECT_EQ(none.Rescued(), 0);
    EXPECT_EQ(Document.recordCount, 1024u);
    EXPECT_EQ(Document.modified, 0);
    ExpectSavedAndReadBack();
}

TEST_F(AccountTest, CancellingANewAccountLeavesTheTableAsItWas) {
    LoadAccounts({Account("Bank", "me", "pw", "")}, 1);
    DialogDriver driver;
    driver.Expect(" Add a New Account", [](DialogView& d) {
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, "Dropped");
        d.Press(IDCANCEL);
    });
    Command(IDM_ADD_ACCOUNT);
    driver.Finish();
    EXPECT_EQ(Document.recordCount, 1u);
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Bank"});
    EXPECT_EQ(ListSelection(), 1);
    EXPECT_EQ(Document.modified, 0);
}

TEST_F(AccountTest, DeletingAsksAndKeepsTheOtherAccountsInOrder) {
    LoadAccounts({Account("A1", "a", "1", ""), Account("A2", "b", "2", ""),
                  Account("A3", "c", "3", ""), Account("A4", "d", "4", ""),
                  Account("A5", "e", "5", "")},
                 2);
    // A sort order other than 0 shows that deleting keeps it, where adding an account resets it to
    // 0.
    Document.sortOrder = 1;
    // No comes first and must leave A2 both stored and selected, or the second round would not
    // find its name in the question.
    for (int answer : {IDNO, IDYES}) {
        DialogDriver driver;
        driver.Expect("Cofferly", [&](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                      "\rAccount: 'A2'\r\rThere is no Undo command for deleted accounts.\r"
                      "Are you sure you want to remove this entry?");
            EXPECT_TRUE(box.IsDefaultButton(IDYES));
            box.Press(answer);
        });
        Command(IDM_DELETE_ACCOUNT);
        driver.Finish();
    }
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A1", "A3", "A4", "A5"}));
    ASSERT_EQ(Document.recordCount, 4u);
    // The records behind A2 move down one place: A3 goes from index 2 to 1 and A5 from 4 to 3.
    EXPECT_STREQ(Document.records[1].loginName, "c");
    EXPECT_STREQ(Document.records[3].password, "5");
    EXPECT_EQ(ListSelection(), 0);
    EXPECT_EQ(FieldText(IDC_USER_NAME), "");
    EXPECT_EQ(Document.modified, 1);
    EXPECT_EQ(Document.sortOrder, 1);
    // The slot that fell out of use keeps no copy of a password.
    EXPECT_STREQ(Document.records[4].password, "");
    ExpectSavedAndReadBack();

    // The only account: the list keeps "No Selection" alone.
    LoadAccounts({Account("Only", "o", "p", "")}, 1);
    DialogDriver driver;
    driver.Expect("Cofferly", [](DialogView& box) { box.Press(IDYES); });
    Command(IDM_DELETE_ACCOUNT);
    driver.Finish();
    EXPECT_EQ(Document.recordCount, 0u);
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCOUNT, 0, 0), 1);

    // Nothing selected: nothing asked.
    DialogDriver none;
    EXPECT_EQ(DeleteAccount(Program.form, Document), 0);
    none.Finish();
    EXPECT_EQ(none.Rescued(), 0);
}

TEST_F(AccountTest, CopyPutsThePasswordOnTheClipboardAndNothingElse) {
    LoadAccounts({Account("Bank", "me", "s3cret pass", ""), Account("Bare", "b", "", "")}, 1);
    // Known text goes on first, so a copy that did nothing could not pass on what an earlier test
    // left.
    PutOnClipboard("before");
    Document.hideTime = 0;
    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(ClipboardText(), "s3cret pass");
    EXPECT_EQ(Document.modified, 0);
    EXPECT_EQ(Document.hideTime, 0u);

    // No password, or no selection: the clipboard keeps what it had.
    PutOnClipboard("before");
    // Entry 2 is the account with an empty password. One check after both calls is enough, since
    // neither may touch the clipboard.
    Select(2);
    EXPECT_EQ(CopyPassword(Program.form, Document, 0), 0);
    Select(0);
    EXPECT_EQ(CopyPassword(Program.form, Document, 0), 0);
    EXPECT_EQ(ClipboardText(), "before");
}
