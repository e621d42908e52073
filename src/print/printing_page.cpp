#include "print/printing_page.h"

#include "print/margin_text.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/dialog_text.h"
#include "ui/help_topic.h"
#include "ui/message_boxes.h"
#include "ui/property_page.h"
#include "ui/template_block.h"
#include "win/text_ops.h"

namespace {

constexpr uint16_t kNoId = kUnaddressed;
constexpr uint32_t kPicture = 0x5000180E;
constexpr uint32_t kLabel = 0x50000000;
constexpr uint32_t kLine = 0x50000010;
constexpr uint32_t kIcon = 0x50000003;
constexpr uint32_t kEdit = 0x50810080;
constexpr uint32_t kCheck = 0x50010003;
// One less than kSettingsTextSize, so that the longest text typed still fits the stored buffer
// with its terminator.
constexpr int kTextLimit = 255;

// The order of the rows matters: a label with a mnemonic stands directly before its edit field,
// because the dialog manager moves the focus from a label to the control that follows it. A text
// such as "#2720" names a resource by number, here IDI_PRINTER.
const DialogItem kPageItems[] = {
    {kPicture, 7, 7, 104, 159, kNoId, kStaticClass, "#1999"},
    {kLabel, 120, 7, 190, 8, kNoId, kStaticClass,
     "Specify the header and footer to be printed on each page."},
    {kLabel, 122, 22, 25, 8, kNoId, kStaticClass, "&Header"},
    {kEdit, 150, 20, 160, 12, IDC_HEADER_TEXT, kEditClass, nullptr},
    {kCheck, 155, 35, 55, 9, IDC_SHOW_HEADER, kButtonClass, "&Print Header"},
    {kCheck, 220, 35, 60, 9, IDC_CENTER_HEADER, kButtonClass, "&Center Header"},
    {kLabel, 122, 51, 25, 8, kNoId, kStaticClass, "&Footer"},
    {kEdit, 150, 50, 160, 12, IDC_FOOTER_TEXT, kEditClass, nullptr},
    {kCheck, 155, 65, 55, 9, IDC_SHOW_FOOTER, kButtonClass, "Print F&ooter"},
    {kCheck, 220, 65, 60, 9, IDC_CENTER_FOOTER, kButtonClass, "Ce&nter Footer"},
    {kLine, 118, 77, 195, 1, kNoId, kStaticClass, nullptr},
    {kLabel, 120, 80, 168, 16, kNoId, kStaticClass,
     "Use the following text macros to insert file information\rin the headers and footers "
     "printed on each page:"},
    {kLabel, 154, 99, 51, 8, kNoId, kStaticClass, "$F = File Name"},
    {kLabel, 154, 110, 61, 8, kNoId, kStaticClass, "$P = Page Number"},
    {kLabel, 230, 99, 58, 8, kNoId, kStaticClass, "$D = Current Date"},
    {kLabel, 230, 110, 58, 8, kNoId, kStaticClass, "$T = Current Time"},
    {kLine, 118, 121, 195, 1, kNoId, kStaticClass, nullptr},
    {kLabel, 120, 126, 190, 8, kNoId, kStaticClass,
     "Specify the paper margins for printed text file pages."},
    {kIcon, 121, 141, 18, 20, kNoId, kStaticClass, "#2720"},
    {kLabel, 154, 140, 13, 8, kNoId, kStaticClass, "&Left"},
    {kEdit, 175, 138, 30, 12, IDC_LEFT_MARGIN, kEditClass, nullptr},
    {kLabel, 154, 155, 18, 8, kNoId, kStaticClass, "&Right"},
    {kEdit, 175, 153, 30, 12, IDC_RIGHT_MARGIN, kEditClass, nullptr},
    {kLabel, 220, 140, 14, 8, kNoId, kStaticClass, "&Top"},
    {kEdit, 245, 138, 30, 12, IDC_TOP_MARGIN, kEditClass, nullptr},
    {kLabel, 220, 155, 23, 8, kNoId, kStaticClass, "&Bottom"},
    {kEdit, 245, 153, 30, 12, IDC_BOTTOM_MARGIN, kEditClass, nullptr},
};

constexpr const char* kErrorTitle = "Page Setup Error";

// The record handed to FillPrintingPage. It can be reached only after WM_INITDIALOG has stored it
// with the window.
PageSetup& SetupOf(HWND page) {
    return PageData<PageSetup>(page);
}

// Turns thousandths of an inch into the text of a margin field; StoreMargin takes the way back
// through ParseMarginText.
void ShowMargin(HWND page, int control, int32_t margin) {
    char text[kMarginTextSize];
    FormatMargin(margin, text, sizeof text);
    SetDlgItemTextA(page, control, text);
}

bool FillPage(HWND page) {
    const PageSetup& setup = SetupOf(page);
    SendDlgItemMessageA(page, IDC_HEADER_TEXT, EM_LIMITTEXT, kTextLimit, 0);
    SetDlgItemTextA(page, IDC_HEADER_TEXT, setup.header);
    CheckDlgButton(page, IDC_SHOW_HEADER, setup.showHeader ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_CENTER_HEADER, setup.centerHeader ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageA(page, IDC_FOOTER_TEXT, EM_LIMITTEXT, kTextLimit, 0);
    SetDlgItemTextA(page, IDC_FOOTER_TEXT, setup.footer);
    CheckDlgButton(page, IDC_SHOW_FOOTER, setup.showFooter ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_CENTER_FOOTER, setup.centerFooter ? BST_CHECKED : BST_UNCHECKED);
    ShowMargin(page, IDC_TOP_MARGIN, setup.topMargin);
    ShowMargin(page, IDC_LEFT_MARGIN, setup.leftMargin);
    ShowMargin(page, IDC_BOTTOM_MARGIN, setup.bottomMargin);
    ShowMargin(page, IDC_RIGHT_MARGIN, setup.rightMargin);
    return true;
}

// Gives exactly 1 or 0, the form in which the record keeps its switches; any state other than
// checked counts as 0.
int Checked(HWND page, int control) {
    return IsDlgButtonChecked(page, control) == BST_CHECKED ? 1 : 0;
}

// The switches are kept even when the text is refused.
bool StoreLine(HWND page, int showControl, int centreControl, int textControl, int& show,
               int& centre, char (&stored)[kSettingsTextSize], const char* refusal) {
    show = Checked(page, showControl);
    centre = Checked(page, centreControl);
    char text[kTextLimit + 1];
    GetDlgItemTextA(page, textControl, text, sizeof text);
    // An empty text is refused only while its switch is on. With the switch off it is stored like
    // any other text.
    if (show && text[0] == '\0') {
        ErrorBoxText(page, kErrorTitle, "%s", refusal);
        // stored still holds the earlier text here, because the copy below runs only once the new
        // text has been accepted.
        FocusDlgItem(page, textControl, stored);
        return false;
    }
    BoundedCopy(stored, sizeof stored, text);
    return true;
}

// Stores a margin if its text can be parsed, else reports the text and returns false. An int32_t
// of thousandths reaches 2,147,483 inches, so the 2,000,000 named in the message lies within what
// the record can hold.
bool StoreMargin(HWND page, int control, int32_t& margin) {
    char text[kTextLimit + 1];
    GetDlgItemTextA(page, control, text, sizeof text);
    if (ParseMarginText(text, &margin))
        return true;
    ErrorBoxText(page, kErrorTitle,
                 "\r\rThe margin '%s' is too large to be stored.\rPlease specify a margin "
                 "of less than 2,000,000 inches",
                 text);
    // The field gets its new text from margin, not from the refused input.
    char shown[kMarginTextSize];
    FormatMargin(margin, shown, sizeof shown);
    FocusDlgItem(page, control, shown);
    return false;
}

bool ValidateAndStore(HWND page) {
    PageSetup& setup = SetupOf(page);
    if (!StoreLine(page, IDC_SHOW_HEADER, IDC_CENTER_HEADER, IDC_HEADER_TEXT, setup.showHeader,
                   setup.centerHeader, setup.header,
                   "\r\rPlease specify the header text to be printed\ror uncheck the Print "
                   "Header checkbox"))
        return false;
    if (!StoreLine(page, IDC_SHOW_FOOTER, IDC_CENTER_FOOTER, IDC_FOOTER_TEXT, setup.showFooter,
                   setup.centerFooter, setup.footer,
                   "\r\rPlease specify the footer text to be printed\ror uncheck the Print "
                   "Footer checkbox"))
        return false;
    if (!StoreMargin(page, IDC_TOP_MARGIN, setup.topMargin) ||
        !StoreMargin(page, IDC_LEFT_MARGIN, setup.leftMargin) ||
        !StoreMargin(page, IDC_RIGHT_MARGIN, setup.rightMargin) ||
        !StoreMargin(page, IDC_BOTTOM_MARGIN, setup.bottomMargin))
        return false;
    return true;
}

WindowPosition* SheetPlace(HWND page) {
    return SetupOf(page).sheetPosition;
}

// The dialog manager leaves the focus to the sheet.
const PageBehaviour kPrinting = {kHelpPrintingPage, FillPage, ValidateAndStore,
                                 SheetPlace,        nullptr,  false};

} // namespace

TemplateBlock PrintingPageTemplate() {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Printing"};
    // The count comes from the table itself, so a row can be added without changing anything here.
    return BuildDialogTemplate(header, kPageItems, sizeof kPageItems / sizeof kPageItems[0]);
}

int FillPrintingPage(PROPSHEETPAGEA& page, TemplateBlock& block, PageSetup& setup) {
    block = PrintingPageTemplate();
    if (!block)
        return 0;
    page = IndirectPage(block, PageProc<kPrinting>, &setup);
    return 1;
}
