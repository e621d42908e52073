// Placement arithmetic around the taskbar, apart from the shell calls.
#pragma once

enum TaskbarSide : int {
    kTaskbarUnknown = -1,
    kTaskbarLeft = 0,
    kTaskbarTop = 1,
    kTaskbarRight = 2,
    kTaskbarBottom = 3
};

struct Placement {
    int top;
    int left;
    unsigned height;
    unsigned width;
};

// The edge a taskbar with this screen rectangle is docked to.
int TaskbarSideOf(int left, int top, int right, int bottom);

// Top, left and size of a window's normal-position rectangle; an empty
// rectangle has no size.
Placement PlacementFromRect(int left, int top, int right, int bottom);

// The normal position is relative to the work area; a taskbar at the left or
// top pushes the work area, so the stored corner is moved by its size. A
// taskbar that hides itself takes no room.
Placement CorrectForTaskbar(Placement placement, int side, int taskbarWidth, int taskbarHeight,
                            bool autoHide);

struct OuterSize {
    int width;
    int height;
};

// The outer size that gives the main window this fixed client area.
OuterSize MainWindowOuterSize(int clientWidth, int clientHeight, int dialogFrameX, int dialogFrameY,
                              int caption, int menu);
