// The four pages of the Options sheet and the behaviour they share.
#pragma once
#include "win/handles.h"

#include <windows.h>
#include <commctrl.h>

struct AppSettings;
struct PageSetup;
struct WindowPosition;

// Caption, size and style that every page built in memory shares.
enum : short { kPageWidth = 320, kPageHeight = 172 };
enum : unsigned long { kPageStyle = 0x90C000C0 }; // popup, visible, caption, modal frame, font

// What one page does on the sheet's notifications.
struct PageBehaviour {
    unsigned helpTopic;
    // Fills the controls from the page data; false leaves the sheet where it is.
    bool (*fill)(HWND page);
    // Takes the controls into the page data; false keeps the page active.
    bool (*store)(HWND page);
    // The sheet's remembered place, reached through the page data.
    WindowPosition& (*place)(HWND page);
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

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

TemplateBlock BuildSetupPage();
INT_PTR CALLBACK SetupPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

TemplateBlock BuildVersionPage();
INT_PTR CALLBACK VersionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
