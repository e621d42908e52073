// Page 1 until the print layout's own page takes this slot: an empty page
// with the layout page's caption and size, so that the sheet has its four
// pages and their numbers from the start.
#include "options/sheet_pages.h"
#include "settings/app_settings.h"
#include "ui/help_topic.h"
#include "ui/template_block.h"
#include "win/app_values.h"

namespace {

bool FillPrinting(HWND) {
    return true;
}
bool StorePrinting(HWND) {
    return true;
}
WindowPosition& PrintingPlace(HWND page) {
    return *PageData<::PageSetup>(page).SheetPosition;
}

const PageBehaviour kPrinting = {kHelpPrintingPage, FillPrinting, StorePrinting, PrintingPlace};

INT_PTR CALLBACK PrintingSlotProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: RememberPageData(page, lParam); return TRUE;
    case WM_NOTIFY: return OnPageNotify(page, *reinterpret_cast<NMHDR*>(lParam), kPrinting);
    default: return FALSE;
    }
}

} // namespace

TemplateBlock AddPrintingPage(PROPSHEETPAGEA& page, ::PageSetup& setup) {
    const DialogHeader header = {kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, "Printing"};
    TemplateBlock block = BuildDialogTemplate(header, nullptr, 0);
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
    page.hInstance = App.instance;
    page.pResource = block.Template();
    page.pfnDlgProc = PrintingSlotProc;
    page.lParam = reinterpret_cast<LPARAM>(&setup);
    return block;
}
