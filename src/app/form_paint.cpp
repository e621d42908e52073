#include "app/form_paint.h"

#include "app/form_layout.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/picture_sizes.h"

namespace {

// In the order of the layout's icons.
const unsigned kFormIcons[kFormIconCount] = {IDI_CARD_INDEX, IDI_PEOPLE, IDI_KEYS, IDI_GLOBE,
                                             IDI_KEYBOARD};

// Strokes as filled rectangles, so that they thicken with the DPI; one pixel
// thick, they cover the pixels a pen's line covered.
void FillWithColour(HDC dc, RECT area, int sysColour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(GetSysColor(sysColour)));
    if (brush)
        FillRect(dc, &area, brush.get());
}

bool IsControlColourMessage(UINT message) {
    return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ||
           message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC;
}

// The brush pattern lines up with the main window wherever the control sits.
HBRUSH AlignedBrush(HBRUSH brush, HWND window, HDC dc) {
    UnrealizeObject(brush);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    return brush;
}

} // namespace

void PaintForm(HWND window, const FormLayout& layout) {
    PaintScope paint(window);
    SetBkColor(paint.get(), GetSysColor(COLOR_BTNFACE));
    SetBkMode(paint.get(), OPAQUE);

    // Only what the update region touches is drawn: uncovering a corner of
    // the form (the splash box closing) repaints that corner alone.
    HWND toolbar = GetDlgItem(window, IDC_TOOLBAR);
    if (toolbar && IsWindowVisible(toolbar)) {
        RECT bar;
        GetClientRect(toolbar, &bar);
        const int top = bar.bottom + layout.lineTop;
        const int thickness = layout.lineThickness;
        const RECT line = {bar.left, top - 1, bar.right + thickness, top + 2 * thickness};
        // Drawn outside the update region so that the line is always whole.
        if (RectVisible(paint.get(), &line)) {
            WindowDC whole(window);
            if (whole.get())
                DrawEtchedLine(whole.get(), bar.left, top, bar.right, thickness);
        }
    }
    for (int i = 0; i < kFormIconCount; ++i) {
        const LayoutRect& at = layout.icons[i];
        const RECT area = {at.x, at.y, at.x + at.width, at.y + at.height};
        if (RectVisible(paint.get(), &area))
            Draw_Icon(paint.get(), kFormIcons[i], POINT{at.x, at.y}, at.width);
    }
}

void DrawEtchedLine(HDC dc, int left, int y, int right, int thickness) {
    FillWithColour(dc, RECT{left, y, right, y + thickness}, COLOR_BTNSHADOW);
    FillWithColour(dc, RECT{left, y + thickness, right, y + 2 * thickness}, COLOR_BTNHIGHLIGHT);
    FillWithColour(dc, RECT{right, y, right + thickness, y + 2 * thickness}, COLOR_BTNHIGHLIGHT);
}

namespace {

// The form's icons are loaded once; one that cannot be loaded is reported
// once, not at every repaint.
struct LoadedIcon {
    unsigned id;
    int side;
    HICON icon;
    bool reported;
};
LoadedIcon loadedIcons[16];
size_t loadedCount = 0;

LoadedIcon* FindLoaded(unsigned iconId, int side) {
    for (size_t i = 0; i < loadedCount; ++i) {
        if (loadedIcons[i].id == iconId && loadedIcons[i].side == side)
            return &loadedIcons[i];
    }
    if (loadedCount == sizeof loadedIcons / sizeof loadedIcons[0])
        return nullptr;
    loadedIcons[loadedCount] = {iconId, side, nullptr, false};
    return &loadedIcons[loadedCount++];
}

// At the system's icon size the icon is shared and owned by the system.
// Another size is the icon's own, kept as long as the process: there are a
// few of them, one per DPI the window has been at. It is the image the icon
// carries at that side or the next one up, which the drawing makes smaller:
// left to itself, the loader may take a smaller one and enlarge it.
HICON LoadSizedIcon(unsigned iconId, int side) {
    if (side == GetSystemMetrics(SM_CXICON))
        return LoadIconA(App.instance, MAKEINTRESOURCEA(iconId));
    const int carried = IconSideAtOrAbove(side);
    return static_cast<HICON>(
        LoadImageA(App.instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, carried, carried, 0));
}

HICON LoadFormIcon(unsigned iconId, int side) {
    LoadedIcon* entry = FindLoaded(iconId, side);
    if (entry && entry->icon)
        return entry->icon;
    HICON icon = LoadSizedIcon(iconId, side);
    if (!icon) {
        DWORD error = GetLastError();
        if (!entry || !entry->reported)
            NoticeBox(kMsgIconLoadFailed, "Draw_Icon", iconId, static_cast<int>(error));
        if (entry)
            entry->reported = true;
        return nullptr;
    }
    if (entry)
        entry->icon = icon;
    return icon;
}

} // namespace

int Draw_Icon(HDC dc, unsigned iconId, POINT point, int side) {
    HICON icon = LoadFormIcon(iconId, side);
    if (!icon)
        return 0;
    int previous = SetMapMode(dc, MM_TEXT);
    if (!previous)
        return NoticeBox(kMsgMapModeFailed, "Draw_Icon", static_cast<int>(GetLastError()));
    BOOL drawn = side == GetSystemMetrics(SM_CXICON)
                     ? DrawIcon(dc, point.x, point.y, icon)
                     : DrawIconEx(dc, point.x, point.y, icon, side, side, 0, nullptr, DI_NORMAL);
    DWORD error = GetLastError();
    SetMapMode(dc, previous);
    if (!drawn)
        return NoticeBox(kMsgIconDrawFailed, "Draw_Icon", iconId, static_cast<int>(error));
    return 1;
}

HBRUSH CtlColorNormal(HWND window, UINT message, HDC dc) {
    if (!IsControlColourMessage(message))
        return nullptr;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return AlignedBrush(App.windowBrush, window, dc);
}

HBRUSH CtlColorGray(HWND window, UINT message, HDC dc) {
    if (!IsControlColourMessage(message))
        return nullptr;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // Made afresh each time, so a change of the system colours shows at once.
    if (App.buttonFaceBrush)
        DeleteObject(App.buttonFaceBrush);
    App.buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return AlignedBrush(App.buttonFaceBrush, window, dc);
}

void RenewWindowBrush() {
    if (App.windowBrush)
        DeleteObject(App.windowBrush);
    App.windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
}
