// The sheet and its General page, driven inside the real property sheet.
#include "options_fixture.h"

#include "app/startup.h"
#include "app/program_records.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "options/shortcuts.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "wine/support/shell_fixture.h"

#include <shellapi.h>

#include <cstring>

namespace {

std::string Field(HWND page, int id) {
    char text[64] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// Reads a pixel near the corner of the password field, inside its client area and clear of the
// text. It sees what has been painted so far, so callers pump messages first.
COLORREF FieldColour(HWND window) {
    HWND field = GetDlgItem(window, IDC_PASSWORD);
    HDC dc = GetDC(field);
    COLORREF colour = GetPixel(dc, 3, 3);
    ReleaseDC(field, dc);
    return colour;
}

} // namespace

// The first five cases open each page by its constant; 5 and -1 lie outside the range on either
// side and must fall back to page 0, General.
TEST_F(OptionsTest, FivePagesInOrderOpeningOnTheRequestedOne) {
    const struct {
        int start;
        int shown;
    } cases[] = {{kGeneralPage, 0},
                 {kPrintingPage, 1},
                 {kExplorerPage, 2},
                 {kVersionPage, 3},
                 {kSecurityPage, 4},
                 {5, 0},
                 {-1, 0}};
    for (const auto& c : cases) {
        // The step has to be registered before ShowOptions, which does not return until the sheet
        // closes. The step runs meanwhile and closes it, so its captured references are still
        // alive.
        DialogDriver driver;
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            EXPECT_EQ(TabCaptions(sheet),
                      (std::vector<std::string>{"General", "Printing", "Explorer", "Version",
                                                "Security"}));
            EXPECT_EQ(CurrentPageIndex(sheet), c.shown) << c.start;
            EXPECT_TRUE(IsWindowVisible(sheet.Item(IDHELP))) << "every page has Help";
            HWND apply = sheet.Item(0x3021); // the sheet's Apply button
            // Apply may be absent or merely hidden; both are accepted.
            EXPECT_TRUE(!apply || !IsWindowVisible(apply));
            sheet.Press(IDCANCEL);
        });
        // 0 is the result for a cancelled sheet and 1 for one closed with OK.
        EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, c.start), 0);
        driver.Finish();
    }
}

