/*
 * Creates the real main window and checks its layout, painting, menus, toolbar, title, timer and
 * closing against fixed figures. The tests share the globals ProgramSettings, Document and App
 * with the program, so options that matter at start are set before Create, and document fields
 * before the call that refreshes the menus. LoadAccounts and Select drive the account list, Pump
 * lets timers and painting run, and Destroy must come before a second Create in the same test. The
 * coordinates hold at 96 DPI.
 */
#include "wine/support/shell_fixture.h"

#include "app/display_timer.h"
#include "app/form_layout.h"
#include "app/program_records.h"
#include "app/main_window.h"
#include "app/menu_update.h"
#include "app/title.h"
#include "app/toolbar.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "wine/support/temp_folder.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace {

// One child of the form as it should be at 96 DPI. An id of -1 marks a caption, and a height of 0
// means the height is not checked, as for the combo box.
struct ExpectedControl {
    int id;
    const char* className;
    int x, y, width, height;
    const char* text;
    bool enabled;
};

// The top left corners of the fields' icons in the client area, account
// first, and the side of their squares.
const POINT kFieldIcons[] = {{15, 45}, {15, 90}, {15, 130}, {15, 168}, {15, 210}};
// Position plus side gives an icon's lower edge: the account icon spans the rows 45 to 76.
const int kIconSide = 32;

// Reads the colour back from the brush itself, which is meaningful for a solid brush.
COLORREF BrushColour(HBRUSH brush) {
    LOGBRUSH description = {};
    GetObjectA(brush, sizeof description, &description);
    return description.lbColor;
}

} // namespace

TEST_F(MainWindowTest, OpensAtTheRememberedCornerWithTheFixedForm) {
    // Set before Create, which reads the remembered corner as it places the window.
    ProgramSettings.options.mainWindow.left = 123;
    ProgramSettings.options.mainWindow.top = 77;
    Create();

    RECT client, outer;
    GetClientRect(window_, &client);
    GetWindowRect(window_, &outer);
    EXPECT_EQ(client.right, 369);
    EXPECT_EQ(client.bottom, 311);
    EXPECT_EQ(outer.left, 123);
    EXPECT_EQ(outer.top, 77);
    EXPECT_EQ(WindowText(window_), "Cofferly");
    LONG style = GetWindowLongA(window_, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    // A fixed form: with neither a sizing border nor a maximise box the layout never has to be
    // worked out again for a new size.
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(DisplayTimerRunning());

    // The children in creation order after the toolbar: captions, list, fields.
    const ExpectedControl expected[] = {
        {-1, "Static", 65, 40, 275, 16, " Account", false},
        {IDC_ACCOUNT_LIST, "ComboBox", 65, 56, 295, 0, "", false},
        {-1, "Static", 65, 85, 275, 16, "User Name", false},
        {IDC_USER_NAME, "Static", 65, 101, 275, 18, "", true},
        {-1, "Static", 65, 125, 275, 16, "Password", false},
        {IDC_PASSWORD, "Static", 65, 141, 275, 18, "", true},
        {-1, "Static", 65, 165, 275, 16, "Web Site", false},
        {IDC_WEB_SITE, "Static", 65, 181, 275, 18, "", true},
        {-1, "Static", 65, 205, 275, 16, "Comments", false},
        {IDC_COMMENTS, "Static", 65, 221, 275, 80, "", true},
    };
    // Starts behind the toolbar and follows the sibling chain, so a control added or moved in the
    // form must be added at the same place in the table.
    HWND child = GetWindow(Item(IDC_TOOLBAR), GW_HWNDNEXT);
    for (const ExpectedControl& e : expected) {
        // Fields without a text are named by their id in a failure message.
        SCOPED_TRACE(e.text[0] ? e.text : std::to_string(e.id));
        ASSERT_TRUE(child);
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        EXPECT_STREQ(className, e.className);
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        RECT r;
        GetWindowRect(child, &r);
        // Turns both corners from screen into client coordinates, the ones the table uses.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, e.x);
        EXPECT_EQ(r.top, e.y);
        EXPECT_EQ(r.right - r.left, e.width);
        if (e.height) {
            EXPECT_EQ(r.bottom - r.top, e.height);
        }
        EXPECT_EQ(WindowText(child), e.text);
        // IsWindowEnabled may return any nonzero value for true, so it is reduced to a bool before
        // the comparison.
        EXPECT_EQ(IsWindowEnabled(child) != FALSE, e.enabled);
        if (e.id != -1 && e.id != IDC_ACCOUNT_LIST) {
            EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & SS_SUNKEN);
        }
        // At 96 DPI the controls use the stock font itself, so the handles can be compared
        // directly.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)),
                  GetStockObject(ANSI_VAR_FONT));
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Item(IDC_TOOLBAR), TB_BUTTONCOUNT, 0, 0), 21);

    // The entries' commands in order, 0 for a separator; the buttons take the
    // strip's 13 images one after the other.
    const int commands[] = {0, 101, 0,   102, 110, 0, 121, 103, 0,   211, 308,
                            0, 223, 222, 0,   213, 0, 133, 0,   901, 999};
    // Counts buttons alone, not separators: entry 1, command 101, has image 0 and entry 3, command
    // 102, has image 1. The 21 entries are 13 buttons and 8 separators, so the last button has
    // image 12.
    int image = 0;
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(testing::Message() << "toolbar entry " << i);
        TBBUTTON button = {};
        ASSERT_TRUE(
            SendMessageA(Item(IDC_TOOLBAR), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ((button.fsStyle & TBSTYLE_SEP) != 0, commands[i] == 0);
        // A separator's iBitmap is a width and not an image number, so it is left out of the
        // comparison.
        if (commands[i]) {
            EXPECT_EQ(button.idCommand, commands[i]);
            EXPECT_EQ(button.iBitmap, image++);
        }
    }
}

