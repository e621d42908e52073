// The pages of the Options sheet that options/ builds (the Printing page is
// print/'s).
#pragma once
#include "ui/property_page.h"
#include "win/handles.h"

#include <windows.h>
#include <commctrl.h>

// Each page's data, as the sheet gives it: the whole working copy unless
// said otherwise.
extern const PageBehaviour kGeneralPageBehaviour;

TemplateBlock BuildSetupPage();
extern const PageBehaviour kSetupPageBehaviour; // its data: the shortcut requests

TemplateBlock BuildVersionPage();
extern const PageBehaviour kVersionPageBehaviour; // its data: the sheet's place

TemplateBlock BuildSecurityPage();
extern const PageBehaviour kSecurityPageBehaviour;