// Seeds values that differ from the fixture's, checks that the page shows them, edits them and
// presses OK. The results are then checked in three places: the settings in memory, the document
// with the beep switch, and the stored values.
TEST_F(OptionsTest, GeneralPageShowsTheSettingsAndOkStoresThem) {
    ProgramSettings.options.timeOut = 45;
    ProgramSettings.options.randomSize = 12;
    ProgramSettings.options.tips = 0;
    ProgramSettings.options.gray = 1;
    ProgramSettings.options.sounds = 0;
    ProgramSettings.options.autoLoad = 1;
    ProgramSettings.options.confirm = 1;
    ProgramSettings.options.readOnly = 1;
    // Far off the screen: the sheet keeps 70 pixels inside the bottom right.
    ProgramSettings.options.optionsSheet = {5000, 5000, 375, 500, 1};
    DialogDriver driver;
    RECT placed = {};
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_EQ(Field(page, IDC_TIMEOUT), "45");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_TIMEOUT)));
        EXPECT_EQ(Field(page, IDC_RANDOM_SIZE), "12");
        // Boxes whose setting is not assigned above, such as IDC_TASK_TRAY and IDC_AUTO_SAVE, are
        // expected clear because the fixture zeroed the options.
        const std::pair<int, bool> boxes[] = {
            {IDC_TOOL_TIPS, false},   {IDC_TASK_TRAY, false},  {IDC_DARK_BACKGROUND, true},
            {IDC_ALWAYS_SHOW, false}, {IDC_SOUNDS, false},     {IDC_AUTO_LOAD, true},
            {IDC_AUTO_SAVE, false},   {IDC_CONFIRM_EXIT, true}};
        for (const auto& box : boxes)
            EXPECT_EQ(Ticked(page, box.first), box.second) << box.first;
        // Taken while the sheet is still open, as the window is gone by the time ShowOptions
        // returns.
        placed = sheet.WindowRect();

        SetDlgItemTextA(page, IDC_TIMEOUT, "90");
        // 46 is the longest password length the page accepts, so this edit also covers the upper
        // limit.
        SetDlgItemTextA(page, IDC_RANDOM_SIZE, "46");
        SetTicked(page, IDC_TOOL_TIPS, true);
        SetTicked(page, IDC_DARK_BACKGROUND, false);
        SetTicked(page, IDC_SOUNDS, true);
        SetTicked(page, IDC_AUTO_SAVE, true);
        SetTicked(page, IDC_CONFIRM_EXIT, false);
        sheet.Press(IDOK);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 1);
    driver.Finish();
    // These numbers assume a screen of 1024 by 768: the requested 5000, 5000 is pulled back to
    // 954, 698.
    EXPECT_EQ(placed.left, 1024 - 70);
    EXPECT_EQ(placed.top, 768 - 70);

    EXPECT_EQ(ProgramSettings.options.timeOut, 90u);
    EXPECT_EQ(ProgramSettings.options.randomSize, 46u);
    EXPECT_EQ(ProgramSettings.options.readOnly, 1) << "the page has no box for it";
    // Auto save is checked in the document, and the sound option in the beep switch as well as in
    // its stored value: OK has to pass both on.
    EXPECT_EQ(Document.autoSave, 1);
    EXPECT_EQ(BeepSwitch(), 1);
    // Mixes edited values with untouched ones: AutoLoad, ReadOnly and TaskTray were not changed on
    // the page and must be stored as they were.
    const std::pair<const char*, DWORD> stored[] = {
        {"TimeOut", 90}, {"RandomSize", 46}, {"Tips", 1},    {"Gray", 0},     {"Sounds", 1},
        {"AutoLoad", 1}, {"AutoSave", 1},    {"Confirm", 0}, {"ReadOnly", 1}, {"TaskTray", 0},
    };
    for (const auto& value : stored)
        EXPECT_EQ(QueryStored("Options", value.first).Dword(), value.second) << value.first;
    // The place the sheet was left at is remembered.
    EXPECT_EQ(QueryStored("DeskTop\\Options", "Left").Dword(), DWORD(1024 - 70));
    EXPECT_EQ(QueryStored("DeskTop\\Options", "Top").Dword(), DWORD(768 - 70));
}

TEST_F(OptionsTest, CancelChangesAndStoresNothing) {
    // Keeps the desktop folder inside the temporary root, so the shortcut check at the end looks
    // there and not at the user's own desktop.
    PrefixShellFolders folders;
    AppSettings before = ProgramSettings.options;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        // 99 is within 1 to 120, so leaving the page cannot be refused over it and the step gets
        // on to the Explorer page.
        SetDlgItemTextA(page, IDC_TIMEOUT, "99");
        SetTicked(page, IDC_DARK_BACKGROUND, true);
        SelectPage(sheet, kExplorerPage);
        SetTicked(CurrentPage(sheet), IDC_ADD_DESKTOP, true);
        sheet.Press(IDCANCEL);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 0);
    driver.Finish();
    // Compares the whole structure, so a change to a setting that this test does not name is
    // caught too.
    EXPECT_EQ(std::memcmp(&before, &ProgramSettings.options, sizeof before), 0);
    EXPECT_EQ(ValueCount("Options"), 0u);
    EXPECT_FALSE(ShortcutExists(kDesktopPlace));
}