TEST_F(MainWindowTest, PaintsTheEtchedLineAndTheFieldIcons) {
    Create();
    // Lets the pending paint messages run; the pixels read below exist only after that.
    Pump(100);
    RECT bar;
    GetClientRect(Item(IDC_TOOLBAR), &bar);
    HDC dc = GetDC(window_);
    int x = (bar.left + bar.right) / 2;
    // The etched line is two rows of pixels under the toolbar, the dark one above the light one.
    EXPECT_EQ(GetPixel(dc, x, bar.bottom + 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, x, bar.bottom + 3), GetSysColor(COLOR_BTNHIGHLIGHT));

    // Each icon's square holds more than the form's background.
    for (POINT at : kFieldIcons) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        int painted = 0;
        for (int dy = 0; dy < kIconSide; ++dy) {
            // Adds 1 for a pixel that differs from the background.
            for (int dx = 0; dx < kIconSide; ++dx)
                painted += GetPixel(dc, at.x + dx, at.y + dy) != GetSysColor(COLOR_BTNFACE);
        }
        // A low limit out of the 1024 pixels of a square, so the test does not depend on the exact
        // picture.
        EXPECT_GT(painted, 50);
    }
    // This point lies left of the icons, which start at 15, and shows that the background there is
    // plain.
    EXPECT_EQ(GetPixel(dc, 5, 60), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(window_, dc);
}

TEST_F(MainWindowTest, APartialRepaintDrawsTheIconsItTouches) {
    Create();
    Pump(100);
    HDC dc = GetDC(window_);
    RECT client;
    GetClientRect(window_, &client);
    // Blackens the window behind the program's back, so any other colour found later was drawn by
    // the repaint.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Cuts through the user-name icon and holds the three below it.
    RECT lower = {0, 100, client.right, client.bottom};
    // Limits the repaint to the part from row 100 down and has the background erased there as
    // well.
    InvalidateRect(window_, &lower, TRUE);
    UpdateWindow(window_);
    int touched = 0;
    for (POINT icon : kFieldIcons) {
        // The account icon ends at 45 + 32 = 77, above row 100, and is skipped. The user-name icon
        // ends at 122 and counts as touched.
        if (icon.y + kIconSide <= lower.top)
            continue;
        ++touched;
        // For the icon that is cut, looking starts at row 100 instead of 90.
        const POINT at = {icon.x, std::max(icon.y, lower.top)};
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        int painted = 0;
        // 122 - 100 = 22 rows are what remains of the cut icon; the same number is used for the
        // whole ones.
        for (int dy = 0; dy < 22; ++dy) {
            for (int dx = 0; dx < kIconSide; ++dx) {
                COLORREF c = GetPixel(dc, at.x + dx, at.y + dy);
                // Black is left out too, since it may be the fill from above and would prove
                // nothing about the icon.
                painted += c != GetSysColor(COLOR_BTNFACE) && c != RGB(0, 0, 0);
            }
        }
        EXPECT_GT(painted, 20);
    }
    // Makes sure that the cut icon and the three whole ones were really examined.
    EXPECT_EQ(touched, 4);
    ReleaseDC(window_, dc);
}

