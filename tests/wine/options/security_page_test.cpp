// The Security page inside the real sheet.
#include "options_fixture.h"

#include "app/program_records.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "resources/resource_ids.h"
#include "settings/settings_rules.h"
#include "ui/strings.h"

#include <string>

namespace {

// Drives the Security page through the real options sheet: a DialogDriver is given its callbacks
// first, then ShowOptions opens the sheet and the callbacks act on it until OK or Cancel ends the
// call. One test follows ticks and numbers into ProgramSettings.options and the stored settings,
// and opens the sheet again to see them come back. Another enters numbers outside the ranges and
// expects a message, the earlier number and unchanged options. The last compares the message
// strings with the range constants.
std::string Field(HWND page, int id) {
    char text[64] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// A click on the box: ticked or cleared, and the page told.
void Click(HWND page, int box, bool on) {
    SetTicked(page, box, on);
    // Sent rather than posted, so the page has dealt with the click before the caller reads a
    // field. The message has the form a real button uses: id in the low word, BN_CLICKED in the
    // high word, the button's window in lParam.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, box)));
}

bool Open(HWND page, int id) {
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

} // namespace

TEST_F(OptionsTest, TheSecurityPageOffersItsNumbersWhenTickedAndOkStoresThem) {
    // Far off the screen: the sheet keeps 70 pixels inside the bottom right.
    ProgramSettings.options.optionsSheet = {5000, 5000, 375, 500, 1};
    // Filled inside the callback, because the sheet's window is gone by the time the checks after
    // ShowOptions run.
    RECT placed = {};
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        placed = sheet.WindowRect();
        for (int box :
             {IDC_CLIPBOARD_CLEAR, IDC_LOCK_IDLE, IDC_LOCK_ON_SESSION, IDC_HIDE_ON_MINIMIZE})
            EXPECT_FALSE(Ticked(page, box)) << box;
        EXPECT_EQ(Field(page, IDC_CLIPBOARD_SECONDS), "");
        EXPECT_FALSE(Open(page, IDC_CLIPBOARD_SECONDS));
        EXPECT_FALSE(Open(page, IDC_LOCK_MINUTES));
        // Ticking a box makes the page offer a number and open its field: 30 seconds and 5
        // minutes, where both fields were closed a moment ago.
        Click(page, IDC_CLIPBOARD_CLEAR, true);
        Click(page, IDC_LOCK_IDLE, true);
        EXPECT_EQ(Field(page, IDC_CLIPBOARD_SECONDS), "30");
        EXPECT_EQ(Field(page, IDC_LOCK_MINUTES), "5");
        EXPECT_TRUE(Open(page, IDC_CLIPBOARD_SECONDS));
        EXPECT_TRUE(Open(page, IDC_LOCK_MINUTES));
        // No number hangs on these two boxes, so their ticks are set without a click message; OK
        // still stores both as 1.
        SetTicked(page, IDC_LOCK_ON_SESSION, true);
        SetTicked(page, IDC_HIDE_ON_MINIMIZE, true);
        sheet.Press(IDOK);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kSecurityPage), 1);
    driver.Finish();
    // The saved left of 5000 lies beyond the 1024 pixel wide screen, so the sheet is pulled back
    // to 1024 - 70 = 954.
    EXPECT_EQ(placed.left, 1024 - 70);
    // A reference, so the checks after the second OK read the new values through the same name.
    const AppSettings& s = ProgramSettings.options;
    EXPECT_EQ(s.clipboardClear, 30u);
    EXPECT_EQ(s.lockIdle, 5u);
    EXPECT_EQ(s.lockOnSessionLock, 1);
    EXPECT_EQ(s.hideOnMinimize, 1);
    // Read back from the store as well, since the options in memory would not show that OK saved
    // them.
    EXPECT_EQ(QueryStored("Options", "ClipboardClear").Dword(), 30u);
    EXPECT_EQ(QueryStored("Options", "LockIdle").Dword(), 5u);

