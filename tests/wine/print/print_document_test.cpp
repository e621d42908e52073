// The Print, Printer Setup and Printer Font commands against a real printer:
// the private CUPS queues of tools/print-queue.sh, read back from their PDF.
#include "print/print_document.h"
#include "app/program_records.h"
#include "print/printer_dialogs.h"

#include "document/account_document.h"
#include "print_queue.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "settings/settings_root.h"
#include "wine/support/dialog_driver.h"
#include "win/app_values.h"
#include "wine/support/shell_fixture.h"

#include <cderr.h>
#include <dlgs.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Prints through the real Print, Print Setup and Font dialogs into private queues and reads the
// resulting files back for page counts, titles and lines of text. The fixture skips without a
// queue; otherwise it resets the page setup, font and printer, opens the main window and empties
// both queues, so a test does not inherit another's choices. Tests load accounts, let a
// DialogDriver answer the dialogs and then read the queue. Page break tests take the lines per
// page from the program's own layout function instead of a fixed number.
void DefaultPageSetup(PageSetup& setup) {
    // Clears the whole structure first, so that fields not named below hold zero and nothing
    // remains from an earlier test.
    setup = PageSetup{};
    setup.topMargin = setup.bottomMargin = 750;
    setup.leftMargin = setup.rightMargin = 500;
    setup.showHeader = setup.centerHeader = setup.showFooter = setup.centerFooter = 1;
    std::strcpy(setup.header, "File: $F - $D - $T");
    std::strcpy(setup.footer, "- Page $P -");
}

void DefaultPrinterFont(PrinterFont& font) {
    font = PrinterFont{};
    std::strcpy(font.logFont.lfFaceName, "MS Sans Serif");
    // Negative, while the font dialog stores a positive number, so a kept size of -10 can be told
    // from a chosen one.
    font.logFont.lfHeight = -10;
    font.logFont.lfWeight = 400;
    font.logFont.lfOutPrecision = 1;
    font.logFont.lfClipPrecision = 2;
    font.logFont.lfQuality = 1;
    font.logFont.lfPitchAndFamily = 34;
}

// Forgets the printer an earlier test chose.
void ForgetPrinter() {
    // The two blocks belong to the caller of the print dialog and are freed here. Clearing the
    // structure afterwards keeps the freed handles from being used again, and null handles are
    // skipped, so a second call does no harm.
    if (App.printer.hDevMode)
        GlobalFree(App.printer.hDevMode);
    if (App.printer.hDevNames)
        GlobalFree(App.printer.hDevNames);
    App.printer = PRINTDLGA{};
}

std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    std::istringstream in(text);
    for (std::string page; std::getline(in, page, '\f');)
        pages.push_back(page);
    // A form feed closes each page, so whatever follows the last one would count as a page:
    // "A\fB\f\n" splits into "A", "B" and "\n", and the last piece is dropped. Blank pages further
    // up are kept.
    if (!pages.empty() && pages.back().find_first_not_of(" \r\n") == std::string::npos)
        pages.pop_back();
    return pages;
}

std::string Numbered(const char* stem, uint32_t n) {
    return stem + std::to_string(n);
}

class PrintTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Skipping leaves SetUp at once, but TearDown still runs; ForgetPrinter can cope with that
        // because it tests its handles.
        if (!queue_.Available())
            GTEST_SKIP() << "no print queue (run through ctest, which starts it)";
        DefaultPageSetup(ProgramSettings.options.pageSetup);
        DefaultPrinterFont(ProgramSettings.printerFont);
        ForgetPrinter();
        Create();
        // Sets the name without opening a file. It supplies the print job's title and the $F of
        // the header.
        std::strcpy(Document.fileName, "C:\\Data\\mine.cfy");
        // Both queues are emptied at the end of the set-up, so that Read finds what the test
        // itself prints.
        queue_.Clear("job");
        queue_.Clear("other");
    }
    void TearDown() override {
        ForgetPrinter();
        MainWindowTest::TearDown();
    }

    // Lines per page on the default printer at the current settings.
    int32_t LinesPerPage() {
        PRINTDLGA defaults = {};
        defaults.lStructSize = sizeof defaults;
        // PD_RETURNDEFAULT gives the default printer without showing a dialog, and requires both
        // memory handles to be null on entry, as the empty initializer leaves them. PD_RETURNDC
        // adds the device context the layout is measured on.
        defaults.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        EXPECT_TRUE(PrintDlgA(&defaults)) << CommDlgExtendedError();
        PrintJob job;
        EXPECT_TRUE(CreatePrintLayout(window_, defaults.hDC, Document,
                                      ProgramSettings.options.pageSetup,
                                      ProgramSettings.printerFont, job));
        // The device context and both memory blocks were handed to the caller, so they are
        // released here; the line count in job does not depend on them.
        DeleteDC(defaults.hDC);
        GlobalFree(defaults.hDevMode);
        GlobalFree(defaults.hDevNames);
        return job.layout.linesPerPage;
    }

    // Names run from Account1 upwards in print order, so the last number on a page tells how many
    // accounts were printed so far. A count of 0 loads an empty document.
    void LoadNumbered(uint32_t count) {
        std::vector<AccountRecord> records;
        for (uint32_t i = 1; i <= count; ++i)
            records.push_back(Account(Numbered("Account", i).c_str(), "login", "pw", "site"));
        LoadAccounts(records, 0);
    }

    // Print from the menu command, confirming the print dialog with copies.
    void PrintFromMenu(int copies = 1) {
        DialogDriver driver;
        driver.Expect("Print", [copies](DialogView& dialog) {
            // edt3 is the dialog's field for the number of copies; for a single copy it is left as
            // the dialog shows it.
            if (copies != 1)
                dialog.SetText(edt3, std::to_string(copies));
            dialog.Press(IDOK);
        });
        // Returns after the command has run, dialog included, which is why the driver must know
        // its answer beforehand.
        SendMessageA(window_, WM_COMMAND, IDM_PRINT, 0);
        driver.Finish();
    }

    PrintQueue queue_;
};

TEST_F(PrintTest, PrintsTheFourColumnsWithHeaderAndFooterOnTheChosenPrinter) {
    // Mixes a single "&", a doubled one and both file placeholders: $f gives the bare name and $F
    // the whole path.
    std::strcpy(ProgramSettings.options.pageSetup.header, "R&D && $f - $F");
    LoadAccounts({Account("Bank & Trust", "jsmith", "s3cret!", "www.bank.example"),
                  Account("Mail", "me@mail", "pw2", "mail.example.com"),
                  Account("An account name much too long for its own column", "x", "y",
                          "http://www.example.com/first/second/third/fourth/fifth/the-end.html")},
                 2);
    PrintFromMenu();

    PrintedFile printed = queue_.Read();
    ASSERT_EQ(printed.pages, 1) << printed.text;
    EXPECT_EQ(printed.title, "Cofferly - C:\\Data\\mine.cfy");
    // The header's prefix rule drops one "&" and makes "&&" one; the columns
    // print every character.
    EXPECT_TRUE(HasLineWith(printed.text, {"RD & mine.cfy - C:\\Data\\mine.cfy"})) << printed.text;
    EXPECT_TRUE(
        HasLineWith(printed.text, {"Bank & Trust", "jsmith", "s3cret!", "www.bank.example"}))
        << printed.text;
    EXPECT_TRUE(HasLineWith(printed.text, {"Mail", "me@mail", "pw2", "mail.example.com"}));
    // The two long texts are cut differently: the name keeps its beginning, while the address also
    // keeps its end, "the-end.html".
    EXPECT_TRUE(
        HasLineWith(printed.text, {"An account name", "...", "x", "y", "...", "the-end.html"}))
        << printed.text;
    EXPECT_EQ(printed.text.find("too long for its own column"), std::string::npos);
    EXPECT_TRUE(HasLineWith(printed.text, {"- Page 1 -"}));

    // Printing is no change to the document, and the account at index 2, selected on loading,
    // stays selected.
    EXPECT_EQ(Document.modified, 0);
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), 2);
}