TEST_F(MainWindowTest, ToolbarStartsInTheStatesGivenAndButtonsFollowTheMenuUpdate) {
    Create();
    // A bare popup serves as the toolbar's parent, so the toolbar can be created with chosen
    // states, apart from the main window's own.
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 60, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(parent);
    // No document is loaded yet, so the states hold both enabled commands and greyed ones.
    const MenuStates first = CurrentMenuStates(window_, Document, ProgramSettings.options);
    ASSERT_TRUE(CreateToolBar(parent, LayoutForm(96), nullptr, &first));
    HWND toolbar = GetDlgItem(parent, IDC_TOOLBAR);
    for (const CommandState& state : first) {
        if (state.onToolbar) {
            // The whole state is compared: a greyed button is indeterminate and nothing else,
            // without the enabled bit.
            EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, state.command, 0),
                      state.enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE)
                << state.command;
        }
    }
    // A button hidden by someone else is shown again; a greyed one enabled.
    SendMessageA(toolbar, TB_HIDEBUTTON, IDM_NEW, MAKELPARAM(TRUE, 0));
    SetButtonState(toolbar, IDM_NEW, true);
    SetButtonState(toolbar, IDM_SAVE, true);
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONHIDDEN, IDM_NEW, 0));
    EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, IDM_SAVE, 0), TBSTATE_ENABLED);
    // Back to grey, which shows that the state can be switched both ways on the same button.
    SetButtonState(toolbar, IDM_SAVE, false);
    EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, IDM_SAVE, 0), TBSTATE_INDETERMINATE);
    DestroyWindow(parent);

    // Without states every button starts enabled.
    parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 60, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(CreateToolBar(parent, LayoutForm(96), nullptr));
    EXPECT_EQ(SendDlgItemMessageA(parent, IDC_TOOLBAR, TB_GETSTATE, IDM_SAVE, 0), TBSTATE_ENABLED);
    DestroyWindow(parent);
}

TEST_F(MainWindowTest, ShowStateIsKeptExceptMaximised) {
    // Asking for a maximised window must give a normal one, because the form has a fixed size.
    Create(SW_SHOWMAXIMIZED);
    EXPECT_FALSE(IsZoomed(window_));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_TRUE(IsWindowVisible(window_));
    // The first window has to go before the next is created with another show state.
    Destroy();

    Create(SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(IsIconic(window_));
}

TEST_F(MainWindowTest, FocusGainReappliesTopMostAndFocusesTheList) {
    ProgramSettings.options.topMost = 1;
    Create();
    EXPECT_TRUE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(MenuState(IDM_TOP_MOST) & MF_CHECKED, UINT(MF_CHECKED));

    // Takes the style away without touching the topMost option, so the window and the option
    // disagree until the focus returns.
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    LoadAccounts({Account("A", "a", "p", "")}, 0); // an enabled list can take the focus
    // Dropping the focus first makes the next call a real change, without which no WM_SETFOCUS
    // would be sent.
    SetFocus(nullptr);
    SetFocus(window_);
    EXPECT_TRUE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetFocus(), Item(IDC_ACCOUNT_LIST));
}

