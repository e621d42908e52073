/*
 * Works out window places from a screen rectangle: one function pulls a stored place back within
 * reach, the other computes the places for a first run.
 */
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
    // A Top up to 4 pixels above the screen is kept. With a bottom of 600, a Top of 590 becomes
    // 565.
    if (position.Top < screen.top - 4)
        position.Top = screen.top;
    else if (position.Top > screen.bottom - 35)
        position.Top = screen.bottom - 35;
    if (position.Left < screen.left)
        position.Left = screen.left;
    else if (position.Left > screen.right - 35)
        position.Left = screen.right - 35;
}

void SetDefaultPositions(AppSettings& settings, const ScreenArea& screen) {
    settings.MainWindow.Height = 311;
    settings.MainWindow.Width = 369;
    settings.MainWindow.Top = CentredStart(screen.top, screen.bottom, 311);
    settings.MainWindow.Left = CentredStart(screen.left, screen.right, 369);
    // 375 and 500 serve only this calculation; no size is stored for the sheet here.
    settings.OptionsSheet.Top = CentredStart(screen.top, screen.bottom, 375);
    settings.OptionsSheet.Left = CentredStart(screen.left, screen.right, 500);
}
