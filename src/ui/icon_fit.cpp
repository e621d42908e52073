#include "ui/icon_fit.h"

#include "ui/dialog_units.h"
#include "win/dpi_scale.h"
#include "win/handles.h"

namespace {

// An icon's side at 96 DPI, whatever the system's icon size is now.
const int kBaseIconSide = 32;

bool IsIcon(HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Static") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

// How much an icon of this side outgrew a 96-DPI icon grown with the units.
int Excess(int side, int unitsNow, int unitsAtBase) {
    const int grown = MulDiv(kBaseIconSide, unitsNow, unitsAtBase);
    return side > grown ? side - grown : 0;
}

RECT PlaceInDialog(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Whether the icon at this place reaches over a control that the grown
// 96-DPI icon leaves alone.
bool Crowds(const RECT& place, const RECT& grown, HWND icon, HWND dialog) {
    for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == icon || !(GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE))
            continue;
        const RECT there = PlaceInDialog(other, dialog);
        RECT both;
        if (IntersectRect(&both, &place, &there) && !IntersectRect(&both, &grown, &there))
            return true;
    }
    return false;
}

// The least move up and to the left, by no more than the excess, that
// crowds nothing; centred on the grown icon when every move does.
POINT Move(HWND icon, HWND dialog, const RECT& place, SIZE excess) {
    const RECT grown = {place.left, place.top, place.right - excess.cx, place.bottom - excess.cy};
    for (int total = 0; total <= excess.cx + excess.cy; ++total)
        for (int dx = 0; dx <= excess.cx && dx <= total; ++dx) {
            const int dy = total - dx;
            if (dy > excess.cy)
                continue;
            RECT moved = place;
            OffsetRect(&moved, -dx, -dy);
            if (!Crowds(moved, grown, icon, dialog))
                return POINT{dx, dy};
        }
    return POINT{excess.cx / 2, excess.cy / 2};
}

} // namespace

void PullBackGrownIcons(HWND dialog, int dpi) {
    if (dpi == kBaseDpi)
        return;
    const SIZE base = DialogUnitsAtBaseDpi(dialog, dpi), now = DialogUnits(dialog);
    if (base.cx <= 0 || base.cy <= 0 || now.cx <= 0 || now.cy <= 0)
        return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsIcon(child))
            continue;
        const RECT place = PlaceInDialog(child, dialog);
        const SIZE excess = {Excess(place.right - place.left, now.cx, base.cx),
                             Excess(place.bottom - place.top, now.cy, base.cy)};
        if (!excess.cx && !excess.cy)
            continue;
        const POINT back = Move(child, dialog, place, excess);
        if (back.x || back.y)
            SetWindowPos(child, nullptr, place.left - back.x, place.top - back.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
