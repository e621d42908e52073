// The security options of the main window on a real document file: the lock
// after a time without use and with the session, and hiding the shown
// account on minimising.
#include "app/document_lock.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "resources/resource_ids.h"
#include "wine/document/file_commands_fixture.h"

#include <wtsapi32.h>

#include <cstring>

namespace {

class SecurityOptionsTest : public FileCommandsTest {
  protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        path_ = folder_.File("locked.cfy");
    }
    void TearDown() override {
        FileCommandsTest::TearDown();
        SetIdleLockMinute(60000);
    }
    // The options as the sheet leaves them, with a written document of three
    // accounts open and changed.
    void OpenChanged(const AppSettings& options) {
        ProgramSettings.options = options;
        FollowLockOptions(window_, ProgramSettings.options);
        OpenWritten(path_, 3, "pw");
        Document.autoSave = options.autoSave;
        snprintf(Document.records[0].comments, sizeof Document.records[0].comments, "changed");
        Document.modified = 1;
    }
    void SessionMessage(WPARAM event) { SendMessageA(window_, WM_WTSSESSION_CHANGE, event, 0); }
    void Use() { PostMessageA(window_, WM_KEYDOWN, VK_DOWN, 0); }
    // Locked as the user sees it: the name over an empty list, no records.
    void ExpectLocked() {
        EXPECT_TRUE(DocumentLocked());
        EXPECT_EQ(Document.loaded, 0);
        EXPECT_EQ(Document.recordCount, 0u);
        EXPECT_EQ(Document.records[0].accountName[0], '\0');
        EXPECT_EQ(WindowText(window_), "locked - Cofferly");
        EXPECT_EQ(ListEntries(), "");
        EXPECT_FALSE(ListEnabled());
    }
    // Opened again from the file, with the change the lock saved.
    void ExpectOpenAgain() {
        EXPECT_FALSE(DocumentLocked());
        EXPECT_EQ(Document.loaded, 1);
        EXPECT_EQ(Document.recordCount, 3u);
        EXPECT_STREQ(Document.records[0].comments, "changed");
        EXPECT_EQ(ListEntries().substr(0, 13), "No Selection|");
    }
    AppSettings Options() const { return ProgramSettings.options; }

    std::string path_;
};

} // namespace

TEST_F(SecurityOptionsTest, AnIdleDocumentIsSavedByAutoSaveLockedAndOpenedAgainAtTheNextUse) {
    SetIdleLockMinute(600); // the timer's minute made 0.6 s
    AppSettings options = Options();
    options.lockIdle = 1;
    options.autoSave = 1;
    OpenChanged(options);

    // Use keeps it open past its time.
    for (int i = 0; i < 12; ++i) {
        Use();
        Pump(100);
    }
    EXPECT_EQ(Document.loaded, 1);

    DWORD start = GetTickCount();
    while (Document.loaded && GetTickCount() - start < 3000)
        Pump(50);
    ExpectLocked();
    EXPECT_EQ(ReadFacts(path_).count, 3u);

    ExpectEnterPassword("pw");
    Use();
    driver_.Pump(3000);
    driver_.Finish();
    ExpectOpenAgain();
}

TEST_F(SecurityOptionsTest, ASessionLockAsksTheSaveQuestionAndTheNextUseAsksThePassword) {
    AppSettings options = Options();
    options.lockOnSessionLock = 1;
    OpenChanged(options);

    SessionMessage(WTS_SESSION_UNLOCK);
    EXPECT_EQ(Document.loaded, 1);
    // Cancel: open and unlocked, the change kept.
    ExpectBox("File Modified", IDCANCEL);
    SessionMessage(WTS_SESSION_LOCK);
    EXPECT_EQ(Document.loaded, 1);
    EXPECT_FALSE(DocumentLocked());
    EXPECT_EQ(Document.modified, 1);

    ExpectBox("File Modified", IDYES);
    SessionMessage(WTS_SESSION_LOCK);
    ExpectLocked();

    // Back from the taskbar: the password, and the same file again.
    ShowWindow(window_, SW_MINIMIZE);
    ExpectEnterPassword("pw");
    ShowWindow(window_, SW_RESTORE);
    driver_.Pump(3000);
    ExpectOpenAgain();

    // A document command while locked asks too; Cancel leaves it closed and
    // ends the lock, so the next Open is an Open again.
    SessionMessage(WTS_SESSION_LOCK);
    ExpectLocked();
    ExpectCancel("Document Access Password");
    Command(IDM_OPEN);
    EXPECT_FALSE(DocumentLocked());
    EXPECT_EQ(Document.loaded, 0);
    EXPECT_EQ(WindowText(window_), "Cofferly");
    ExpectCancel(kOpenCaption);
    Command(IDM_OPEN);
    driver_.Finish();
}

