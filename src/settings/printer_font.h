// The font the account list is printed with.
#pragma once
#include <windows.h>

struct PrinterFont {
    LOGFONTA logFont; // lfHeight holds the size in points; printing takes its magnitude
    COLORREF colour;
};