// Fields and the path in the header are UTF-8 and reach the page in their
// own script: GDI's A calls would read them in the system's code page. The
// test prefix's printer face has no Greek or CJK: those texts come in a face
// that has them.
TEST_F(PrintTest, TextsInAnyScriptReachThePage) {
    std::strcpy(Document.fileName, "C:\\Данные\\mine.cfy");
    LoadAccounts({Account("Сбербанк", "иван", "пароль", "сбер.рф"),
                  Account("Ελληνικά", "χρήστης", "κωδικός", "example.gr"),
                  Account("微信", "用户", "密码", "weixin.qq.com")},
                 0);
    PrintFromMenu();

    PrintedFile printed = queue_.Read();
    ASSERT_EQ(printed.pages, 1) << printed.text;
    // Stops at the dash, so the texts that $D and $T put after it are not compared.
    EXPECT_TRUE(HasLineWith(printed.text, {"File: C:\\Данные\\mine.cfy - "})) << printed.text;
    EXPECT_TRUE(HasLineWith(printed.text, {"Сбербанк", "иван", "пароль", "сбер.рф"}))
        << printed.text;
    EXPECT_TRUE(HasLineWith(printed.text, {"Ελληνικά", "χρήστης", "κωδικός", "example.gr"}));
    EXPECT_TRUE(HasLineWith(printed.text, {"微信", "用户", "密码", "weixin.qq.com"}));
}

// A protected document's longest texts are cut visibly where their column
// ends, and a document of 1024 such accounts prints every one of them.
TEST_F(PrintTest, AThousandAccountsOfFullWideFieldsPrintEachCutWithAnEllipsis) {
    const int32_t lines = LinesPerPage();
    std::vector<AccountRecord> records(kMaxRecords);
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        AccountRecord& r = records[i];
        // "Ж" is two bytes: 63 of them and a number fill the 127 bytes.
        std::string name = std::to_string(i);
        // Adds whole letters while they fit: "0" takes 63 and reaches 1 + 126 = 127 bytes, "10"
        // takes 62 and stops at 126, so no letter is split.
        while (name.size() + 2 <= 127)
            name += "\xD0\x96";
        std::strcpy(r.accountName, name.c_str());
        // memset writes no closing zero; the texts end at the zero bytes that the new records
        // already hold.
        std::memset(r.loginName, 'l', 127);
        std::memset(r.password, 'p', 255);
        std::memset(r.webSite, 'w', 511);
        std::memset(r.comments, 'c', 1023);
    }
    LoadAccounts(records, 0);
    PrintFromMenu();
    PrintedFile printed = queue_.Read();
    // Divides rounding up: at 60 lines a page, (1024 + 59) / 60 is 18 pages, where plain division
    // would give 17.
    EXPECT_EQ(printed.pages, (int(kMaxRecords) + lines - 1) / lines);
    const std::vector<std::string> pages = Pages(printed.text);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(HasLineWith(pages[0], {"0\xD0\x96\xD0\x96", "...", "lll", "...", "ppp", "..."}))
        << pages[0];
    // Indices run from 0 to 1023, so this name on the last page shows that printing reached the
    // final account.
    EXPECT_TRUE(HasLineWith(pages.back(), {"1023\xD0\x96", "..."})) << pages.back();
}

TEST_F(PrintTest, AFullPageIsOnePageAndOneMoreAccountStartsASecond) {
    int32_t lines = LinesPerPage();
    // The counts below are built from this number, so a layout with hardly any lines ends the test
    // here.
    ASSERT_GT(lines, 10);
    for (uint32_t count : {uint32_t(lines), uint32_t(lines + 1)}) {
        SCOPED_TRACE(count);
        LoadNumbered(count);
        // Without this the second pass could read the job left by the first.
        queue_.Clear();
        PrintFromMenu();
        PrintedFile printed = queue_.Read();
        std::vector<std::string> pages = Pages(printed.text);
        uint32_t expected = count == uint32_t(lines) ? 1 : 2;
        ASSERT_EQ(printed.pages, int(expected));
        ASSERT_EQ(pages.size(), expected);
        // The space closes the number, so a longer number that begins with the same digits does
        // not match.
        EXPECT_TRUE(HasLineWith(pages[0], {Numbered("Account", lines) + " "}));
        EXPECT_TRUE(HasLineWith(pages[0], {"- Page 1 -"}));
        if (expected == 2) {
            EXPECT_FALSE(HasLineWith(pages[0], {Numbered("Account", lines + 1)}));
            EXPECT_TRUE(HasLineWith(pages[1], {Numbered("Account", lines + 1)}));
            EXPECT_TRUE(HasLineWith(pages[1], {"File: C:\\Data\\mine.cfy - "}));
            EXPECT_TRUE(HasLineWith(pages[1], {"- Page 2 -"}));
        }
    }
}