// Each case needs three steps in this order: OK on the sheet, the message box it raises, then the
// same sheet again with the old value back. The sheet stays open after a refusal, so the last step
// cancels it and ShowOptions returns 0.
TEST_F(OptionsTest, OutOfRangeValuesAreRefusedAndThePreviousValueComesBack) {
    const char timeOutText[] = "\r\rPlease enter a timeout period of\rbetween 1 and 120 seconds";
    const char lengthText[] =
        "\r\rPlease enter a random password length of\rbetween 4 and 46 characters";
    // The numbers sit just outside the limits, 0 and 121 for the time-out, 3 and 47 for the
    // length; empty, non-numeric and negative text must be refused as well.
    const struct {
        int field;
        const char* typed;
        const char* message;
        const char* previous;
    } cases[] = {
        {IDC_TIMEOUT, "0", timeOutText, "30"},    {IDC_TIMEOUT, "121", timeOutText, "30"},
        {IDC_TIMEOUT, "abc", timeOutText, "30"},  {IDC_TIMEOUT, "", timeOutText, "30"},
        {IDC_TIMEOUT, "-5", timeOutText, "30"},   {IDC_RANDOM_SIZE, "3", lengthText, "8"},
        {IDC_RANDOM_SIZE, "47", lengthText, "8"}, {IDC_RANDOM_SIZE, "", lengthText, "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogDriver driver;
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            SetDlgItemTextA(CurrentPage(sheet), c.field, c.typed);
            sheet.Press(IDOK);
        });
        driver.Expect("Cofferly", [&](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT), c.message);
            box.Press(IDOK);
        });
        // The refusal has to leave the General page in front with the field reset. For a typed
        // "121" it shows "30" again, the fixture's value.
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            EXPECT_EQ(CurrentPageIndex(sheet), kGeneralPage);
            EXPECT_EQ(Field(CurrentPage(sheet), c.field), c.previous);
            sheet.Press(IDCANCEL);
        });
        EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 0);
        driver.Finish();
        // No case may alter the settings; this is also what lets the next one expect the same
        // previous values.
        EXPECT_EQ(ProgramSettings.options.timeOut, 30u);
        EXPECT_EQ(ProgramSettings.options.randomSize, 8u);
    }
}

TEST_F(OptionsTest, TheRangeEndsAreTakenAndAlwaysShowTakesAnyTimeOut) {
    // With always-show off, both ends of each range are accepted. With it on, the time-out is not
    // checked: empty text is stored as 0 and 500 is kept although it exceeds 120.
    const struct {
        bool alwaysShow;
        const char* timeOut;
        const char* length;
        uint32_t storedTimeOut;
        uint32_t storedLength;
    } cases[] = {
        {false, "1", "4", 1, 4},
        {false, "120", "46", 120, 46},
        {true, "", "8", 0, 8},
        {true, "500", "8", 500, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeOut);
        // ProgramSettings carries over between cases, and the third one leaves show at 1. Without
        // the reset, the click in the fourth would start from the opposite state.
        ProgramSettings.options.show = 0;
        DialogDriver driver;
        bool fieldOpen = true;
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            HWND page = CurrentPage(sheet);
            if (c.alwaysShow)
                SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_ALWAYS_SHOW, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_ALWAYS_SHOW)));
            fieldOpen = IsWindowEnabled(GetDlgItem(page, IDC_TIMEOUT)) != FALSE;
            // Setting the text from code works on a disabled field too, so the always-show cases
            // can still supply a value.
            SetDlgItemTextA(page, IDC_TIMEOUT, c.timeOut);
            SetDlgItemTextA(page, IDC_RANDOM_SIZE, c.length);
            sheet.Press(IDOK);
        });
        EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 1);
        driver.Finish();
        EXPECT_EQ(fieldOpen, !c.alwaysShow);
        EXPECT_EQ(ProgramSettings.options.show, c.alwaysShow ? 1 : 0);
        EXPECT_EQ(ProgramSettings.options.timeOut, c.storedTimeOut);
        EXPECT_EQ(ProgramSettings.options.randomSize, c.storedLength);
    }
}

