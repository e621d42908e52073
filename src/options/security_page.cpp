// Page 4, "Security": how new passwords key a document. Its data is the
// whole working copy.
#include "options/sheet_pages.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/help_topic.h"
#include "ui/template_block.h"

namespace {

const DWORD kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_SUNKEN;
const DWORD kPlain = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
const DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

const DialogItem kSecurityItems[] = {
    {kPicture, 7, 7, 104, 159, kUnaddressed, kStaticClass, "#1999"},
    {kCheck, 123, 10, 190, 10, IDC_STRONG_PROTECTION, kButtonClass,
     "Protect documents with &strong encryption"},
    {kPlain, 135, 24, 175, 64, kUnaddressed, kStaticClass,
     "New documents, and documents saved under a new name or given a new password, then open "
     "only with their password. A document of the classic kind is protected when it is next "
     "saved. A protected document stays protected."},
};

bool FillSecurity(HWND page) {
    const AppSettings& s = PageData<AppSettings>(page);
    CheckDlgButton(page, IDC_STRONG_PROTECTION, s.StrongProtection ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

bool StoreSecurity(HWND page) {
    PageData<AppSettings>(page).StrongProtection =
        IsDlgButtonChecked(page, IDC_STRONG_PROTECTION) == BST_CHECKED ? 1 : 0;
    return true;
}

WindowPosition* SecurityPlace(HWND page) {
    return &PageData<AppSettings>(page).OptionsSheet;
}

const PageBehaviour kSecurity = {kHelpSecurityPage, FillSecurity, StoreSecurity, SecurityPlace};

} // namespace

TemplateBlock BuildSecurityPage() {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Security"};
    return BuildDialogTemplate(header, kSecurityItems,
                               sizeof kSecurityItems / sizeof kSecurityItems[0]);
}

INT_PTR CALLBACK SecurityPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: RememberPageData(page, lParam); return TRUE;
    case WM_NOTIFY: return OnPageNotify(page, *reinterpret_cast<NMHDR*>(lParam), kSecurity);
    default: return FALSE;
    }
}
