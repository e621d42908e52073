// Page 3, "Version": the program's own version block and the web-site
// button. Its data is the working copy's optionsSheet.
#include "options/sheet_pages.h"
#include "ui/dialog_styles.h"
#include "options/web_site.h"
#include "resources/resource_ids.h"
#include "ui/help_topic.h"
#include "ui/message_boxes.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/text_ops.h"
#include "win/window_position.h"
#include "win/window_services.h"

#include <string>

// A reserved example address: the project has no web page of its own.
const char kWebSiteAddress[] = "http://www.example.com/";

namespace {

using namespace DialogStyles;

// Shown in the last field when the version block has no "Release" value.
const char kReleaseNote[] =
    "Release 3.5: enciphered account documents, printing and shell integration.";

// The five empty fields take consecutive numbers from IDC_VERSION_FIRST, in the order of kValues.
// The last is 32 high where the others are 8, leaving room for a release note of several lines.
const DialogItem kVersionItems[] = {
    {kPicture, 7, 7, 104, 159, kUnaddressed, kStaticClass, "#1999"},
    {kIcon, 123, 10, 18, 20, kUnaddressed, kStaticClass, "#1000"},
    {kPlain, 155, 10, 160, 8, IDC_VERSION_FIRST + 0, kStaticClass, ""},
    {kPlain, 155, 20, 160, 8, IDC_VERSION_FIRST + 1, kStaticClass, ""},
    {kPlain, 155, 35, 160, 8, IDC_VERSION_FIRST + 2, kStaticClass, ""},
    {kPlain, 155, 45, 160, 8, IDC_VERSION_FIRST + 3, kStaticClass, ""},
    {kLine, 118, 60, 195, 1, kUnaddressed, kStaticClass, ""},
    {kPlain, 130, 70, 170, 32, IDC_VERSION_FIRST + 4, kStaticClass, ""},
    {kLine, 118, 105, 195, 1, kUnaddressed, kStaticClass, ""},
    {kPlain, 130, 115, 170, 17, kUnaddressed, kStaticClass,
     "Visit the Orvane Web Site on the Internet to download the latest releases of all of my "
     "software."},
    {kButton, 155, 140, 115, 14, IDC_WEB_SITE_BUTTON, kButtonClass, kWebSiteAddress},
};

// A value to look up in the version block and the string resource that replaces it when it is
// missing.
struct VersionValue {
    const char* name;
    unsigned fallbackText; // 0: the built-in release note
};

// The position in this table picks the field: row 3, "FileVersion", goes to IDC_VERSION_FIRST + 3.
// Reordering the rows moves the texts on the page.
const VersionValue kValues[] = {
    {"ProductName", IDS_PRODUCT_LONG},
    {"LegalCopyright", IDS_NOTICE},
    {"FileDescription", IDS_DESCRIPTION},
    {"FileVersion", IDS_VERSION},
    {"Release", 0},
};

// Tries the version block first, then the string resource, then the release note, so a single
// missing value does not spoil the others.
void ShowValue(HWND page, int control, const void* block, const VersionValue& value) {
    char text[256] = "";
    char query[128];
    // Only this one language block is asked for; values stored under another one count as missing
    // and get their fallbacks.
    BoundedFormat(query, sizeof query, "\\StringFileInfo\\040904E4\\%s", value.name);
    void* found = nullptr;
    UINT length = 0;
    // The pointer found leads into the block itself, so it is neither freed nor kept. A value of
    // length 0 is treated as missing.
    if (VerQueryValueA(block, query, &found, &length) && found && length) {
        // The length counts characters; the block need not end the text.
        std::string held(static_cast<const char*>(found), length);
        // The length may take in the terminator; c_str() ends at the first zero byte, and the copy
        // keeps at most 255 characters.
        BoundedCopy(text, sizeof text, held.c_str());
    } else if (value.fallbackText)
        LoadStringA(App.instance, value.fallbackText, text, sizeof text);
    else
        BoundedCopy(text, sizeof text, kReleaseNote);
    SetDlgItemTextA(page, control, text);
}

// An unreadable block leaves the fields as they are, and the sheet too.
bool FillVersion(HWND page) {
    // The version block is read from the program's own file, so its path is needed first.
    char program[MAX_PATH] = "";
    GetModuleFileNameA(App.instance, program, sizeof program);
    DWORD unused = 0;
    DWORD size = GetFileVersionInfoSizeA(program, &unused);
    if (size == 0)
        return false;
    // Must stay alive until the loop below is done, since ShowValue reads texts straight out of
    // it.
    GlobalBlock block = GlobalBlock::Allocate(size);
    if (!block || !GetFileVersionInfoA(program, 0, size, block.Bytes()))
        return false;
    // The 5 has to match both the rows of kValues and the version fields in kVersionItems.
    for (int row = 0; row < 5; ++row)
        ShowValue(page, IDC_VERSION_FIRST + row, block.Bytes(), kValues[row]);
    return true;
}

// The page has nothing to edit, so storing always succeeds.
bool StoreVersion(HWND) {
    return true;
}

// This page's data is the place itself, as RunSheet hands it &working.optionsSheet, so no pointer
// has to be followed.
WindowPosition* VersionPlace(HWND page) {
    return &PageData<WindowPosition>(page);
}

// Both the control and the notification must match; other commands are reported as not handled.
INT_PTR OnCommand(HWND page, WPARAM wParam) {
    if (LOWORD(wParam) != IDC_WEB_SITE_BUTTON || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    // The result can be ignored: a failure has already been signalled by the beep.
    VisitWebSite(page);
    return TRUE;
}

} // namespace

// Needs the extern declaration in sheet_pages.h to be visible from options_sheet.cpp, as a
// namespace-level const is otherwise local to its file.
const PageBehaviour kVersionPageBehaviour = {kHelpVersionPage, FillVersion, StoreVersion,
                                             VersionPlace,     OnCommand,   true};

// Returns the block that owns the template; RunSheet holds it while the sheet is open and gives up
// if it is empty.
TemplateBlock BuildVersionPage() {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Version"};
    return BuildDialogTemplate(header, kVersionItems,
                               sizeof kVersionItems / sizeof kVersionItems[0]);
}

// Outside the unnamed namespace because the Version page is not its only user.
int VisitWebSite(HWND window) {
    if (ShellOpen(window, kWebSiteAddress))
        return 1;
    WarningBeep();
    return 0;
}
