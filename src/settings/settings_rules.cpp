#include "settings/settings_rules.h"

namespace {

// Half the room the screen leaves beside the window, rounded down, also for a
// screen smaller than the window.
int32_t CentredStart(int32_t first, int32_t last, int32_t size) {
    // 64 bits keep the subtraction from overflowing. Division truncates toward zero, so a negative
    // room is rounded down by hand: -5 gives -(6 / 2) = -3, where -5 / 2 would give -2.
    int64_t room = static_cast<int64_t>(last) - first - size;
    return static_cast<int32_t>(room >= 0 ? room / 2 : -((-room + 1) / 2));
}

} // namespace

void ClampToArea(WindowPosition& position, const ScreenArea& screen) {
    if (position.top < screen.top - 4)
        position.top = screen.top;
    else if (position.top > screen.bottom - 35)
        position.top = screen.bottom - 35;
    if (position.left < screen.left)
        position.left = screen.left;
    else if (position.left > screen.right - 35)
        position.left = screen.right - 35;
}

void SetDefaultPositions(AppSettings& settings, const ScreenArea& screen) {
    settings.mainWindow.height = 311;
    settings.mainWindow.width = 369;
    settings.mainWindow.top = CentredStart(screen.top, screen.bottom, 311);
    settings.mainWindow.left = CentredStart(screen.left, screen.right, 369);
    settings.optionsSheet.top = CentredStart(screen.top, screen.bottom, 375);
    settings.optionsSheet.left = CentredStart(screen.left, screen.right, 500);
}
