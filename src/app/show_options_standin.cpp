/*
 * Ignores its arguments and returns 0, showing and changing nothing.
 */
#include "app/standins.h"

int ShowOptions(HWND, AccountDocument&, AppSettings&, int) {
    return 0;
}
