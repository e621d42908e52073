/*
 * Sends the main window the messages that close, minimise or quit it and checks whether it ends,
 * hides or stays. The exit question is answered by a DialogDriver, which must be given its answer
 * before the message is sent, because the sending call does not return until the box is closed;
 * Finish follows. ProgramSettings is shared with the program: confirm decides whether the question
 * appears, and taskTray, set before Create, turns the close box into a hide. TakeQuit tells
 * whether the program was asked to end.
 */
#include "wine/support/shell_fixture.h"

#include "app/exit_confirmation.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/tray_icon.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/support/dialog_driver.h"

#include <shellapi.h>

namespace {

const char kExitCaption[] = " Exit Cofferly for Windows 95/NT";

// The shell knows our icon when it lets us change it.

void Tray(HWND window, UINT mouse) {
    // Imitates the shell's callback, which passes the icon's id in wParam and the mouse message in
    // lParam.
    SendMessageA(window, kTrayNotifyMessage, kTrayIconId, mouse);
}

} // namespace

TEST_F(MainWindowTest, ExitQuestionNamesTheProductAndKeepsTheWindowOnNo) {
    Create();
    DialogDriver driver;
    driver.Expect(kExitCaption, [](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_EXIT_QUESTION),
                  "You are about to exit Cofferly for Windows 95/NT.\r"
                  "Are you sure you want to quit Cofferly at this time?");
        EXPECT_EQ(box.Text(IDC_EXIT_CONFIRM), "&Always Confirm Cofferly Exits");
        EXPECT_EQ(IsDlgButtonChecked(box.get(), IDC_EXIT_CONFIRM), BST_CHECKED);
        EXPECT_TRUE(box.IsDefaultButton(IDOK));
        EXPECT_EQ(box.FocusId(), IDOK);
        EXPECT_TRUE(box.IsTopMost());
        // The icon carries no id of its own to look up, so it is taken as the box's first child.
        HWND icon = GetWindow(box.get(), GW_CHILD);
        EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0) << GetDlgCtrlID(icon);
        // A change of the box is forgotten when the answer is No.
        CheckDlgButton(box.get(), IDC_EXIT_CONFIRM, BST_UNCHECKED);
        box.Press(IDCANCEL);
    });
    // The second answer is queued in advance: WM_CLOSE uses up the first, and the Exit command the
    // second.
    driver.Expect(kExitCaption, [](DialogView& box) { box.Key(VK_ESCAPE); });
    SendMessageA(window_, WM_CLOSE, 0, 0);
    SendMessageA(window_, WM_COMMAND, IDM_EXIT, 0);
    driver.Finish();
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(ProgramSettings.options.confirm, 1);
    EXPECT_FALSE(TakeQuit());
}

TEST_F(MainWindowTest, ClearingTheCheckBoxAndAnsweringYesSwitchesConfirmOff) {
    Create();
    DialogDriver driver;
    driver.Expect(kExitCaption, [](DialogView& box) {
        // Posted, so the click passes through the box's message queue as a user's would.
        PostMessageA(box.Item(IDC_EXIT_CONFIRM), BM_CLICK, 0, 0);
        box.Key(VK_RETURN);
    });
    SendMessageA(window_, WM_CLOSE, 0, 0);
    driver.Finish();
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(TakeQuit());
    EXPECT_EQ(ProgramSettings.options.confirm, 0);

    // The next exit asks nothing.
    Create();
    // No answer is prepared here, as confirm is now 0 and the window must go at once.
    SendMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(TakeQuit());
}

TEST_F(MainWindowTest, ExitQuestionWithoutAFlagHidesTheCheckBox) {
    Create();
    ShowSplash();
    DialogDriver driver;
    driver.Expect(kExitCaption, [](DialogView& box) {
        EXPECT_FALSE(IsWindowVisible(box.Item(IDC_EXIT_CONFIRM)));
        box.Press(IDOK);
    });
    // With a null flag there is nowhere to store the check box's state, so the box is hidden and
    // the answer alone is returned.
    EXPECT_EQ(ConfirmExit(window_, nullptr), 1);
    driver.Finish();
    EXPECT_EQ(SplashWindow, nullptr) << "the question closes the splash box first";
}

TEST_F(MainWindowTest, WithoutTheTrayMinimiseAndCloseBoxBehaveNormally) {
    Create();
    ShowWindow(window_, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_TRUE(IsWindowVisible(window_));
    ShowWindow(window_, SW_RESTORE);

    DialogDriver driver;
    driver.Expect(kExitCaption, [](DialogView& box) { box.Press(IDOK); });
    SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    driver.Finish();
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(TakeQuit());
}

TEST_F(MainWindowTest, TrayIconHidesAndBringsBackTheWindow) {
    // Must be set before Create, which adds the icon.
    ProgramSettings.options.taskTray = 1;
    Create();
    EXPECT_TRUE(TrayIconExists(window_));

    SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(window_)) << "the close box only hides";
    // Moving over the icon and releasing the button are ignored; the press is what brings the
    // window back.
    Tray(window_, WM_MOUSEMOVE);
    Tray(window_, WM_LBUTTONUP);
    EXPECT_FALSE(IsWindowVisible(window_));
    Tray(window_, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window_));

    ShowWindow(window_, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window_)) << "minimising leaves only the tray icon";
    Tray(window_, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window_));
    // Being visible is not enough after minimising: the window must be restored as well.
    EXPECT_FALSE(IsIconic(window_));

    // The right button shows the window, then asks; No keeps it shown.
    ShowWindow(window_, SW_HIDE);
    DialogDriver driver;
    driver.Expect(kExitCaption, [this](DialogView& box) {
        EXPECT_TRUE(IsWindowVisible(window_));
        box.Press(IDCANCEL);
    });
    Tray(window_, WM_RBUTTONDOWN);
    driver.Finish();
    EXPECT_TRUE(IsWindowVisible(window_));

    // Exit from the menu still ends the program and takes the icon away.
    ProgramSettings.options.confirm = 0;
    // IDM_EXIT ends the program even with the tray icon on, unlike SC_CLOSE above.
    SendMessageA(window_, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(TakeQuit());
    EXPECT_FALSE(TrayIconExists(window_));
}
