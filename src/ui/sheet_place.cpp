/*
 * Moves a property sheet, found as the parent of the given page, to its remembered corner, and
 * records that corner through StorePlacement.
 */
#include "ui/sheet_place.h"

#include "win/app_values.h"
#include "win/window_position.h"
#include "win/window_services.h"

#include <algorithm>

namespace {
enum : int { kEdgeMargin = 70 };
} // namespace

void MoveSheetToPlace(HWND page, const WindowPosition& place) {
    RECT desktop = App.desktop;
    // App.desktop is all zero until start-up fills it, and the limits below would then be
    // negative.
    if (IsRectEmpty(&desktop))
        GetClientRect(GetDesktopWindow(), &desktop);
    // On a desktop 1024 wide, a Left of 1000 becomes 954, while 300 stays.
    int x = std::min<int>(place.Left, desktop.right - kEdgeMargin);
    int y = std::min<int>(place.Top, desktop.bottom - kEdgeMargin);
    SetWindowPos(GetParent(page), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void StoreSheetPlace(HWND page, WindowPosition& place) {
    StorePlacement(GetParent(page), place);
}
