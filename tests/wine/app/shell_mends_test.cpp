// Faults a review found in the shell, each kept from coming back.
#include "app/form_paint.h"
#include "app/program_records.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "settings/settings_root.h"
#include "settings/settings_store.h"
#include "wine/support/shell_fixture.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"

#include <shellapi.h>

#include <cstdio>

// The save command goes through SendMessageA, which returns only after the window has handled it,
// so the file can be read back straight away.
TEST_F(MainWindowTest, SaveWithoutADocumentLeavesTheLastFileAlone) {
    TempFolder folder;
    const std::string path = folder.File("last.cfy");
    ASSERT_TRUE(WriteWholeFile(path, "the previous document"));
    Create();
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    // The name still points at a real file, so only the loaded flag tells the save that there is
    // nothing to write.
    Document.loaded = 0;
    SendMessageA(window_, WM_COMMAND, IDM_SAVE, 0);
    EXPECT_EQ(ReadWholeFile(path), "the previous document");

    // Loaded and modified are both set here, leaving readOnly as the one reason to refuse the
    // write.
    Document.loaded = 1;
    Document.readOnly = 1;
    Document.modified = 1;
    SendMessageA(window_, WM_COMMAND, IDM_SAVE, 0);
    EXPECT_EQ(ReadWholeFile(path), "the previous document");
    Document.readOnly = 0;
}

TEST_F(MainWindowTest, ARestartedShellGetsTheTrayIconBack) {
    ProgramSettings.options.taskTray = 1;
    Create();
    ShowWindow(window_, SW_HIDE);
    TrayIconDelete(window_); // what a shell that went away leaves behind
    // If the deleted icon is still reported, the final check would pass without the window having
    // added anything, so the test is skipped.
    if (TrayIconExists(window_))
        GTEST_SKIP() << "this shell answers for icons it does not have";
    // RegisterWindowMessageA gives the same number for the same string across the session, so this
    // matches the message the taskbar broadcasts when it is created.
    SendMessageA(window_, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(TrayIconExists(window_));
}

TEST_F(MainWindowTest, AMissingIconIsReportedOnceNotAtEveryRepaint) {
    Create();
    HDC dc = GetDC(window_);
    DialogDriver driver;
    int boxes = 0;
    driver.Expect("Error", [&](DialogView& box) {
        ++boxes;
        box.Press(IDOK);
    });
    EXPECT_EQ(Draw_Icon(dc, 4321, POINT{0, 0}, GetSystemMetrics(SM_CXICON)), 0);
    driver.Finish();
    // A second box would have no step: the driver's watchdog would fail.
    EXPECT_EQ(Draw_Icon(dc, 4321, POINT{0, 0}, GetSystemMetrics(SM_CXICON)), 0);
    EXPECT_EQ(Draw_Icon(dc, 4321, POINT{0, 0}, GetSystemMetrics(SM_CXICON)), 0);
    ReleaseDC(window_, dc);
    EXPECT_EQ(boxes, 1);
}

TEST_F(MainWindowTest, TheSettingsAreSavedWhenTheSessionEnds) {
    SetSettingsRoot("Software\\CofferlyTests\\SessionEnd");
    Create();
    snprintf(Document.fileName, sizeof Document.fileName, "%s", "C:\\ended\\session.cfy");
    ProgramSettings.options.confirm = 0;
    // Windows asks first and then confirms: TRUE in WM_ENDSESSION means the session really is
    // ending, while FALSE would mean it was called off.
    EXPECT_TRUE(SendMessageA(window_, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(window_, WM_ENDSESSION, TRUE, 0);
    TakeQuit();
    // The process may end here, before the message loop returns.
    char stored[256] = "";
    ReadText("Options", "FileSpec", "", stored, sizeof stored);
    EXPECT_STREQ(stored, "C:\\ended\\session.cfy");
    // The checks above are EXPECTs, which carry on after a failure, so the default root is put
    // back even then.
    SetSettingsRoot(kDefaultSettingsRoot);
}
