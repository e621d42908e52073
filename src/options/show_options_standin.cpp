/*
 * Supplies a ShowOptions that opens no sheet, changes nothing and returns 0.
 */
#include "options/options_sheet.h"

int ShowOptions(HWND, AccountDocument&, AppSettings&, int) {
    return 0;
}
