#include "ui/dialog_units.h"

#include "win/dpi_scale.h"
#include "win/handles.h"

namespace {

// The dialog base units of a font, worked out as the dialog manager does.
SIZE FontUnits(HDC dc, HFONT font) {
    Selection selected(dc, font);
    TEXTMETRICW metrics = {};
    SIZE letters = {0, 0};
    static const wchar_t letterRow[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (!selected || !GetTextMetricsW(dc, &metrics) ||
        !GetTextExtentPoint32W(dc, letterRow, 52, &letters))
        return SIZE{0, 0};
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace

SIZE DialogUnitsAtBaseDpi(HWND dialog, int dpi) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA description = {};
    if (!font || !GetObjectA(font, sizeof description, &description))
        return SIZE{0, 0};
    // By its whole points, as the template gives the size.
    const int points = MulDiv(description.lfHeight, 72, dpi);
    description.lfHeight = FontPixelsForDpi(points, kBaseDpi);
    GdiObject<HFONT> base(CreateFontIndirectA(&description));
    WindowDC dc(dialog);
    if (!base || !dc.get())
        return SIZE{0, 0};
    return FontUnits(dc.get(), base.get());
}

SIZE DialogUnits(HWND dialog) {
    RECT units = {0, 0, 4, 8};
    if (!MapDialogRect(dialog, &units))
        return SIZE{0, 0};
    return SIZE{units.right, units.bottom};
}
