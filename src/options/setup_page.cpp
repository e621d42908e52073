// Page 2, "Explorer": requests to make or remove the three shortcuts, carried
// out only when the sheet closes with OK. Its data is the working copy's
// shortcutRequests.
#include "options/sheet_pages.h"
#include "ui/dialog_styles.h"
#include "options/shortcuts.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/help_topic.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/text_ops.h"

#include <string>

namespace {

using namespace DialogStyles;

// The three addressed texts carry a "%s" that NameProduct fills in when the page opens. Each place
// has a pair of boxes, one to add and one to remove, of which FillSetup enables just one.
const DialogItem kSetupItems[] = {
    {kPicture, 7, 7, 104, 159, kUnaddressed, kStaticClass, "#1999"},
    {kText, 120, 10, 190, 16, IDC_START_MENU_TEXT, kStaticClass,
     "To include or remove %s on the MS Windows Explorer Start Menu check one of the boxes "
     "below."},
    {kIcon, 135, 32, 18, 20, kUnaddressed, kStaticClass, "#1000"},
    {kCheckBox, 170, 32, 95, 10, IDC_ADD_START_MENU, kButtonClass, "&Create a Start Menu Item"},
    {kCheckBox, 170, 44, 105, 10, IDC_REMOVE_START_MENU, kButtonClass,
     "&Remove this Start Menu Item"},
    {kLine, 118, 60, 195, 1, kUnaddressed, kStaticClass, ""},
    {kText, 120, 65, 190, 16, IDC_DESKTOP_TEXT, kStaticClass,
     "To display or delete the %s program icon on the MS Windows Explorer Desktop check the "
     "boxes below."},
    {kIcon, 135, 87, 18, 20, kUnaddressed, kStaticClass, "#2880"},
    {kCheckBox, 170, 87, 99, 10, IDC_ADD_DESKTOP, kButtonClass, "Create a &Desktop Icon"},
    {kCheckBox, 170, 99, 115, 10, IDC_REMOVE_DESKTOP, kButtonClass,
     "Remove &Icon from the Desktop"},
    {kLine, 118, 115, 195, 1, kUnaddressed, kStaticClass, ""},
    {kText, 120, 120, 190, 16, IDC_STARTUP_TEXT, kStaticClass,
     "To run %s automatically whenever MS Windows 95/NT is started check the box below."},
    {kIcon, 135, 142, 18, 20, kUnaddressed, kStaticClass, "#2585"},
    {kCheckBox, 170, 142, 103, 10, IDC_ADD_STARTUP, kButtonClass, "Create a &Startup Folder Item"},
    {kCheckBox, 170, 154, 115, 10, IDC_REMOVE_STARTUP, kButtonClass,
     "Remove the Startup &Folder Item"},
};

// Ties a shortcut place to its two boxes and to the two request fields they stand for, so that
// filling and storing cannot pair them differently.
struct PlaceBoxes {
    int place;
    int addBox;
    int removeBox;
    int ShortcutRequests::*add;
    int ShortcutRequests::*remove;
};

// Each row carries its own place number, so the order of the rows does not matter to the loops.
const PlaceBoxes kPlaces[] = {
    {kStartMenuPlace, IDC_ADD_START_MENU, IDC_REMOVE_START_MENU, &ShortcutRequests::addStartMenu,
     &ShortcutRequests::removeStartMenu},
    {kDesktopPlace, IDC_ADD_DESKTOP, IDC_REMOVE_DESKTOP, &ShortcutRequests::addDesktop,
     &ShortcutRequests::removeDesktop},
    {kStartupPlace, IDC_ADD_STARTUP, IDC_REMOVE_STARTUP, &ShortcutRequests::addStartup,
     &ShortcutRequests::removeStartup},
};

// Puts the product name in place of the text's "%s". The text is never used
// as a format; one already filled in has no "%s" left and stays as it is.
void NameProduct(HWND page, int control) {
    // Holds 255 characters and the terminator; a longer dialog text would be read cut and written
    // back cut.
    char text[kShortcutPathSize] = "";
    GetDlgItemTextA(page, control, text, sizeof text);
    int at = FindSubString(text, "%s");
    if (at == kNoMatch)
        return;
    char product[kShortcutPathSize] = "";
    // If the string resource cannot be loaded, the built-in name stands in, so the sentence never
    // shows a gap.
    if (!LoadStringA(App.instance, IDS_PRODUCT, product, sizeof product))
        BoundedCopy(product, sizeof product, "Cofferly");
    // Joins the part before the mark, the name and the part after it; the 2 skips the mark itself.
    // In "To run %s automatically" the mark is at 7, so the first 7 characters are kept and the
    // rest resumes at 9. Only the first mark is replaced.
    std::string named = std::string(text, static_cast<size_t>(at)) + product + (text + at + 2);
    SetDlgItemTextA(page, control, named.c_str());
}

// Sets both states at once, so a box that is disabled can be cleared in the same call.
void SetBox(HWND page, int box, bool enabled, bool ticked) {
    EnableWindow(GetDlgItem(page, box), enabled);
    CheckDlgButton(page, box, ticked ? BST_CHECKED : BST_UNCHECKED);
}

// Shows the requests as far as they still make sense for the shortcuts now on disk.
bool FillSetup(HWND page) {
    for (int text : {IDC_DESKTOP_TEXT, IDC_START_MENU_TEXT, IDC_STARTUP_TEXT})
        NameProduct(page, text);
    const ShortcutRequests& requests = PageData<ShortcutRequests>(page);
    for (const PlaceBoxes& p : kPlaces) {
        // Looked up afresh at each filling. A place whose folder cannot be found counts as having
        // no shortcut, so its add box is the one enabled.
        bool exists = ShortcutExists(p.place);
        // A request that no longer applies is shown unticked: with addDesktop at 1 and the desktop
        // shortcut already there, the add box is disabled and clear, and StoreSetup then writes 0.
        SetBox(page, p.addBox, !exists, !exists && requests.*p.add);
        SetBox(page, p.removeBox, exists, exists && requests.*p.remove);
    }
    return true;
}

// Only records the ticks; ApplyShortcutRequests acts on them later. Since one box of each pair is
// disabled and clear, a place does not get both requests from this page.
bool StoreSetup(HWND page) {
    ShortcutRequests& requests = PageData<ShortcutRequests>(page);
    for (const PlaceBoxes& p : kPlaces) {
        // Both fields are written every time, so clearing a box also withdraws a request that was
        // pending before the sheet opened.
        requests.*p.add = IsDlgButtonChecked(page, p.addBox) == BST_CHECKED ? 1 : 0;
        requests.*p.remove = IsDlgButtonChecked(page, p.removeBox) == BST_CHECKED ? 1 : 0;
    }
    return true;
}

// This page sees only the requests, not the whole copy, so it reaches the sheet's place through a
// pointer. ShowOptions must set that pointer to the working copy's optionsSheet before the sheet
// runs.
WindowPosition* SetupPlace(HWND page) {
    return PageData<ShortcutRequests>(page).sheetPosition;
}

} // namespace

// The null stands where other pages give their command handler: ticking a box here changes nothing
// until StoreSetup reads it.
const PageBehaviour kSetupPageBehaviour = {kHelpExplorerPage, FillSetup, StoreSetup,
                                           SetupPlace,        nullptr,   true};

// The block has to outlive the sheet that uses it. The item count is taken from the table, so
// added controls are included without further change.
TemplateBlock BuildSetupPage() {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Explorer"};
    return BuildDialogTemplate(header, kSetupItems, sizeof kSetupItems / sizeof kSetupItems[0]);
}
