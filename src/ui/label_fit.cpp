#include "ui/label_fit.h"

#include "win/dpi_scale.h"
#include "win/handles.h"

#include <algorithm>
#include <vector>

namespace {

enum class Kind { Other, Label, Choice };

Kind KindOf(HWND control, LONG style) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP
                   ? Kind::Label
                   : Kind::Other;
    }
    if (lstrcmpiA(name, "Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                       type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE
                   ? Kind::Choice
                   : Kind::Other;
    }
    return Kind::Other;
}

RECT PlaceInDialog(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The width the text needs on the lines it has, and whether it fits the
// room as the control draws it.
struct TextNeed {
    int width;
    bool fits;
};

TextNeed Need(HWND control, Kind kind, LONG style, int room, int height) {
    wchar_t text[512] = L"";
    const int length = GetWindowTextW(control, text, sizeof text / sizeof text[0]);
    TextNeed need = {0, true};
    if (length <= 0 || room <= 0)
        return need;
    WindowDC dc(control);
    if (!dc.get())
        return need;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    Selection chosen(dc.get(), font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc.get(), &metrics);
    UINT format = DT_CALCRECT | DT_LEFT;
    if (kind == Kind::Label && (style & SS_NOPREFIX))
        format |= DT_NOPREFIX;
    RECT lines = {0, 0, 0, 0};
    DrawTextW(dc.get(), text, length, &lines, format);
    need.width = lines.right;
    if (kind == Kind::Label && height >= 2 * metrics.tmHeight) {
        RECT wrapped = {0, 0, room, 0};
        DrawTextW(dc.get(), text, length, &wrapped, format | DT_WORDBREAK);
        need.fits = wrapped.right <= room && wrapped.bottom <= height;
    } else {
        need.fits = need.width <= room;
    }
    return need;
}

bool Across(const RECT& a, const RECT& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The right edge the control may grow to.
int Limit(HWND control, const RECT& place, const std::vector<HWND>& controls, HWND dialog,
          int gap) {
    RECT client;
    GetClientRect(dialog, &client);
    int limit = client.right - gap;
    for (HWND other : controls) {
        if (other == control)
            continue;
        const RECT there = PlaceInDialog(other, dialog);
        if (!Across(place, there))
            continue;
        if (Inside(place, there))
            limit = std::min(limit, static_cast<int>(there.right) - 2 * gap);
        else if (there.left >= place.right)
            limit = std::min(limit, static_cast<int>(there.left) - gap);
    }
    return limit;
}

} // namespace

void WidenCutLabels(HWND dialog, int dpi) {
    if (dpi == kBaseDpi)
        return;
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    // The check mark and the space after it, as the button draws them.
    const int mark = ScaleForDpi(12, dpi) + 1 + ScaleForDpi(4, dpi);
    const int gap = ScaleForDpi(2, dpi);
    for (HWND control : controls) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        const Kind kind = KindOf(control, style);
        if (kind == Kind::Other)
            continue;
        const RECT place = PlaceInDialog(control, dialog);
        const int offset = kind == Kind::Choice ? mark : 0;
        const int width = place.right - place.left, height = place.bottom - place.top;
        const TextNeed need = Need(control, kind, style, width - offset, height);
        if (need.fits)
            continue;
        const int wanted = place.left + offset + need.width + 1;
        const int right = std::min(wanted, Limit(control, place, controls, dialog, gap));
        if (right > place.right)
            SetWindowPos(control, nullptr, 0, 0, right - place.left, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
