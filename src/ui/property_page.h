// The plumbing every page of a property sheet shares: its entry in the
// sheet, its data, its answers to the sheet's notifications and the sheet's
// remembered place, which every page moves the sheet to and records, so that
// the sheet reopens where it was left.
#pragma once
#include "ui/icon_fit.h"
#include "ui/label_fit.h"
#include "ui/side_picture.h"
#include "win/handles.h"
#include "win/window_dpi.h"

#include <windows.h>
#include <commctrl.h>

struct WindowPosition;

// Caption, size and style that every page built in memory shares.
enum : short { kPageWidth = 320, kPageHeight = 172 };
enum : unsigned long { kPageStyle = 0x90C000C0 }; // popup, visible, caption, modal frame, font

// The sheet's entry for a page built in memory, with a Help button; data is
// the page's own record.
PROPSHEETPAGEA IndirectPage(const TemplateBlock& block, DLGPROC procedure, void* data);

// What one page does on the sheet's notifications.
struct PageBehaviour {
    unsigned helpTopic;
    // Fills the controls from the page data; false leaves the sheet where it is.
    bool (*fill)(HWND page);
    // Takes the controls into the page data; false keeps the page active.
    bool (*store)(HWND page);
    // The sheet's remembered place, reached through the page data; null
    // leaves the sheet's place alone.
    WindowPosition* (*place)(HWND page);
    // The page's own buttons (WM_COMMAND); null when it has none.
    INT_PTR (*command)(HWND page, WPARAM wParam);
    // Whether the dialog manager gives the first control the focus, or
    // leaves it to the sheet.
    bool focusFirst;
};

// WM_INITDIALOG of a page: keeps the page data the sheet was given.
void RememberPageData(HWND page, LPARAM initParam);
template <typename Data> Data& PageData(HWND page) {
    return *reinterpret_cast<Data*>(GetWindowLongPtrA(page, DWLP_USER));
}
// WM_NOTIFY of a page: set-active fills and moves the sheet, kill-active and
// apply store (recording the sheet's place) or refuse, help opens the
// page's topic.
INT_PTR OnPageNotify(HWND page, const NMHDR& header, const PageBehaviour& behaviour);

// The one page procedure of every page: PageProc<kSomePage> is the page's
// DLGPROC, and what differs between pages is in its behaviour.
template <const PageBehaviour& behaviour>
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageData(page, lParam);
        ScaleSidePictures(page, WindowDpi(page));
        PullBackGrownIcons(page, WindowDpi(page));
        WidenCutLabels(page, WindowDpi(page));
        return behaviour.focusFirst;
    case WM_COMMAND: return behaviour.command ? behaviour.command(page, wParam) : FALSE;
    case WM_NOTIFY: return OnPageNotify(page, *reinterpret_cast<const NMHDR*>(lParam), behaviour);
    default: return FALSE;
    }
}

// Moves the page's sheet (size unchanged, shown) to the remembered top-left
// corner, kept at least kPlaceMargin pixels inside the right and bottom
// edges of the desktop kept at start-up.
void MoveSheetToPlace(HWND page, const WindowPosition& place);
// Records the sheet's normal position into place.
void StoreSheetPlace(HWND page, WindowPosition& place);
