#include "app/form_paint.h"

#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/handles.h"

namespace {

// A solid pen of one system colour selected for one stroke, then deleted.
class SelectedPen {
  public:
    SelectedPen(HDC dc, int sysColour)
        : pen_(CreatePen(PS_SOLID, 0, GetSysColor(sysColour))), selected_(dc, pen_.get()) {}

  private:
    GdiObject<HPEN> pen_;
    Selection selected_;
};

struct FormIcon {
    unsigned id;
    POINT at;
};

const FormIcon kFormIcons[] = {
    {IDI_CARD_INDEX, {15, 45}}, {IDI_PEOPLE, {15, 90}},    {IDI_KEYS, {15, 130}},
    {IDI_GLOBE, {15, 168}},     {IDI_KEYBOARD, {15, 210}},
};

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

void PaintForm(HWND window) {
    PaintScope paint(window);
    SetBkColor(paint.get(), GetSysColor(COLOR_BTNFACE));
    SetBkMode(paint.get(), OPAQUE);

    // Only what the update region touches is drawn: uncovering a corner of
    // the form (the splash box closing) repaints that corner alone.
    HWND toolbar = GetDlgItem(window, IDC_TOOLBAR);
    if (toolbar && IsWindowVisible(toolbar)) {
        RECT bar;
        GetClientRect(toolbar, &bar);
        const RECT line = {bar.left, bar.bottom + 1, bar.right + 1, bar.bottom + 4};
        // Drawn outside the update region so that the line is always whole.
        if (RectVisible(paint.get(), &line)) {
            WindowDC whole(window);
            if (whole.get())
                DrawEtchedLine(whole.get(), bar.left, bar.bottom + 2, bar.right);
        }
    }
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    for (const FormIcon& icon : kFormIcons) {
        const RECT area = {icon.at.x, icon.at.y, icon.at.x + iconWidth, icon.at.y + iconHeight};
        if (RectVisible(paint.get(), &area))
            Draw_Icon(paint.get(), icon.id, icon.at);
    }
}

void DrawEtchedLine(HDC dc, int left, int y, int right) {
    {
        SelectedPen shadow(dc, COLOR_BTNSHADOW);
        MoveToEx(dc, left, y, nullptr);
        LineTo(dc, right, y);
    }
    SelectedPen highlight(dc, COLOR_BTNHIGHLIGHT);
    MoveToEx(dc, left, y + 1, nullptr);
    LineTo(dc, right, y + 1);
    LineTo(dc, right, y - 1);
}

namespace {

// The form's icons are loaded once; one that cannot be loaded is reported
// once, not at every repaint.
struct LoadedIcon {
    unsigned id;
    HICON icon;
    bool reported;
};
LoadedIcon loadedIcons[16];
size_t loadedCount = 0;

LoadedIcon* FindLoaded(unsigned iconId) {
    for (size_t i = 0; i < loadedCount; ++i) {
        if (loadedIcons[i].id == iconId)
            return &loadedIcons[i];
    }
    if (loadedCount == sizeof loadedIcons / sizeof loadedIcons[0])
        return nullptr;
    loadedIcons[loadedCount] = {iconId, nullptr, false};
    return &loadedIcons[loadedCount++];
}

// A resource icon loaded this way is shared and owned by the system, so
// there is nothing to destroy afterwards.
HICON LoadFormIcon(unsigned iconId) {
    LoadedIcon* entry = FindLoaded(iconId);
    if (entry && entry->icon)
        return entry->icon;
    HICON icon = LoadIconA(App.instance, MAKEINTRESOURCEA(iconId));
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

int Draw_Icon(HDC dc, unsigned iconId, POINT point) {
    HICON icon = LoadFormIcon(iconId);
    if (!icon)
        return 0;
    int previous = SetMapMode(dc, MM_TEXT);
    if (!previous)
        return NoticeBox(kMsgMapModeFailed, "Draw_Icon", static_cast<int>(GetLastError()));
    BOOL drawn = DrawIcon(dc, point.x, point.y, icon);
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
