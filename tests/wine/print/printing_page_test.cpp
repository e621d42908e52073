// The Printing page inside a real property sheet, driven as a user would.
#include "print/printing_page.h"

#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "win/app_values.h"
#include "wine/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Margins are in thousandths of an inch, so 750 is shown as "0.75". The setup keeps the pointer to
// place and not a copy, so place must outlive the sheet, and two setups given the same one share
// it.
void DefaultPageSetup(PageSetup& setup, WindowPosition* place) {
    setup = PageSetup{};
    setup.topMargin = setup.bottomMargin = 750;
    setup.leftMargin = setup.rightMargin = 500;
    setup.showHeader = setup.centerHeader = setup.showFooter = setup.centerFooter = 1;
    std::strcpy(setup.header, "File: $F - $D - $T");
    std::strcpy(setup.footer, "- Page $P -");
    setup.sheetPosition = place;
}

// A sheet of two Printing pages, each on its own record, so that the first
// can be left for the second.
INT_PTR RunSheet(PageSetup& first, PageSetup& second) {
    // Locals are enough here because the sheet is modal: PropertySheetA returns only after it has
    // closed.
    TemplateBlock blocks[2];
    PROPSHEETPAGEA pages[2];
    EXPECT_EQ(FillPrintingPage(pages[0], blocks[0], first), 1);
    EXPECT_EQ(FillPrintingPage(pages[1], blocks[1], second), 1);
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE makes ppsp an array of page structures instead of handles, and
    // PSH_NOAPPLYNOW takes away the Apply button, which leaves OK and Cancel to end the sheet.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    header.hInstance = App.instance;
    header.pszCaption = "Options";
    header.nPages = 2;
    header.ppsp = pages;
    return PropertySheetA(&header);
}

// Asked for anew in the steps, since the window changes with the page shown.
HWND CurrentPage(DialogView& sheet) {
    return PropSheet_GetCurrentPageHwnd(sheet.get());
}

// Posted and not sent, so the step can return before the page changes. A refused change opens a
// modal box, and SendMessage would not come back until that box was closed.
void ShowPage(DialogView& sheet, int index) {
    PostMessageA(sheet.get(), PSM_SETCURSEL, index, 0);
}

