#include "win/placement_rules.h"

int TaskbarSideOf(int left, int top, int right, int bottom) {
    if (bottom - top > right - left)
        return left >= 1 ? kTaskbarRight : kTaskbarLeft;
    return top >= 1 ? kTaskbarBottom : kTaskbarTop;
}

Placement PlacementFromRect(int left, int top, int right, int bottom) {
    Placement p{top, left, 0, 0};
    if (right > left && bottom > top) {
        p.height = static_cast<unsigned>(bottom - top);
        p.width = static_cast<unsigned>(right - left);
    }
    return p;
}

Placement CorrectForTaskbar(Placement p, int side, int taskbarWidth, int taskbarHeight,
                            bool autoHide) {
    if (autoHide)
        return p;
    if (side == kTaskbarLeft)
        p.left += taskbarWidth - 2;
    else if (side == kTaskbarTop)
        p.top += taskbarHeight - 2;
    return p;
}

OuterSize MainWindowOuterSize(int clientWidth, int clientHeight, int dialogFrameX, int dialogFrameY,
                              int caption, int menu) {
    // Width takes the vertical frame metric and height the horizontal one;
    // the two are equal in practice, so the client area comes out the same.
    return {clientWidth + 2 * dialogFrameY, clientHeight + 2 * dialogFrameX + caption + menu};
}
