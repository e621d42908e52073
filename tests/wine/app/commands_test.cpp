#include "wine/support/shell_fixture.h"

#include "app/commands.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/startup.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace {

bool Has(const std::vector<unsigned>& commands, unsigned command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

void SetKeyDown(UINT key, bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// A key press as the keyboard delivers it, with the modifier held in this
// thread's key state, run through the program's own message loop, which
// ends at once unless what the key opens ends it.
void PressKey(HWND target, UINT key, UINT modifier = 0, bool quit = true) {
    if (modifier)
        SetKeyDown(modifier, true);
    bool alt = modifier == VK_MENU;
    LPARAM flags = 1 | (alt ? 1 << 29 : 0);
    PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, flags);
    PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, flags | (3u << 30));
    if (quit)
        PostQuitMessage(0);
    EXPECT_EQ(RunMessageLoop(), 0);
    if (modifier)
        SetKeyDown(modifier, false);
}

} // namespace

TEST_F(MainWindowTest, ShellCommandsActThroughDoCommand) {
    Create();
    SendMessageA(window_, WM_COMMAND, IDM_TOP_MOST, 0);
    EXPECT_EQ(ProgramSettings.options.topMost, 1);
    EXPECT_TRUE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(MenuState(IDM_TOP_MOST) & MF_CHECKED, UINT(MF_CHECKED));
    SendMessageA(window_, WM_COMMAND, IDM_TOP_MOST, 0);
    EXPECT_EQ(ProgramSettings.options.topMost, 0);
    EXPECT_FALSE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(MenuState(IDM_TOP_MOST) & MF_CHECKED, 0u);

    SendMessageA(window_, WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_TRUE(SplashWindow && IsWindowVisible(SplashWindow));
    CloseSplash();

    SendMessageA(window_, WM_COMMAND, IDM_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_TRUE(IsWindowVisible(window_));
    ShowWindow(window_, SW_RESTORE);

    // A command without an operation does nothing but refresh the menus.
    Document.loaded = 1;
    SendMessageA(window_, WM_COMMAND, 4321, 0);
    EXPECT_EQ(MenuState(IDM_CLOSE) & MF_GRAYED, 0u);

    // Close, on a loaded document.
    SendMessageA(window_, WM_COMMAND, IDM_CLOSE, 0);
    EXPECT_FALSE(Document.loaded);
    EXPECT_EQ(MenuState(IDM_CLOSE) & MF_GRAYED, UINT(MF_GRAYED));

    ProgramSettings.options.confirm = 0;
    SendMessageA(window_, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(TakeQuit());
}

TEST_F(MainWindowTest, CloseNeverDropsChangesWithoutAsking) {
    Create();
    TempFolder folder;
    struct Case {
        const char* name;
        int autoSave;
        int readOnly;
        int answer; // 0: no question expected
        bool saved;
    } cases[] = {
        {"asked, No drops the changes", 0, 0, IDNO, false},
        {"asked, Yes saves them", 0, 0, IDYES, true},
        {"AutoSave saves without asking", 1, 0, 0, true},
        {"a read-only document is never saved", 0, 1, 0, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.File("doc" + std::to_string(++number) + ".cfy");
        Document.loaded = 1;
        Document.modified = 1;
        Document.autoSave = c.autoSave;
        Document.readOnly = c.readOnly;
        Document.recordCount = 1;
        Document.records[0] = Account("Bank", "me", "secret", "");
        snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());

        DialogDriver driver;
        if (c.answer) {
            driver.Expect("File Modified", [&](DialogView& box) {
                EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                          "File: '" + path +
                              "'\r\rThis document has been modified or edited.\r"
                              "Do you want to save the changes before closing?");
                box.Press(c.answer);
            });
        }
        SendMessageA(window_, WM_COMMAND, IDM_CLOSE, 0);
        driver.Finish();
        EXPECT_FALSE(Document.loaded);
        EXPECT_EQ(FileExists(path.c_str()), c.saved);
    }
}

TEST_F(MainWindowTest, AcceleratorsReachOnlyUsableCommands) {
    Create();
    HWND list = Item(IDC_ACCOUNT_LIST);
    CommandLog log(window_);

    // No document: Enter, Delete and Ctrl+E are greyed and give nothing.
    PressKey(list, VK_RETURN);
    PressKey(list, VK_DELETE);
    PressKey(list, 'E', VK_CONTROL);
    EXPECT_TRUE(log.Commands().empty());

    // Ctrl+T on any window of the thread toggles Always on Top.
    PressKey(list, 'T', VK_CONTROL);
    EXPECT_TRUE(Has(log.Commands(), IDM_TOP_MOST));
    EXPECT_EQ(ProgramSettings.options.topMost, 1);

    // With a writable document and an account picked they arrive.
    LoadAccounts({Account("A", "a", "p", ""), Account("B", "b", "q", "")}, 1);
    // These two open the editor and the delete question, which answer and
    // then end the loop: a quit that reaches a dialog's own loop leaves its
    // owner disabled under Wine.
    DialogDriver driver;
    driver.Expect(" Edit Account Information", [](DialogView& d) {
        d.Press(IDCANCEL);
        PostQuitMessage(0);
    });
    driver.Expect("Cofferly", [](DialogView& box) {
        box.Press(IDNO);
        PostQuitMessage(0);
    });
    PressKey(list, VK_RETURN, 0, false);
    PressKey(list, VK_DELETE, 0, false);
    driver.Finish();
    EXPECT_TRUE(IsWindowEnabled(window_));
    PressKey(list, 'A', VK_MENU);
    EXPECT_TRUE(Has(log.Commands(), IDM_EDIT_ACCOUNT));
    EXPECT_TRUE(Has(log.Commands(), IDM_DELETE_ACCOUNT));
    EXPECT_TRUE(Has(log.Commands(), IDM_SORT_ACCOUNT));

    // Picking "No Selection" greys them again.
    size_t before = log.Commands().size();
    Select(0);
    PressKey(list, VK_RETURN);
    PressKey(list, VK_DELETE);
    EXPECT_EQ(log.Commands().size(), before);
}

TEST_F(MainWindowTest, GreyedToolbarButtonSendsNoCommand) {
    Create();
    CommandLog log(window_);
    HWND toolbar = Item(IDC_TOOLBAR);
    auto click = [&](unsigned command) {
        RECT r;
        SendMessageA(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(toolbar, WM_LBUTTONUP, 0, at);
        Pump(50);
    };
    click(IDM_SAVE);
    EXPECT_FALSE(Has(log.Commands(), IDM_SAVE));
    click(IDM_ABOUT);
    EXPECT_TRUE(Has(log.Commands(), IDM_ABOUT));
}