// An item that is missing or empty gives "".
std::string ItemText(HWND page, int id) {
    char text[256] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

TEST(PrintingPage, ShowsAndStoresMarginsInInchesAndPlacesTheSheet) {
    // Top 30 and left 5000, the latter far enough right that the sheet has to be moved back.
    WindowPosition place = {30, 5000, 0, 0, 1};
    PageSetup setup, other;
    DefaultPageSetup(setup, &place);
    DefaultPageSetup(other, &place);
    RECT sheetRect = {};
    DialogDriver driver;
    // The steps are set up before RunSheet, which blocks until the sheet closes. They capture by
    // reference so that the checks after it can use what they saw.
    driver.Expect("Options", [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        EXPECT_EQ(ItemText(page, IDC_TOP_MARGIN), "0.75");
        EXPECT_EQ(ItemText(page, IDC_BOTTOM_MARGIN), "0.75");
        EXPECT_EQ(ItemText(page, IDC_LEFT_MARGIN), "0.50");
        EXPECT_EQ(ItemText(page, IDC_RIGHT_MARGIN), "0.50");
        EXPECT_EQ(ItemText(page, IDC_HEADER_TEXT), "File: $F - $D - $T");
        EXPECT_EQ(ItemText(page, IDC_FOOTER_TEXT), "- Page $P -");
        for (int box : {IDC_SHOW_HEADER, IDC_CENTER_HEADER, IDC_SHOW_FOOTER, IDC_CENTER_FOOTER})
            EXPECT_EQ(IsDlgButtonChecked(page, box), BST_CHECKED) << box;
        GetWindowRect(sheet.get(), &sheetRect);
        // One input of each kind: a whole number (1 gives 1000), no number at all (0), a negative
        // one (-250) and a number with text behind it (1250).
        SetDlgItemTextA(page, IDC_LEFT_MARGIN, "1");
        SetDlgItemTextA(page, IDC_RIGHT_MARGIN, "abc");
        SetDlgItemTextA(page, IDC_TOP_MARGIN, "-0.25");
        SetDlgItemTextA(page, IDC_BOTTOM_MARGIN, "1.25in");
        CheckDlgButton(page, IDC_CENTER_FOOTER, BST_UNCHECKED);
        sheet.Press(IDOK);
    });
    EXPECT_GT(RunSheet(setup, other), 0);
    driver.Finish();
    // Never farther right than leaves 70 pixels on the desktop.
    EXPECT_EQ(sheetRect.left, App.desktop.right - 70);
    EXPECT_EQ(sheetRect.top, 30);
    EXPECT_EQ(setup.leftMargin, 1000);
    EXPECT_EQ(setup.rightMargin, 0);
    EXPECT_EQ(setup.topMargin, -250);
    EXPECT_EQ(setup.bottomMargin, 1250);
    EXPECT_EQ(setup.centerFooter, 0);
    // The place comes back with the position the sheet really had, no longer 5000.
    EXPECT_EQ(place.left, sheetRect.left);

    // A second sheet on the same record shows that the stored -250 is written out as "-0.25"
    // again.
    DialogDriver again;
    again.Expect("Options", [](DialogView& sheet) {
        EXPECT_EQ(ItemText(CurrentPage(sheet), IDC_TOP_MARGIN), "-0.25");
        sheet.Press(IDCANCEL);
    });
    RunSheet(setup, other);
    again.Finish();
}

TEST(PrintingPage, AnEmptyHeaderIsRefusedOnlyWhileItIsPrinted) {
    WindowPosition place = {30, 40, 0, 0, 1};
    PageSetup setup, other;
    DefaultPageSetup(setup, &place);
    DefaultPageSetup(other, &place);
    std::strcpy(setup.header, "Mine $P");
    // Set by the first step and compared in the later ones, to tell which page is showing.
    HWND first = nullptr;
    DialogDriver driver;
    // Cleared while printed: leaving the page is refused...
    driver.Expect("Options", [&](DialogView& sheet) {
        first = CurrentPage(sheet);
        SetDlgItemTextA(first, IDC_HEADER_TEXT, "");
        ShowPage(sheet, 1);
    });
    driver.Expect("Page Setup Error", [](DialogView& box) {
        EXPECT_NE(box.Text(IDC_BOX_TEXT).find("Please specify the header text to be printed"),
                  std::string::npos);
        box.Press(IDOK);
    });
    // ...and the field gets the stored text back, focused.
    driver.Expect("Options", [&](DialogView& sheet) {
        EXPECT_EQ(CurrentPage(sheet), first);
        EXPECT_EQ(ItemText(first, IDC_HEADER_TEXT), "Mine $P");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_HEADER_TEXT);
        // Not printed, an empty header is accepted.
        CheckDlgButton(first, IDC_SHOW_HEADER, BST_UNCHECKED);
        SetDlgItemTextA(first, IDC_HEADER_TEXT, "");
        ShowPage(sheet, 1);
    });
    driver.Expect("Options", [&](DialogView& sheet) {
        // With the switch off the empty text was accepted, so the sheet did move to the second
        // page.
        EXPECT_NE(CurrentPage(sheet), first);
        ShowPage(sheet, 0);
    });
    // Printed again with the text still empty: OK is refused.
    driver.Expect("Options", [&](DialogView& sheet) {
        EXPECT_EQ(CurrentPage(sheet), first);
        EXPECT_EQ(ItemText(first, IDC_HEADER_TEXT), "");
        CheckDlgButton(first, IDC_SHOW_HEADER, BST_CHECKED);
        sheet.Press(IDOK);
    });
    driver.Expect("Page Setup Error", [](DialogView& box) { box.Press(IDOK); });
    // A refused OK leaves the sheet open, so it takes Cancel to make RunSheet return.
    driver.Expect("Options", [&](DialogView& sheet) {
        EXPECT_EQ(CurrentPage(sheet), first);
        sheet.Press(IDCANCEL);
    });
    RunSheet(setup, other);
    driver.Finish();
    // The switch is kept even though its text was refused.
    EXPECT_EQ(setup.showHeader, 1);
    // Cancel does not bring "Mine $P" back, as the empty text was already accepted when the first
    // page was left.
    EXPECT_STREQ(setup.header, "");
}

TEST(PrintingPage, AMarginBeyond32BitsIsRefusedAndTheStoredOneShownAgain) {
    WindowPosition place = {30, 40, 0, 0, 1};
    PageSetup setup, other;
    DefaultPageSetup(setup, &place);
    DefaultPageSetup(other, &place);
    DialogDriver driver;
    driver.Expect("Options", [](DialogView& sheet) {
        // 3000000 inches are 3000000000 thousandths, above the 2147483647 that a signed 32-bit
        // margin can hold.
        SetDlgItemTextA(CurrentPage(sheet), IDC_RIGHT_MARGIN, "3000000");
        sheet.Press(IDOK);
    });
    driver.Expect("Page Setup Error", [](DialogView& box) {
        EXPECT_NE(box.Text(IDC_BOX_TEXT).find("'3000000' is too large"), std::string::npos);
        box.Press(IDOK);
    });
    driver.Expect("Options", [](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        // The field shows the stored 500 again in place of the refused input, and has the focus
        // for another try.
        EXPECT_EQ(ItemText(page, IDC_RIGHT_MARGIN), "0.50");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_RIGHT_MARGIN);
        sheet.Press(IDCANCEL);
    });
    RunSheet(setup, other);
    driver.Finish();
    EXPECT_EQ(setup.rightMargin, 500);
}

} // namespace
