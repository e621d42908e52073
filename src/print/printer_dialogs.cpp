/*
 * Opens the platform's font and printer-setup dialogs on the caller's font record and the shared
 * printer record, translating the font height between stored points and screen pixels.
 */
#include "print/printer_dialogs.h"

#include "print/print_document.h"
#include "settings/printer_font.h"
#include "ui/shell_events.h"
#include "win/app_values.h"

int ChoosePrinterFont(HWND mainWindow, PrinterFont& font) {
    // Kept for Cancel, because the record's height is overwritten with pixels while the dialog is
    // open.
    LONG noted = font.logFont.lfHeight;
    CloseSplash();
    {
        WindowDC screen(mainWindow);
        // The stored size in points, whatever its sign, as the dialog's height.
        font.logFont.lfHeight = LogicalFontHeight(GetDeviceCaps(screen.get(), LOGPIXELSY), noted);
    }
    CHOOSEFONTA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.lpLogFont = &font.logFont;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    dialog.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontA(&dialog)) {
        font.logFont.lfHeight = noted;
        return 0;
    }
    const INT tenthsPerPoint = 10;
    // The dialog reports tenths of a point, and the division drops the fraction: 105 is stored as
    // 10.
    font.logFont.lfHeight = dialog.iPointSize / tenthsPerPoint;
    return 1;
}

int PrinterSetup(HWND mainWindow) {
    CloseSplash();
    PRINTDLGA& dialog = App.printer;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.hDC = nullptr;
    dialog.Flags = PD_PRINTSETUP;
    return PrintDlgA(&dialog) ? 1 : 0;
}
