/*
 * Connects the property sheet's notifications to the functions each page supplies. A page first
 * remembers its data pointer, then is filled when it becomes active and stored when it is left or
 * applied. The sheet's place is applied after a successful fill and recorded after a successful
 * store.
 */
#include "options/sheet_pages.h"

#include "ui/help_topic.h"
#include "ui/sheet_place.h"

void RememberPageData(HWND page, LPARAM initParam) {
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(initParam);
    SetWindowLongPtrA(page, DWLP_USER, sheetPage->lParam);
}

namespace {

INT_PTR Answer(HWND page, LONG_PTR result) {
    // A dialog procedure's own result only says "handled"; the sheet reads the real answer from
    // DWLP_MSGRESULT.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
}

bool Store(HWND page, const PageBehaviour& behaviour) {
    if (!behaviour.store(page))
        return false;
    StoreSheetPlace(page, behaviour.place(page));
    return true;
}

} // namespace

INT_PTR OnPageNotify(HWND page, const NMHDR& header, const PageBehaviour& behaviour) {
    switch (header.code) {
    case PSN_SETACTIVE:
        if (behaviour.fill(page))
            MoveSheetToPlace(page, behaviour.place(page));
        return Answer(page, 0);
    // TRUE here refuses to let the page go, so a failed store keeps its entry in view.
    case PSN_KILLACTIVE: return Answer(page, Store(page, behaviour) ? FALSE : TRUE);
    case PSN_APPLY:
        return Answer(page, Store(page, behaviour) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
    case PSN_HELP: ShowHelpTopic(page, behaviour.helpTopic); return TRUE;
    default: return FALSE;
    }
}