TEST_F(PrintTest, TwoCopiesOfThreePagesAreSixPagesInOneJob) {
    int32_t lines = LinesPerPage();
    // Two full pages and one account more make three pages: at 60 lines that is 121 accounts.
    LoadNumbered(2 * lines + 1);
    PrintFromMenu(2);
    PrintedFile printed = queue_.Read();
    ASSERT_EQ(printed.pages, 6);
    std::vector<std::string> pages = Pages(printed.text);
    ASSERT_EQ(pages.size(), 6u);
    // The copies come one after the other: i % 3 + 1 runs 1, 2, 3, 1, 2, 3, so the page number
    // starts again with the second copy.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(HasLineWith(pages[i], {"- Page " + std::to_string(i % 3 + 1) + " -"})) << i;
}

TEST_F(PrintTest, CancelPrintsNothingAndSaysNothing) {
    LoadNumbered(3);
    // Selected beforehand, so the last check can tell that Cancel leaves the choice at index 1.
    Select(1);
    DialogDriver driver;
    driver.Expect("Print", [](DialogView& dialog) { dialog.Press(IDCANCEL); });
    EXPECT_EQ(
        PrintDocument(window_, Document, ProgramSettings.options, ProgramSettings.printerFont), 0);
    driver.Finish();
    EXPECT_EQ(queue_.Read("job", 2).pages, 0);
    EXPECT_EQ(Document.modified, 0);
    EXPECT_EQ(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0), 1);
}

TEST_F(PrintTest, RefusalsComeBeforeAnyPageWithAClearMessage) {
    // An empty document is not sent to the printer at all.
    LoadNumbered(0);
    {
        DialogDriver driver;
        // This message is the sole window expected: an empty document is refused before the Print
        // dialog opens.
        driver.Expect("Cofferly", [](DialogView& box) {
            EXPECT_NE(box.Text(IDC_BOX_TEXT).find("holds no accounts to print"), std::string::npos);
            box.Press(IDOK);
        });
        EXPECT_EQ(
            PrintDocument(window_, Document, ProgramSettings.options, ProgramSettings.printerFont),
            0);
        driver.Finish();
    }
    // Margins taller than the page leave no line.
    LoadNumbered(3);
    ProgramSettings.options.pageSetup.topMargin = 6000;
    ProgramSettings.options.pageSetup.bottomMargin = 6000;
    {
        DialogDriver driver;
        // Here the dialog does open first, since the room on a page is known once a printer is
        // chosen. OK then leads to the refusal.
        driver.Expect("Print", [](DialogView& dialog) { dialog.Press(IDOK); });
        driver.Expect("Cofferly", [](DialogView& box) {
            EXPECT_NE(box.Text(IDC_BOX_TEXT).find("no room for a line"), std::string::npos);
            box.Press(IDOK);
        });
        EXPECT_EQ(
            PrintDocument(window_, Document, ProgramSettings.options, ProgramSettings.printerFont),
            0);
        driver.Finish();
    }
    // Covers both refusals at once: neither sent a job to the queue.
    EXPECT_EQ(queue_.Read("job", 2).pages, 0);
}

