/*
 * Runs the program's start against live windows: the splash box, then the command line, then a
 * second start while the first is running. The tests read results back from shared globals such as
 * SplashWindow, ProgramSettings and Document, so a check depends on the call just before it. A
 * modal box would block its caller, so the answer to it is queued on a DialogDriver before the
 * call, and Finish is called after it. Some tests leave out Create to exercise the stage at which
 * there is no main window yet.
 */
#include "wine/support/shell_fixture.h"

#include "app/splash.h"
#include "app/program_records.h"
#include "app/startup.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "ui/strings.h"
#include "win/app_values.h"
#include "wine/support/dialog_driver.h"

#include <commctrl.h>

#include <string>

namespace {

// Restarts the search after the last window found until none is left. It looks among top-level
// windows by class atom 500, so a box belonging to another process would count as well.
int CountSplashWindows() {
    int count = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, MAKEINTATOM(500), nullptr); w;
         w = FindWindowExA(nullptr, w, MAKEINTATOM(500), nullptr))
        ++count;
    return count;
}

// Goes up one folder from the running test: C:\b\tests\t.exe gives C:\b\tests\..\cofferly.exe.
std::string ProgramPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string tests(path);
    return tests.substr(0, tests.rfind('\\')) + "\\..\\cofferly.exe";
}

// Whether a lies above b in the z-order.
bool Above(HWND a, HWND b) {
    // The walk goes from the top downwards, so the window met first is the higher one. If neither
    // is met the answer is false.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == a)
            return true;
        if (w == b)
            return false;
    }
    return false;
}

} // namespace

TEST_F(MainWindowTest, SplashBoxOpensOnceCentredAndClosesOnLeftClickOrKey) {
    // Set before Create, so that the splash box has a topmost main window to rise above.
    ProgramSettings.options.topMost = 1;
    Create();
    ASSERT_TRUE(ShowSplash());
    // A second call also reports success, but the count below must stay at one.
    ASSERT_TRUE(ShowSplash());
    EXPECT_EQ(CountSplashWindows(), 1);
    RECT r;
    GetWindowRect(SplashWindow, &r);
    EXPECT_EQ(r.right - r.left, 449);
    EXPECT_EQ(r.bottom - r.top, 180);
    // Integer division drops the half pixel: a desktop 1024 wide gives (1024 - 449) / 2 = 287.
    EXPECT_EQ(r.left, (App.desktop.right - 449) / 2);
    EXPECT_EQ(r.top, (App.desktop.bottom - 180) / 2);
    EXPECT_TRUE(GetWindowLongA(SplashWindow, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(Above(SplashWindow, window_)) << "above an Always on Top main window";
    EXPECT_EQ(WindowText(SplashWindow), "Splash");

    SendMessageA(SplashWindow, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    ASSERT_TRUE(SplashWindow) << "a right click leaves it";
    SendMessageA(SplashWindow, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(SplashWindow, nullptr);
    EXPECT_EQ(CountSplashWindows(), 0);

    // Opening it again shows that a closed box does not block a later one.
    ShowSplash();
    SendMessageA(SplashWindow, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(SplashWindow, nullptr);
}

// A box opening over the splash box closes it first: before the main window
// exists the splash itself carries the shell's events, after it both do.
TEST_F(MainWindowTest, ABoxClosesTheSplashBoxBeforeAndAfterTheMainWindowExists) {
    // The case without a main window has to run first, since nothing in the loop takes the window
    // away again.
    for (bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow ? "main window" : "no main window yet");
        if (mainWindow)
            Create();
        ASSERT_TRUE(ShowSplash());
        // Closing clears SplashWindow, so the handle is kept here for IsWindow to test.
        HWND splash = SplashWindow;
        DialogDriver driver;
        bool splashGone = false;
        driver.Expect("Error", [&](DialogView& box) {
            // Taken while the error box is still open, which proves the splash box closed before
            // it and not along with it.
            splashGone = !IsWindow(splash);
            box.Press(IDOK);
        });
        NoticeBoxText("over the splash");
        driver.Finish();
        EXPECT_TRUE(splashGone);
        EXPECT_EQ(SplashWindow, nullptr);
    }
}

TEST_F(MainWindowTest, SplashBoxPaintsTheTitlePicture) {
    ShowSplash();
    Pump(100);
    HDC dc = GetDC(SplashWindow);
    // The picture's right half is light grey; the form's background is not
    // that exact colour under Wine's theme.
    EXPECT_EQ(GetPixel(dc, 440, 5), RGB(192, 192, 192));
    ReleaseDC(SplashWindow, dc);
    RECT picture;
    ASSERT_TRUE(PicSize(IDB_TITLE, &picture));
    EXPECT_EQ(picture.right, 449);
    EXPECT_EQ(picture.bottom, 180);
}

TEST_F(MainWindowTest, CommandLineAcceptsOnlyACompletePath) {
    EXPECT_EQ(ParseCommandLine("", Program), 1);
    EXPECT_EQ(ProgramSettings.options.commandLineFile, 0);

    // The quotes are dropped and the spaces between them stay in the path.
    EXPECT_EQ(ParseCommandLine("\"C:\\My Files\\Home Accounts.cfy\"", Program), 1);
    EXPECT_STREQ(ProgramSettings.options.fileSpec, "C:\\My Files\\Home Accounts.cfy");
    EXPECT_EQ(ProgramSettings.options.commandLineFile, 1);

    // Put back by hand after the accepted path, or the last check could not tell that the refused
    // one left it at 0.
    ProgramSettings.options.commandLineFile = 0;
    DialogDriver driver;
    driver.Expect("Error", [](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT), "Cmd: Accounts.cfy\r\rPlease specify the complete "
                                          "drive, path\rand file name on the command line");
        box.Press(IDOK);
    });
    EXPECT_EQ(ParseCommandLine("Accounts.cfy", Program), 0);
    driver.Finish();
    EXPECT_EQ(ProgramSettings.options.commandLineFile, 0);
}

TEST_F(MainWindowTest, CommandLineSetupSwitchOpensTheSheetOnItsExplorerPage) {
    DialogDriver driver;
    driver.Expect(" Cofferly Options", [](DialogView& sheet) {
        HWND tabs = PropSheet_GetTabControl(sheet.get());
        // Tabs count from 0, so 2 is the third page.
        EXPECT_EQ(TabCtrl_GetCurSel(tabs), 2);
        EXPECT_EQ(sheet.Owner(), nullptr) << "no main window yet";
        HWND page = PropSheet_GetCurrentPageHwnd(sheet.get());
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_ADD_START_MENU), UINT(BST_CHECKED));
        sheet.Press(IDCANCEL);
    });
    EXPECT_EQ(ParseCommandLine("-SETUP", Program), 1);
    driver.Finish();
    // Cancelled: the request waits for the next sheet closed with OK.
    EXPECT_EQ(ProgramSettings.options.shortcutRequests.addStartMenu, 1);
    EXPECT_EQ(ProgramSettings.options.commandLineFile, 0);
}

TEST_F(MainWindowTest, SecondStartBringsTheHiddenWindowBackAndEnds) {
    Create();
    // Hidden first, so that being visible at the end can be put down to the second start.
    ShowWindow(window_, SW_HIDE);
    std::string command = "\"" + ProgramPath() + "\" C:\\other.cfy";
    // The second instance shows our window, which needs our messages pumped.
    DWORD exitCode;
    ASSERT_TRUE(RunPumping(command, 20000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    Pump(50);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_FALSE(Document.loaded) << "the second start's path is ignored";
}