TEST_F(SecurityOptionsTest, ALockWaitsForAnOpenDialogAndNothingLocksWithTheOptionsOff) {
    SetIdleLockMinute(600);
    OpenChanged(Options());
    Document.modified = 0;
    SessionMessage(WTS_SESSION_LOCK);
    Pump(1500);
    EXPECT_EQ(Document.loaded, 1);

    AppSettings options = Options();
    options.lockOnSessionLock = 1;
    ProgramSettings.options = options;
    FollowLockOptions(window_, options);
    EnableWindow(window_, FALSE); // as under a modal dialog
    SessionMessage(WTS_SESSION_LOCK);
    Pump(200);
    EXPECT_EQ(Document.loaded, 1);
    EnableWindow(window_, TRUE);
    Pump(200);
    ExpectLocked();
}

// An idle lock does not wait for a dialog left open: the dialog is
// cancelled, and nothing typed into it is kept.
TEST_F(SecurityOptionsTest, AnIdleLockCancelsTheOpenDialogsAndKeepsNothingTypedInThem) {
    SetIdleLockMinute(600);
    AppSettings options = Options();
    options.lockIdle = 1;
    options.autoSave = 1;
    struct Case {
        const char* name;
        unsigned command;
        const char* caption;
        int field; // typed into and left open; 0 for none
    } cases[] = {
        {"the account editor", IDM_EDIT_ACCOUNT, " Edit Account Information",
         IDC_EDITOR_ACCOUNT_NAME},
        {"the password dialog", IDM_FILE_PASSWORD, "Change Document Access Password", 101},
        {"the Options sheet", IDM_OPTIONS, " Cofferly Options", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenChanged(options);
        const std::string name = Document.records[0].accountName;
        if (c.command == IDM_FILE_PASSWORD)
            Command(IDM_SAVE); // a changed document's password is not changed
        Select(1);
        bool shown = false;
        driver_.Expect(c.caption, [&](DialogView& dialog) {
            shown = true;
            if (c.field)
                dialog.SetText(c.field, "typed, never kept");
        });
        const DWORD start = GetTickCount();
        Command(c.command);
        EXPECT_TRUE(shown);
        EXPECT_LT(GetTickCount() - start, 3000u) << "cancelled, not by the test's watchdog";
        Pump(100);
        ExpectLocked();
        EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("pw"));

        ExpectEnterPassword("pw");
        Use();
        driver_.Pump(3000);
        driver_.Finish();
        ExpectOpenAgain();
        EXPECT_EQ(Document.records[0].accountName, name);
    }
}

// Moving the mouse over the window is use; a cursor left where it is, or
// moving while locked, asks nothing.
TEST_F(SecurityOptionsTest, MovingTheMouseOverTheWindowIsUseButOpensNothingWhileLocked) {
    SetIdleLockMinute(600);
    AppSettings options = Options();
    options.lockIdle = 1;
    options.autoSave = 1;
    OpenChanged(options);
    SetForegroundWindow(window_);
    RECT area;
    GetWindowRect(window_, &area);
    area.top += 60; // below the caption, the menu and the toolbar
    for (int i = 0; i < 12; ++i) {
        SetCursorPos(area.left + 5 + (i % 2) * 10, area.top + 5);
        Pump(100);
    }
    EXPECT_EQ(Document.loaded, 1) << "kept open by the moves";

    DWORD start = GetTickCount();
    while (Document.loaded && GetTickCount() - start < 3000)
        Pump(50);
    ExpectLocked();
    for (int i = 0; i < 4; ++i) {
        SetCursorPos(area.left + 5 + (i % 2) * 10, area.top + 5);
        Pump(100);
    }
    EXPECT_FALSE(FindWindowA(nullptr, "Document Access Password"));
    EXPECT_TRUE(DocumentLocked());
}

TEST_F(SecurityOptionsTest, MinimisingOrGoingToTheTrayHidesTheShownAccountWhenAsked) {
    auto showFirst = [this] {
        SendMessageA(Item(IDC_ACCOUNT_LIST), CB_SETCURSEL, 1, 0);
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(IDC_ACCOUNT_LIST)));
        ASSERT_NE(WindowText(Item(IDC_PASSWORD)), "");
    };
    OpenChanged(Options());
    showFirst();
    ShowWindow(window_, SW_MINIMIZE);
    EXPECT_NE(WindowText(Item(IDC_PASSWORD)), "");
    ShowWindow(window_, SW_RESTORE);

    ProgramSettings.options.hideOnMinimize = 1;
    ShowWindow(window_, SW_MINIMIZE);
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(WindowText(Item(IDC_PASSWORD)), "");
    EXPECT_EQ(WindowText(Item(IDC_USER_NAME)), "");
    ShowWindow(window_, SW_RESTORE);

    ProgramSettings.options.taskTray = 1;
    showFirst();
    SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(WindowText(Item(IDC_PASSWORD)), "");
}