TEST_F(PrintTest, ThePrinterChosenInSetupIsPreselectedByPrint) {
    LoadNumbered(2);
    {
        DialogDriver driver;
        driver.Expect("Print Setup", [](DialogView& dialog) {
            HWND printers = dialog.Item(cmb1);
            SendMessageA(printers, CB_SELECTSTRING, WPARAM(-1), LPARAM("Cofferly_Other"));
            // Selecting through CB_SELECTSTRING does not notify the dialog, so the message a
            // user's choice would cause is sent by hand. Without it the dialog would not learn of
            // the new printer.
            SendMessageA(dialog.get(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                         LPARAM(printers));
            dialog.Press(IDOK);
        });
        EXPECT_EQ(SendMessageA(window_, WM_COMMAND, IDM_PRINTER_SETUP, 0), 0);
        driver.Finish();
    }
    std::string shown;
    {
        DialogDriver driver;
        driver.Expect("Print", [&shown](DialogView& dialog) {
            // The Print dialog keeps its printer list in cmb4, where the setup dialog uses cmb1.
            shown = dialog.Text(cmb4);
            dialog.Press(IDOK);
        });
        EXPECT_EQ(
            PrintDocument(window_, Document, ProgramSettings.options, ProgramSettings.printerFont),
            1);
        driver.Finish();
    }
    EXPECT_EQ(shown, "Cofferly_Other");
    // The page arrived in the other queue, so the printer shown was also the one used.
    EXPECT_EQ(queue_.Read("other").pages, 1);
}

TEST_F(PrintTest, TheFontDialogStoresWholePointsAndCancelKeepsTheSize) {
    DialogDriver driver;
    // Answers are used in the order given: the first Font dialog is cancelled and the second picks
    // 12, matching the two calls below.
    driver.Expect("Font", [](DialogView& dialog) { dialog.Press(IDCANCEL); });
    driver.Expect("Font", [](DialogView& dialog) {
        HWND sizes = dialog.Item(cmb3);
        SendMessageA(sizes, CB_SELECTSTRING, WPARAM(-1), LPARAM("12"));
        SendMessageA(dialog.get(), WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), LPARAM(sizes));
        dialog.Press(IDOK);
    });
    EXPECT_EQ(ChoosePrinterFont(window_, ProgramSettings.printerFont), 0);
    EXPECT_EQ(ProgramSettings.printerFont.logFont.lfHeight, -10);
    EXPECT_EQ(ChoosePrinterFont(window_, ProgramSettings.printerFont), 1);
    driver.Finish();
    // A chosen size is stored as a positive number of points, 12 here, in contrast to the -10 that
    // Cancel left alone.
    EXPECT_EQ(ProgramSettings.printerFont.logFont.lfHeight, 12);
}

TEST_F(PrintTest, ThePrinterFontCommandSavesTheChosenSize) {
    char savedRoot[kSettingsPathSize];
    // Copied out, because SettingsRoot itself changes with the call to SetSettingsRoot below.
    snprintf(savedRoot, sizeof savedRoot, "%s", SettingsRoot);
    const char* root = "Software\\CofferlyTests\\PrinterFont";
    // Sends the command's writes to a key of the test's own, which can be deleted as a whole
    // afterwards.
    SetSettingsRoot(root);
    DialogDriver driver;
    driver.Expect("Font", [](DialogView& dialog) {
        HWND sizes = dialog.Item(cmb3);
        // The bitmap face offers 8, 10 and 12 points.
        SendMessageA(sizes, CB_SELECTSTRING, WPARAM(-1), LPARAM("8"));
        SendMessageA(dialog.get(), WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), LPARAM(sizes));
        dialog.Press(IDOK);
    });
    // The menu command does more than ChoosePrinterFont alone: it also writes the chosen size to
    // the settings.
    SendMessageA(window_, WM_COMMAND, IDM_PRINTER_FONT, 0);
    driver.Finish();
    DWORD height = 0, size = sizeof height;
    LONG found = RegGetValueA(HKEY_CURRENT_USER, (std::string(root) + "\\Font\\Printer").c_str(),
                              "Height", RRF_RT_REG_DWORD, nullptr, &height, &size);
    // The height has been read by now, so the key is removed and the old root put back before the
    // results are checked.
    RegDeleteTreeA(HKEY_CURRENT_USER, root);
    SetSettingsRoot(savedRoot);
    EXPECT_EQ(found, ERROR_SUCCESS);
    EXPECT_EQ(height, 8u);
    EXPECT_EQ(ProgramSettings.printerFont.logFont.lfHeight, 8);
}

} // namespace