TEST_F(MainWindowTest, MenuAndToolbarFollowTheDocument) {
    Create();
    const unsigned alwaysOn[] = {
        IDM_NEW,         IDM_OPEN,         IDM_PAGE_SETUP, IDM_PRINTER_SETUP, IDM_PRINTER_FONT,
        IDM_OPTIONS,     IDM_EXIT,         IDM_MINIMIZE,   IDM_TOP_MOST,      IDM_HELP_CONTENTS,
        IDM_HELP_SEARCH, IDM_HELP_ON_HELP, IDM_SETUP,      IDM_WEB_SITE,      IDM_ABOUT};
    const unsigned greyed[] = {IDM_CLOSE,          IDM_PROPERTIES,     IDM_SAVE,
                               IDM_SAVE_AS,        IDM_PRINT,          IDM_FILE_PASSWORD,
                               IDM_COPY_PASSWORD,  IDM_ADD_ACCOUNT,    IDM_EDIT_ACCOUNT,
                               IDM_DELETE_ACCOUNT, IDM_READ_ONLY,      IDM_VISIT_URL,
                               IDM_SORT_ACCOUNT,   IDM_SORT_USER_NAME, IDM_SORT_PASSWORD};
    for (unsigned c : alwaysOn)
        EXPECT_EQ(MenuState(c) & (MF_GRAYED | MF_DISABLED), 0u) << c;
    // Both flags are expected together: the item looks grey and cannot be chosen.
    for (unsigned c : greyed)
        EXPECT_EQ(MenuState(c) & (MF_GRAYED | MF_DISABLED), UINT(MF_GRAYED | MF_DISABLED)) << c;
    for (unsigned c : {IDM_NEW, IDM_OPEN, IDM_OPTIONS, IDM_HELP_CONTENTS, IDM_ABOUT})
        EXPECT_EQ(ButtonState(c), TBSTATE_ENABLED) << c;
    for (unsigned c : {IDM_SAVE, IDM_PRINT, IDM_PROPERTIES, IDM_COPY_PASSWORD, IDM_VISIT_URL,
                       IDM_ADD_ACCOUNT, IDM_EDIT_ACCOUNT, IDM_DELETE_ACCOUNT})
        EXPECT_EQ(ButtonState(c), TBSTATE_INDETERMINATE) << c;

    // A read-only, sorted document with an account picked that has no password.
    Document.readOnly = 1;
    // Set ahead of LoadAccounts, after which the menus are checked with no separate update.
    Document.sortOrder = 1;
    LoadAccounts({Account("Bank", "me", "", "http://bank"), Account("Mail", "me", "pw", "")}, 1);
    EXPECT_EQ(MenuState(IDM_READ_ONLY) & MF_CHECKED, UINT(MF_CHECKED));
    // The order is set, but in a read-only document its menu item is greyed and shows no check
    // mark.
    EXPECT_EQ(MenuState(IDM_SORT_ACCOUNT) & (MF_CHECKED | MF_GRAYED), UINT(MF_GRAYED));
    // Account 1 has a web site and no password, so Visit is usable and Copy Password is not.
    EXPECT_EQ(ButtonState(IDM_VISIT_URL), TBSTATE_ENABLED);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_INDETERMINATE);
    EXPECT_EQ(ButtonState(IDM_EDIT_ACCOUNT), TBSTATE_INDETERMINATE);
    EXPECT_EQ(ButtonState(IDM_PRINT), TBSTATE_ENABLED);

    // Writable and modified: the account is editable, Save usable, sort checked.
    Document.readOnly = 0;
    Document.modified = 1;
    // Account 2 has a password and no web site, so the two buttons change places. The new values
    // of readOnly and modified take effect through this call as well.
    Select(2);
    EXPECT_EQ(ButtonState(IDM_SAVE), TBSTATE_ENABLED);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_ENABLED);
    EXPECT_EQ(ButtonState(IDM_VISIT_URL), TBSTATE_INDETERMINATE);
    EXPECT_EQ(ButtonState(IDM_DELETE_ACCOUNT), TBSTATE_ENABLED);
    EXPECT_EQ(MenuState(IDM_SORT_ACCOUNT) & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED));
    EXPECT_EQ(MenuState(IDM_READ_ONLY) & MF_CHECKED, 0u);
    EXPECT_EQ(MenuState(IDM_FILE_PASSWORD) & MF_GRAYED, UINT(MF_GRAYED));
}

TEST_F(MainWindowTest, TitleShowsTheDocumentNameWithoutItsExtension) {
    Create();
    struct Case {
        const char* fileName;
        const char* title;
    } cases[] = {
        {"C:\\Data\\Accounts.cfy", "Accounts - Cofferly"},
        {"C:\\Data\\Accounts.CFY", "Accounts.CFY - Cofferly"},
        {"C:\\Data\\old.cfy.bak", "old - Cofferly"},
    };
    // Without this flag the title would stay the bare program name, as the last check of the test
    // shows.
    Document.loaded = 1;
    // The name is cut at ".cfy" wherever it stands, with case respected: "old.cfy.bak" loses
    // everything from ".cfy" on, while "Accounts.CFY" keeps its ending.
    for (const Case& c : cases) {
        snprintf(Document.fileName, sizeof Document.fileName, "%s", c.fileName);
        UpdateTitle(window_, Document, ProgramSettings.options.taskTray);
        EXPECT_EQ(WindowText(window_), c.title);
    }
    // A name that fills the title is cut at 255 characters, never overflows.
    std::string longName = "C:\\" + std::string(248, 'n') + ".cfy";
    snprintf(Document.fileName, sizeof Document.fileName, "%s", longName.c_str());
    UpdateTitle(window_, Document, ProgramSettings.options.taskTray);
    // The 248 letters and the 7 characters of " - Coff" make 255; the whole title would have
    // needed 259.
    EXPECT_EQ(WindowText(window_), std::string(248, 'n') + " - Coff");
    Document.loaded = 0;
    UpdateTitle(window_, Document, ProgramSettings.options.taskTray);
    EXPECT_EQ(WindowText(window_), "Cofferly");
}