    // The range ends are taken; a cleared box stores 0 whatever its number.
    DialogDriver again;
    again.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_EQ(Field(page, IDC_CLIPBOARD_SECONDS), "30");
        EXPECT_TRUE(Ticked(page, IDC_LOCK_ON_SESSION));
        SetDlgItemTextA(page, IDC_CLIPBOARD_SECONDS, "600");
        SetDlgItemTextA(page, IDC_LOCK_MINUTES, "240");
        // Cleared after 240 was typed: lockIdle must come out as 0, while the 600 of the box still
        // ticked is kept.
        Click(page, IDC_LOCK_IDLE, false);
        SetTicked(page, IDC_HIDE_ON_MINIMIZE, false);
        sheet.Press(IDOK);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kSecurityPage), 1);
    again.Finish();
    EXPECT_EQ(s.clipboardClear, 600u);
    EXPECT_EQ(s.lockIdle, 0u);
    EXPECT_EQ(s.lockOnSessionLock, 1);
    EXPECT_EQ(s.hideOnMinimize, 0);
}

TEST_F(OptionsTest, TheSecurityPageRefusesNumbersOutOfRangeAndCancelKeepsTheOptions) {
    const char secondsText[] = "\r\rPlease enter a clipboard time of\rbetween 5 and 600 seconds";
    const char minutesText[] = "\r\rPlease enter a lock time of\rbetween 1 and 240 minutes";
    // The entries sit just outside the ranges: 4 and 601 around 5 to 600, 0 and 241 around 1 to
    // 240. The empty text is refused like a bad number.
    const struct {
        int box;
        int field;
        const char* typed;
        const char* message;
        const char* previous;
    } cases[] = {
        {IDC_CLIPBOARD_CLEAR, IDC_CLIPBOARD_SECONDS, "4", secondsText, "30"},
        {IDC_CLIPBOARD_CLEAR, IDC_CLIPBOARD_SECONDS, "601", secondsText, "30"},
        {IDC_CLIPBOARD_CLEAR, IDC_CLIPBOARD_SECONDS, "", secondsText, "30"},
        {IDC_LOCK_IDLE, IDC_LOCK_MINUTES, "0", minutesText, "5"},
        {IDC_LOCK_IDLE, IDC_LOCK_MINUTES, "241", minutesText, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogDriver driver;
        // One ShowOptions call meets three windows in this order: the sheet, the message raised by
        // OK, and the same sheet again after the message is closed.
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            Click(CurrentPage(sheet), c.box, true);
            SetDlgItemTextA(CurrentPage(sheet), c.field, c.typed);
            sheet.Press(IDOK);
        });
        driver.Expect("Cofferly", [&](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT), c.message);
            box.Press(IDOK);
        });
        driver.Expect(kSheetCaption, [&](DialogView& sheet) {
            EXPECT_EQ(CurrentPageIndex(sheet), kSecurityPage);
            // The refused text is replaced by the number offered when the box was ticked, so 601
            // reads 30 again.
            EXPECT_EQ(Field(CurrentPage(sheet), c.field), c.previous);
            sheet.Press(IDCANCEL);
        });
        EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kSecurityPage), 0);
        driver.Finish();
        EXPECT_EQ(ProgramSettings.options.clipboardClear, 0u);
        EXPECT_EQ(ProgramSettings.options.lockIdle, 0u);
    }
}

// The refusals are string resources, which cannot take the ranges from the
// code: each must still name the range its page holds the entry to.
TEST_F(OptionsTest, EachRefusalNamesTheRangeItsPageTakes) {
    const struct {
        unsigned message;
        NumberRange range;
    } cases[] = {
        {IDS_BAD_TIMEOUT, kTimeOutRule.range},
        {IDS_BAD_RANDOM_SIZE, kRandomLengthRange},
        {IDS_BAD_CLIPBOARD_CLEAR, kClipboardClearRule.range},
        {IDS_BAD_LOCK_IDLE, kLockIdleRule.range},
    };
    for (const auto& c : cases) {
        char text[kStringBufferSize];
        ASSERT_GT(GetString(text, c.message), 0) << c.message;
        // The space at the end closes the upper number: "between 5 and 600 " does not match a text
        // that says 6000.
        const std::string between =
            "between " + std::to_string(c.range.low) + " and " + std::to_string(c.range.high) + " ";
        EXPECT_NE(std::string(text).find(between), std::string::npos) << text;
    }
}
