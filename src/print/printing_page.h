// The Printing page of the Options sheet: header and footer texts and
// switches, and the page margins in inches.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "win/handles.h"

struct PageSetup;

// The page's template in a block of its own, or an empty block after the
// no-memory notice.
TemplateBlock PrintingPageTemplate();

// Builds the template into block and fills page to edit setup (the sheet's
// working copy) with a Help button. The sheet keeps block until it closes.
// Returns 1, or 0 when the template cannot be had.
int FillPrintingPage(PROPSHEETPAGEA& page, TemplateBlock& block, PageSetup& setup);