TEST_F(MainWindowTest, ToolTipsFollowTheTipsOption) {
    Create();
    // The request a tooltip sends when it needs its text; idFrom carries the command of the button
    // under the mouse.
    NMTTDISPINFOA info = {};
    info.hdr.code = TTN_NEEDTEXTA;
    info.hdr.idFrom = IDM_SAVE;
    info.hdr.hwndFrom = window_;
    SendMessageA(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(info.lpszText);
    EXPECT_STREQ(info.lpszText, "Save");
    info.hdr.idFrom = IDM_ADD_ACCOUNT;
    SendMessageA(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, "Create");

    ProgramSettings.options.tips = 0;
    // Cleared so that the pointer checked next must come from this request and not from the one
    // before.
    info.lpszText = nullptr;
    SendMessageA(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(info.lpszText);
    // With tips off the handler still answers, but with an empty text, and a tooltip without text
    // is not shown.
    EXPECT_STREQ(info.lpszText, "");
}

TEST_F(MainWindowTest, FieldColoursFollowTheGrayOptionAndTheSystemColours) {
    Create();
    // The same device context is used throughout, since the handler leaves the background colour
    // in it for GetBkColor to read.
    HDC dc = GetDC(Item(IDC_PASSWORD));
    // Sends what a static control sends its parent before painting; the brush returned is the one
    // for its background.
    auto colour = [&](int id) {
        return reinterpret_cast<HBRUSH>(SendMessageA(window_, WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(Item(id))));
    };
    HBRUSH normal = colour(IDC_PASSWORD);
    // The brush belongs to the program, which hands out the same one repeatedly, so the test must
    // not delete it.
    EXPECT_EQ(normal, App.windowBrush);
    EXPECT_EQ(BrushColour(normal), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));

    HWND caption = GetWindow(Item(IDC_TOOLBAR), GW_HWNDNEXT);
    ASSERT_EQ(GetDlgCtrlID(caption), -1);
    // A caption gets no brush from the window, so 0 comes back.
    EXPECT_EQ(SendMessageA(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(caption)),
              0);

    // Takes effect at the next colour request, without creating the window again.
    ProgramSettings.options.gray = 1;
    HBRUSH gray = colour(IDC_COMMENTS);
    EXPECT_EQ(BrushColour(gray), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));

    SendMessageA(window_, WM_SYSCOLORCHANGE, 0, 0);
    // The brush is made anew after a change of the system colours, so a handle fetched earlier
    // must not be used any more.
    EXPECT_NE(App.windowBrush, normal);
    EXPECT_EQ(BrushColour(App.windowBrush), GetSysColor(COLOR_WINDOW));
    ReleaseDC(Item(IDC_PASSWORD), dc);
}

TEST_F(MainWindowTest, DisplayTimerHidesTheShownAccount) {
    Create();
    LoadAccounts({Account("Bank", "me", "secret", "http://bank")}, 1);
    SetDlgItemTextA(window_, IDC_PASSWORD, "secret");
    // The moment to hide the account, in ticks: 400 milliseconds from now.
    Document.hideTime = GetTickCount() + 400;
    UpdateMenus(window_, Document, ProgramSettings.options);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_ENABLED);

    // Waits well past the deadline, so the timer has time to notice it.
    Pump(2500);
    // Entry 0 of the list stands for no account chosen; the accounts start at 1.
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(WindowText(Item(IDC_PASSWORD)), "");
    // 0 means that no hiding is pending.
    EXPECT_EQ(Document.hideTime, 0u);
    EXPECT_EQ(ButtonState(IDM_COPY_PASSWORD), TBSTATE_INDETERMINATE);

    // Always showing: the timer leaves the account alone.
    ProgramSettings.options.show = 1;
    Select(1);
    SetDlgItemTextA(window_, IDC_PASSWORD, "secret");
    // The deadline has been reached already, so it is the show option alone that keeps the account
    // in place.
    Document.hideTime = GetTickCount();
    Pump(1500);
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowText(Item(IDC_PASSWORD)), "secret");
}