// Opens on Printing and presses OK without visiting General. The time-out of 0 must survive
// unrefused, and Gray must still be stored, since OK writes settings beyond those of the page on
// show.
TEST_F(OptionsTest, OkOnAnotherPageLeavesTheGeneralValuesAlone) {
    ProgramSettings.options.timeOut = 0; // would be refused, had the General page been stored
    ProgramSettings.options.gray = 1;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [](DialogView& sheet) { sheet.Press(IDOK); });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kPrintingPage), 1);
    driver.Finish();
    EXPECT_EQ(ProgramSettings.options.timeOut, 0u);
    EXPECT_EQ(ProgramSettings.options.gray, 1);
    EXPECT_EQ(QueryStored("Options", "Gray").Dword(), 1u);
}

TEST_F(OptionsTest, TheTrayOptionAddsAndRemovesTheIconAtOnce) {
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    ASSERT_TRUE(window);
    ASSERT_FALSE(TrayIconExists(window));
    // The order matters: the first pass adds the icon to a window that has none, and the second
    // removes the one just added.
    for (bool on : {true, false}) {
        DialogDriver driver;
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            SetTicked(CurrentPage(sheet), IDC_TASK_TRAY, on);
            sheet.Press(IDOK);
        });
        EXPECT_EQ(ShowOptions(window, Document, ProgramSettings, kGeneralPage), 1);
        driver.Finish();
        EXPECT_EQ(TrayIconExists(window), on);
    }
    DestroyWindow(window);
    TakeQuit();
}

TEST_F(OptionsTest, DarkBackgroundsShowAtOnceInTheFields) {
    ProgramSettings.options.optionsSheet = {300, 600, 375, 500, 1}; // clear of the main window
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    ASSERT_TRUE(window);
    // Gives the new window time to paint before its pixel is read.
    Pump(300);
    // Checks the light colour first, so that the later comparison proves a change made by the
    // sheet.
    ASSERT_EQ(FieldColour(window), GetSysColor(COLOR_WINDOW));
    DialogDriver driver;
    driver.Expect(kSheetCaption, [](DialogView& sheet) {
        SetTicked(CurrentPage(sheet), IDC_DARK_BACKGROUND, true);
        sheet.Press(IDOK);
    });
    EXPECT_EQ(ShowOptions(window, Document, ProgramSettings, kGeneralPage), 1);
    driver.Finish();
    // The repaint that follows OK needs messages to be handled before the new colour is on the
    // screen.
    Pump(300);
    EXPECT_EQ(FieldColour(window), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(window);
    TakeQuit();
}

TEST_F(OptionsTest, TheSecurityPageStoresStrongProtectionAndTheDocumentFollows) {
    // The second pass relies on the first: the box starts clear from the fixture, is ticked and
    // stored, and must then be shown ticked before it is cleared again.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        DialogDriver driver;
        RECT general = {}, security = {};
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            // General is measured before the switch, while it is the current page. Widths and
            // heights are compared below, so a page laid out at a different size from its
            // neighbour fails.
            GetWindowRect(CurrentPage(sheet), &general);
            SelectPage(sheet, kSecurityPage);
            HWND page = CurrentPage(sheet);
            GetWindowRect(page, &security);
            EXPECT_EQ(WindowText(GetDlgItem(page, IDC_STRONG_PROTECTION)),
                      "Protect documents with &strong encryption");
            EXPECT_EQ(Ticked(page, IDC_STRONG_PROTECTION), !on) << "the stored state is shown";
            SetTicked(page, IDC_STRONG_PROTECTION, on);
            sheet.Press(IDOK);
        });
        EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 1);
        driver.Finish();
        EXPECT_EQ(security.right - security.left, general.right - general.left);
        EXPECT_EQ(security.bottom - security.top, general.bottom - general.top);
        EXPECT_EQ(ProgramSettings.options.strongProtection, on ? 1 : 0);
        // The document keeps its own copy of the flag, and OK must update it together with the
        // setting, both when turning it on and when turning it off.
        EXPECT_EQ(Document.strongProtection, on ? 1 : 0);
        EXPECT_EQ(QueryStored("Options", "StrongProtection").Dword(), on ? 1u : 0u);
    }
}
