// A command the menu greys does nothing when its WM_COMMAND arrives anyway,
// from another program or a stale toolbar: the document, its file, the title
// and the list stay as they were, and no window opens.
#include "wine/support/shell_fixture.h"

#include "app/command_table.h"
#include "app/menu_update.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "wine/support/temp_folder.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Refuses every window the thread tries to create while it lives and counts
// them: a box or dialog that would open is seen without waiting for an answer.
class NoWindowOpens {
  public:
    NoWindowOpens() {
        opened_ = 0;
        hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~NoWindowOpens() { UnhookWindowsHookEx(hook_); }
    NoWindowOpens(const NoWindowOpens&) = delete;
    NoWindowOpens& operator=(const NoWindowOpens&) = delete;
    int Opened() const { return opened_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            ++opened_;
            return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static int opened_;
    HHOOK hook_;
};
int NoWindowOpens::opened_ = 0;

class GreyedCommands : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        file_ = folder_.File("kept.cfy");
        ASSERT_TRUE(WriteWholeFile(file_, "the document on disk"));
    }

    // Sends every command the menu shows greyed now; each must leave
    // everything as it was. Returns how many were sent.
    int SendEveryGreyedCommand(const char* state) {
        SCOPED_TRACE(state);
        snprintf(Document.fileName, sizeof Document.fileName, "%s", file_.c_str());
        UpdateMenus(window_, Document, ProgramSettings.options);
        const std::string title = WindowText(window_);
        const LRESULT selection = SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0);
        auto before = std::make_unique<AccountDocument>(Document);
        int sent = 0;
        for (const CommandRow& row : kCommandTable) {
            if (!(MenuState(row.id) & MF_GRAYED))
                continue;
            SCOPED_TRACE(row.id);
            ++sent;
            NoWindowOpens watch;
            SendMessageA(window_, WM_COMMAND, row.id, 0);
            EXPECT_EQ(watch.Opened(), 0);
            EXPECT_EQ(std::memcmp(before.get(), &Document, sizeof Document), 0);
            EXPECT_EQ(WindowText(window_), title);
            EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), selection);
            EXPECT_EQ(ReadWholeFile(file_), "the document on disk");
            EXPECT_TRUE(MenuState(row.id) & MF_GRAYED);
        }
        return sent;
    }

    TempFolder folder_;
    std::string file_;
};

} // namespace

TEST_F(GreyedCommands, WithoutADocument) {
    Create();
    EXPECT_EQ(SendEveryGreyedCommand("no document"), 15);
}

TEST_F(GreyedCommands, OnAnUnchangedDocument) {
    Create();
    // One account, chosen, with neither password nor web site.
    LoadAccounts({Account("Bank", "me", "", "")}, 1);
    EXPECT_EQ(SendEveryGreyedCommand("unchanged, one account"), 6);
}

TEST_F(GreyedCommands, OnAChangedReadOnlyDocument) {
    Create();
    LoadAccounts({Account("Bank", "me", "pw", "bank.example"), Account("Mail", "you", "pw2", ""),
                  Account("Shop", "us", "", "shop.example")},
                 1);
    Document.readOnly = 1;
    Document.modified = 1;
    Document.sortOrder = kSortByAccountName;
    EXPECT_EQ(SendEveryGreyedCommand("changed, read-only"), 8);
}

TEST_F(GreyedCommands, OnAChangedFullDocumentWithNothingChosen) {
    Create();
    LoadAccounts({Account("First", "me", "pw", "first.example")}, 0);
    Document.recordCount = kMaxRecords;
    for (uint32_t i = 1; i < kMaxRecords; ++i)
        snprintf(Document.records[i].accountName, sizeof Document.records[i].accountName,
                 "Account %u", i);
    Document.modified = 1;
    EXPECT_EQ(SendEveryGreyedCommand("changed, full, nothing chosen"), 6);
}