TEST_F(MainWindowTest, RememberedFileIsKeptButOnlyOpenedWhenAsked) {
    TempFolder folder;
    std::string missing = folder.File("gone.cfy");
    // Stands in for the file name remembered from an earlier session, and must be there before
    // Create.
    snprintf(ProgramSettings.options.fileSpec, sizeof ProgramSettings.options.fileSpec, "%s",
             missing.c_str());
    ProgramSettings.options.autoLoad = 1;
    ProgramSettings.options.commandLineFile = 1;
    Create(); // a missing file gives no message and no document
    EXPECT_FALSE(Document.loaded);
    // The name survives although nothing could be loaded from it.
    EXPECT_EQ(std::string(Document.fileName), missing);
    Destroy();

    // With neither switch an existing file stays closed, and is remembered again.
    std::string present = folder.File("here.cfy");
    // The file must exist, so that it is the two switches and not a missing file that keep the
    // document closed.
    ASSERT_TRUE(WriteWholeFile(present, std::string(256, '\0')));
    snprintf(ProgramSettings.options.fileSpec, sizeof ProgramSettings.options.fileSpec, "%s",
             present.c_str());
    ProgramSettings.options.autoLoad = 0;
    ProgramSettings.options.commandLineFile = 0;
    Create();
    EXPECT_FALSE(Document.loaded);
    // Emptied so that the name found after Destroy must have been written back from the document
    // on closing.
    ProgramSettings.options.fileSpec[0] = '\0';
    Destroy();
    EXPECT_EQ(std::string(ProgramSettings.options.fileSpec), present);
}

TEST_F(MainWindowTest, TheStartDocumentIsClearedToItsLastByte) {
    // What an earlier document left: state, a record at the start and the
    // last byte of the last record, which ends in a partial page.
    Document.loaded = 1;
    Document.modified = 1;
    Document.recordCount = 2;
    snprintf(Document.records[0].password, sizeof Document.records[0].password, "%s", "secret");
    // The reference stays valid across Create, since Document is a global that is cleared in
    // place.
    AccountRecord& last = Document.records[kMaxRecords - 1];
    // Writes the very last byte of the field, which a clearing that stops short would leave
    // behind.
    last.comments[sizeof last.comments - 1] = 'x';
    Create();
    EXPECT_FALSE(Document.loaded);
    EXPECT_FALSE(Document.modified);
    EXPECT_EQ(Document.recordCount, 0u);
    EXPECT_EQ(Document.records[0].password[0], '\0');
    EXPECT_EQ(last.comments[sizeof last.comments - 1], '\0');
}

TEST_F(MainWindowTest, ClosingStoresPlacementStopsTheTimerAndQuits) {
    Create();
    // SWP_NOSIZE makes the two zeros for the size count for nothing.
    SetWindowPos(window_, nullptr, 210, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT outer;
    // Has to be read before the window is destroyed, as the handle is of no use afterwards.
    GetWindowRect(window_, &outer);
    // The taskbar of Wine's desktop lies at the bottom: no correction.
    DestroyWindow(window_);
    EXPECT_TRUE(TakeQuit());
    EXPECT_FALSE(DisplayTimerRunning());
    // The global handle is reset, so later code cannot reach the dead window through it.
    EXPECT_EQ(App.mainWindow, nullptr);
    EXPECT_EQ(ProgramSettings.options.mainWindow.left, 210);
    EXPECT_EQ(ProgramSettings.options.mainWindow.top, 130);
    // The outer size is stored, borders and title included, not that of the client area.
    EXPECT_EQ(ProgramSettings.options.mainWindow.width,
              static_cast<uint32_t>(outer.right - outer.left));
    EXPECT_EQ(ProgramSettings.options.mainWindow.height,
              static_cast<uint32_t>(outer.bottom - outer.top));
}

TEST_F(MainWindowTest, LogOffClosesWithoutAsking) {
    Create();
    // No dialog driver: an exit question here would be left open and hang.
    EXPECT_EQ(SendMessageA(window_, WM_QUERYENDSESSION, 0, 0), 1);
    // The quit is requested while the query itself is handled, without waiting for WM_ENDSESSION;
    // the answer 1 lets the log-off go on.
    EXPECT_TRUE(TakeQuit());
    EXPECT_FALSE(DisplayTimerRunning());
}
