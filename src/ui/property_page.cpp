/*
 * Builds the sheet's entries for pages and answers the sheet's notifications through each page's
 * PageBehaviour callbacks. IndirectPage puts the page data in lParam; RememberPageData must store
 * it in the window before a callback reads it with PageData. After that, OnPageNotify drives
 * filling, storing and placing, and the sheet is reached as the page's parent window.
 */
#include "ui/property_page.h"

#include "ui/help_topic.h"
#include "win/app_values.h"
#include "win/window_position.h"
#include "win/window_services.h"

PROPSHEETPAGEA IndirectPage(const TemplateBlock& block, DLGPROC procedure, void* data) {
    PROPSHEETPAGEA page = {};
    page.dwSize = sizeof page;
    // PSP_DLGINDIRECT makes the sheet read pResource as a template in memory, so the block must
    // live as long as the sheet may still create the page.
    page.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
    page.hInstance = App.instance;
    page.pResource = block.Template();
    page.pfnDlgProc = procedure;
    page.lParam = reinterpret_cast<LPARAM>(data);
    return page;
}

void RememberPageData(HWND page, LPARAM initParam) {
    // A page's WM_INITDIALOG passes its PROPSHEETPAGEA, not the data itself, so the data is taken
    // from lParam inside it.
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(initParam);
    SetWindowLongPtrA(page, DWLP_USER, sheetPage->lParam);
}

void MoveSheetToPlace(HWND page, const WindowPosition& place) {
    MoveToRememberedPlace(GetParent(page), place, StartupDesktop(), kPlaceMargin, nullptr,
                          SWP_NOZORDER | SWP_SHOWWINDOW);
}

void StoreSheetPlace(HWND page, WindowPosition& place) {
    StorePlacement(GetParent(page), place);
}

namespace {

INT_PTR Answer(HWND page, LONG_PTR result) {
    // A dialog procedure's return value only says that the message was handled; the sheet reads
    // the real answer from DWLP_MSGRESULT.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
}

bool Store(HWND page, const PageBehaviour& behaviour) {
    // The place is recorded only after the controls were accepted, so a refused page leaves it
    // unchanged.
    if (!behaviour.store(page))
        return false;
    if (WindowPosition* place = behaviour.place(page))
        StoreSheetPlace(page, *place);
    return true;
}

} // namespace

INT_PTR OnPageNotify(HWND page, const NMHDR& header, const PageBehaviour& behaviour) {
    switch (header.code) {
    case PSN_SETACTIVE:
        if (behaviour.fill(page)) {
            if (const WindowPosition* place = behaviour.place(page))
                MoveSheetToPlace(page, *place);
        }
        return Answer(page, 0);
    // TRUE refuses to leave the page, hence the inverted result.
    case PSN_KILLACTIVE: return Answer(page, Store(page, behaviour) ? FALSE : TRUE);
    case PSN_APPLY:
        return Answer(page, Store(page, behaviour) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
    case PSN_HELP: ShowHelpTopic(page, behaviour.helpTopic); return TRUE;
    default: return FALSE;
    }
}
