// The pages of the Options sheet that options/ builds (the Printing page is
// print/'s).
#pragma once
#include "ui/property_page.h"
#include "win/handles.h"

#include <windows.h>
#include <commctrl.h>

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

TemplateBlock BuildSetupPage();
INT_PTR CALLBACK SetupPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

TemplateBlock BuildVersionPage();
INT_PTR CALLBACK VersionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Its data is the whole working copy.
TemplateBlock BuildSecurityPage();
INT_PTR CALLBACK SecurityPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
